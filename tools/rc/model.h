// What a resource script declares, as the parser reads it and the emitter
// writes it out.
#pragma once

#include "expr.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rc {

// A resource's name: a number, or a name in upper case (the resource
// compiler stores names so, and lookups ignore case).
struct ResName {
    std::optional<uint16_t> id;
    std::string text;
    Location where;

    std::string describe() const;
};

// A style: the statement's default bits, the terms it adds and the terms it
// removes with NOT. The result is (defaults | added) & ~removed.
struct Style {
    std::vector<std::string> defaults;
    std::vector<Expr> set;
    std::vector<Expr> clear;
};

struct Control {
    Location where;
    Expr id;
    std::string class_name;
    std::optional<std::string> text; // the caption, or...
    std::optional<Expr> text_id;     // ...an icon or bitmap resource number
    int x = 0, y = 0, cx = 0, cy = 0;
    Style style;
    Style ex_style;
    std::optional<Expr> help_id;
};

struct Dialog {
    Location where;
    ResName name;
    bool extended = false;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::optional<Expr> help_id;
    Style style;
    Style ex_style;
    std::optional<std::string> caption;
    std::optional<std::string> font_face;
    int point_size = 0, weight = 0, italic = 0, charset = 1;
    std::optional<ResName> menu;
    std::optional<ResName> window_class;
    std::vector<Control> controls;
};

struct MenuNode {
    Location where;
    std::string text;
    std::optional<Expr> id;
    std::vector<std::string> flags;
    std::vector<MenuNode> children;
    bool popup = false;
};

struct Menu {
    Location where;
    ResName name;
    std::vector<MenuNode> items;
};

struct StringEntry {
    Location where;
    Expr id;
    std::string text;
};

enum class BinaryType { Bitmap, Icon, Cursor };

struct Binary {
    Location where;
    ResName name;
    BinaryType type = BinaryType::Bitmap;
    std::string path;
    std::string bytes; // as stored: a bitmap without its file header
};

struct Script {
    std::vector<Dialog> dialogs;
    std::vector<Menu> menus;
    std::vector<StringEntry> strings;
    std::vector<Binary> binaries;
};

} // namespace rc
