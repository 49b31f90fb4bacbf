/*
 * Builds a Script from preprocessed tokens by recursive descent. parse reads a resource's name and
 * type and hands over to the method for that type, which rejects a duplicate name, reads the
 * operands in script order and appends the result to m_script; string tables have no name and go
 * by their ids instead. The methods look one token ahead with peek and consume with next. An
 * expression without a known value can still serve as an id or a style term, while sizes and
 * positions need a number. Errors go to fail, and parsing does not resume after one.
 */
#include "parser.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace rc {

namespace {

// Tells parse_control which operands a statement has before its coordinates. Text needs a string
// first, Icon takes a string, a bare name or a number, and NoText starts with the id. Control
// takes a string or a number first and adds a class and a style after the id.
enum class Layout { Text, Icon, NoText, Control };

// One row of the statement table. An empty class_name means that the statement itself names the
// class.
struct ControlKind {
    const char* keyword;
    const char* class_name;
    Layout layout;
    std::vector<std::string> defaults;
};

// Classes and default styles of the control statements, as the Windows
// resource compiler assigns them; WS_CHILD and WS_VISIBLE come on top.
const std::vector<ControlKind>& control_kinds() {
    // Built on the first call and kept for the whole run, so parse_control may hold a pointer to a
    // row.
    static const std::vector<ControlKind> kinds = {
        {"PUSHBUTTON", "Button", Layout::Text, {"BS_PUSHBUTTON", "WS_TABSTOP"}},
        {"DEFPUSHBUTTON", "Button", Layout::Text, {"BS_DEFPUSHBUTTON", "WS_TABSTOP"}},
        {"PUSHBOX", "Button", Layout::Text, {"BS_PUSHBOX", "WS_TABSTOP"}},
        {"CHECKBOX", "Button", Layout::Text, {"BS_CHECKBOX", "WS_TABSTOP"}},
        {"AUTOCHECKBOX", "Button", Layout::Text, {"BS_AUTOCHECKBOX", "WS_TABSTOP"}},
        {"STATE3", "Button", Layout::Text, {"BS_3STATE", "WS_TABSTOP"}},
        {"AUTO3STATE", "Button", Layout::Text, {"BS_AUTO3STATE", "WS_TABSTOP"}},
        {"RADIOBUTTON", "Button", Layout::Text, {"BS_RADIOBUTTON"}},
        {"AUTORADIOBUTTON", "Button", Layout::Text, {"BS_AUTORADIOBUTTON"}},
        {"GROUPBOX", "Button", Layout::Text, {"BS_GROUPBOX"}},
        {"LTEXT", "Static", Layout::Text, {"SS_LEFT", "WS_GROUP"}},
        {"CTEXT", "Static", Layout::Text, {"SS_CENTER", "WS_GROUP"}},
        {"RTEXT", "Static", Layout::Text, {"SS_RIGHT", "WS_GROUP"}},
        {"ICON", "Static", Layout::Icon, {"SS_ICON"}},
        {"EDITTEXT", "Edit", Layout::NoText, {"ES_LEFT", "WS_BORDER", "WS_TABSTOP"}},
        {"CONTROL", "", Layout::Control, {}},
    };
    return kinds;
}

// The predefined classes that a template names by number; a script may
// write them as keywords, numbers or strings in any case.
const char* const kPredefinedClasses[] = {"Button",  "Edit",      "Static",
                                          "ListBox", "ScrollBar", "ComboBox"};

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Names are stored in upper case, which lets check_unique ignore case with a plain comparison.
std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Memory hints from 16-bit Windows that Win32 ignores; they are accepted and dropped.
const char* const kMemoryFlags[] = {"DISCARDABLE", "MOVEABLE",   "FIXED",  "PURE",     "IMPURE",
                                    "PRELOAD",     "LOADONCALL", "SHARED", "NONSHARED"};

// Serves for one script: parse moves m_script out at the end, and the lists of names already seen
// are not reset.
class Parser {
  public:
    explicit Parser(Preprocessor& in) : m_in(in) {}
    Script parse();

  private:
    const Token& peek() { return m_in.peek(); }
    Token next() { return m_in.next(); }
    void expect_comma(const char* after);
    bool accept_comma();
    bool at_begin() { return peek().keyword("BEGIN") || peek().punct("{"); }
    bool at_end() { return peek().keyword("END") || peek().punct("}"); }
    void expect_begin(const char* what);
    void skip_memory_flags();
    bool skip_common_option();

    ResName parse_name(const char* what);
    // Takes a whole expression, '|' included, unlike parse_style, which reads one term at a time.
    Expr parse_expr_full() { return parse_expr(m_in, ExprMode::Resource); }
    int64_t parse_number(const char* what);
    int parse_coordinate(const char* what);
    int parse_word(const char* what);
    std::string parse_string(const char* what);
    Style parse_style();
    Expr parse_id(const char* what, bool sixteen_bits);

    void parse_dialog(ResName name, bool extended, const Location& where);
    Control parse_control(const Token& keyword, bool extended);
    void parse_menu(ResName name, const Location& where);
    std::vector<MenuNode> parse_menu_items();
    void parse_menu_options(MenuNode& node);
    void parse_stringtable();
    void parse_binary(ResName name, BinaryType type, const Location& where);

    void check_unique(const char* kind, const ResName& name, std::vector<ResName>& seen);

    // Held by reference, so the preprocessor has to outlive the parser.
    Preprocessor& m_in;
    Script m_script;
    // Each kind has its own list, and m_binary_names is indexed by BinaryType, so a bitmap 1 and
    // an icon 1 can stand side by side.
    std::vector<ResName> m_dialog_names, m_menu_names, m_binary_names[3];
    // Maps the low 16 bits of a string id to the place of its first definition, across all string
    // tables of the script.
    std::map<int64_t, Location> m_string_ids;
};

// The argument is the wording for the message: expect_comma("x") reports "expected ',' after x,
// found" and the token.
void Parser::expect_comma(const char* after) {
    Token t = next();
    if (!t.punct(","))
        fail(t.where, std::string("expected ',' after ") + after + ", found " + t.describe());
}

// Leaves any other token unread, so the result tells the caller whether an optional operand
// follows.
bool Parser::accept_comma() {
    if (!peek().punct(","))
        return false;
    next();
    return true;
}

void Parser::expect_begin(const char* what) {
    Token t = next();
    if (!t.keyword("BEGIN") && !t.punct("{"))
        fail(t.where, std::string("expected BEGIN of the ") + what + ", found " + t.describe());
}

// Takes any number of flags in any order, repeats included, and stops in front of the first other
// token.
void Parser::skip_memory_flags() {
    for (;;) {
        bool found = false;
        for (const char* flag : kMemoryFlags)
            found = found || peek().keyword(flag);
        if (!found)
            return;
        next();
    }
}

// LANGUAGE, CHARACTERISTICS and VERSION mean nothing to this program.
bool Parser::skip_common_option() {
    // Returns true only after consuming a whole statement, so callers can loop on it without
    // getting stuck.
    if (peek().keyword("LANGUAGE")) {
        next();
        parse_number("the language");
        expect_comma("the language");
        parse_number("the sublanguage");
        return true;
    }
    if (peek().keyword("CHARACTERISTICS") || peek().keyword("VERSION")) {
        next();
        parse_number("the value");
        return true;
    }
    return false;
}

ResName Parser::parse_name(const char* what) {
    // t refers to the token in front of the cursor, so its location is copied before next() moves
    // on.
    const Token& t = peek();
    ResName name;
    name.where = t.where;
    if (t.kind == TokenKind::Identifier) {
        // A name the script does not define names the resource by text.
        name.text = upper(next().text);
        return name;
    }
    if (t.kind == TokenKind::String) {
        name.text = upper(next().value);
        if (name.text.empty())
            fail(name.where, std::string("empty ") + what + " name");
        return name;
    }
    Expr e = parse_expr_full();
    if (!e.value)
        fail(e.where, std::string("the ") + what + " name must be a number or a name");
    // Zero is refused as well as negative numbers. With the range checked, the cast to 16 bits
    // below loses nothing.
    if (*e.value < 1 || *e.value > 0xFFFF)
        fail(e.where, std::string("the ") + what + " number " + std::to_string(*e.value) +
                          " is outside 1 to 65535");
    name.id = static_cast<uint16_t>(*e.value);
    return name;
}

// For operands whose value has to be known now. An expression that has only C++ text fails, and
// the message quotes that text.
int64_t Parser::parse_number(const char* what) {
    Expr e = parse_expr_full();
    if (!e.value)
        fail(e.where, std::string("expected a number for ") + what + ", found '" + e.cpp + "'");
    return *e.value;
}

// Limits the value to a signed 16-bit field: 32767 passes and 32768 fails. The location is saved
// first because parse_number moves past the operand.
int Parser::parse_coordinate(const char* what) {
    Location where = peek().where;
    int64_t v = parse_number(what);
    if (v < -32768 || v > 32767)
        fail(where, std::string(what) + " " + std::to_string(v) + " does not fit 16 bits");
    return static_cast<int>(v);
}

// The unsigned counterpart of parse_coordinate, for fields such as the point size that hold 0 to
// 65535.
int Parser::parse_word(const char* what) {
    Location where = peek().where;
    int64_t v = parse_number(what);
    if (v < 0 || v > 0xFFFF)
        fail(where, std::string(what) + " " + std::to_string(v) + " is outside 0 to 65535");
    return static_cast<int>(v);
}

// Uses the decoded value of each literal and joins them with nothing between: "ab" "cd" gives
// abcd.
std::string Parser::parse_string(const char* what) {
    Token t = next();
    if (t.kind != TokenKind::String)
        fail(t.where, std::string("expected a string for ") + what + ", found " + t.describe());
    std::string s = t.value;
    // Adjacent literals join, as in C.
    while (peek().kind == TokenKind::String)
        s += next().value;
    return s;
}

// Sorts terms into two lists: NOT WS_VISIBLE | WS_TABSTOP puts WS_VISIBLE in clear and WS_TABSTOP
// in set. The minimum precedence keeps '|' out of a term, or a NOT would cover everything after
// it. The first token that is not '|' stays unread.
Style Parser::parse_style() {
    Style style;
    for (;;) {
        bool clear = false;
        if (peek().keyword("NOT")) {
            next();
            clear = true;
        }
        // NOT binds to one term; '|' joins the terms.
        Expr term = parse_expr(m_in, ExprMode::Resource, kOrPrecedence + 1);
        (clear ? style.clear : style.set).push_back(std::move(term));
        if (!peek().punct("|"))
            return style;
        next();
    }
}

// Unlike parse_number, lets an expression without a known value through unchecked. The 16-bit
// range covers both the signed and the unsigned reading, -32768 to 65535, so an id of -1 is
// accepted.
Expr Parser::parse_id(const char* what, bool sixteen_bits) {
    Expr e = parse_expr_full();
    if (e.value && (*e.value < (sixteen_bits ? -32768 : INT32_MIN) ||
                    *e.value > (sixteen_bits ? 0xFFFF : UINT32_MAX)))
        fail(e.where, std::string("the ") + what + " " + std::to_string(*e.value) +
                          (sixteen_bits ? " does not fit 16 bits" : " does not fit 32 bits"));
    return e;
}

// Two text names both have an empty id and compare equal there, so the text decides. A number
// never matches a text name, even one spelled with the same digits. The name is copied into seen,
// which is why callers check before they move it away.
void Parser::check_unique(const char* kind, const ResName& name, std::vector<ResName>& seen) {
    for (const ResName& other : seen) {
        if (other.id == name.id && (name.id || other.text == name.text))
            fail(name.where, std::string(kind) + " " + name.describe() + " is already defined at " +
                                 other.where.path() + ":" + std::to_string(other.where.line));
    }
    seen.push_back(name);
}

Script Parser::parse() {
    while (peek().kind != TokenKind::End) {
        // STRINGTABLE and the common options have no name in front, so they are tested first;
        // parse_name would take the keyword for a resource name.
        if (peek().keyword("STRINGTABLE")) {
            next();
            parse_stringtable();
            continue;
        }
        if (skip_common_option())
            continue;
        Location where = peek().where;
        ResName name = parse_name("resource");
        Token type = next();
        if (type.keyword("DIALOG") || type.keyword("DIALOGEX")) {
            parse_dialog(std::move(name), type.keyword("DIALOGEX"), where);
        } else if (type.keyword("MENU")) {
            parse_menu(std::move(name), where);
        } else if (type.keyword("BITMAP")) {
            parse_binary(std::move(name), BinaryType::Bitmap, where);
        } else if (type.keyword("ICON")) {
            parse_binary(std::move(name), BinaryType::Icon, where);
        } else if (type.keyword("CURSOR")) {
            parse_binary(std::move(name), BinaryType::Cursor, where);
        } else if (type.kind == TokenKind::End) {
            // Only the end of the file gets this message; a token of another kind is reported as
            // an unsupported type.
            fail(type.where, "resource " + name.describe() + " without a type");
        } else {
            fail(type.where, "unsupported resource type " + type.describe());
        }
    }
    // A member is not moved on return by itself, so the explicit move avoids copying the whole
    // script.
    return std::move(m_script);
}

void Parser::parse_dialog(ResName name, bool extended, const Location& where) {
    check_unique("dialog", name, m_dialog_names);
    Dialog d;
    d.where = where;
    d.name = std::move(name);
    d.extended = extended;
    skip_memory_flags();
    d.x = parse_coordinate("the dialog's x");
    expect_comma("x");
    d.y = parse_coordinate("the dialog's y");
    expect_comma("y");
    d.cx = parse_coordinate("the dialog's width");
    expect_comma("the width");
    d.cy = parse_coordinate("the dialog's height");
    // The help id exists only in the extended form. After a plain DIALOG a comma here is left for
    // the loop below, which rejects it.
    if (extended && accept_comma())
        d.help_id = parse_id("help id", false);

    bool has_style = false;
    // The statements may come in any order, and a repeated STYLE or EXSTYLE replaces the earlier
    // one. At the end of the file the token matches no statement, so the loop ends in an error.
    while (!at_begin()) {
        if (skip_common_option())
            continue;
        Token t = next();
        if (t.keyword("STYLE")) {
            d.style = parse_style();
            has_style = true;
        } else if (t.keyword("EXSTYLE")) {
            d.ex_style = parse_style();
        } else if (t.keyword("CAPTION")) {
            d.caption = parse_string("the caption");
        } else if (t.keyword("FONT")) {
            d.point_size = parse_word("the point size");
            expect_comma("the point size");
            d.font_face = parse_string("the font face");
            // Weight, italic and character set are nested because each can be given only after the
            // one before it. Those left out keep the defaults from Dialog: 0, 0 and 1.
            if (extended && accept_comma()) {
                d.weight = parse_word("the font weight");
                if (accept_comma()) {
                    // Any nonzero number counts as italic and is stored as 1.
                    d.italic = parse_number("the italic flag") ? 1 : 0;
                    if (accept_comma())
                        d.charset = static_cast<int>(parse_number("the character set") & 0xFF);
                }
            }
        } else if (t.keyword("CLASS")) {
            ResName cls;
            cls.where = peek().where;
            // A quoted class name keeps its letters as written, where parse_name would turn them
            // into upper case.
            if (peek().kind == TokenKind::String)
                cls.text = parse_string("the class");
            else
                cls = parse_name("class");
            d.window_class = cls;
        } else if (t.keyword("MENU")) {
            d.menu = parse_name("menu");
        } else {
            fail(t.where, "expected BEGIN of the dialog, found " + t.describe());
        }
    }
    next();
    // Without a STYLE statement a dialog is a popup with a border and a
    // system menu; CAPTION adds the caption bar and FONT the flag that tells
    // the dialog manager the template names a font.
    if (!has_style)
        d.style.defaults = {"WS_POPUP", "WS_BORDER", "WS_SYSMENU"};
    // These defaults are added after the loop because a STYLE statement assigns the whole of
    // d.style and would wipe out what an earlier CAPTION or FONT had added.
    if (d.caption)
        d.style.defaults.push_back("WS_CAPTION");
    if (d.font_face)
        d.style.defaults.push_back("DS_SETFONT");

    while (!at_end()) {
        Token keyword = next();
        // Checked before parse_control, which would call the end of the file an unknown control.
        // The message gives the dialog's first line, since the missing END may belong far above.
        if (keyword.kind == TokenKind::End)
            fail(keyword.where,
                 "missing END of the dialog that starts at line " + std::to_string(where.line));
        d.controls.push_back(parse_control(keyword, extended));
    }
    next();
    m_script.dialogs.push_back(std::move(d));
}

// Reads the text, the id, for CONTROL the class and style, then the position and size and the
// optional trailing operands. The keyword has already been consumed by parse_dialog.
Control Parser::parse_control(const Token& keyword, bool extended) {
    const ControlKind* kind = nullptr;
    for (const ControlKind& k : control_kinds()) {
        if (keyword.keyword(k.keyword))
            kind = &k;
    }
    if (!kind)
        fail(keyword.where, "unknown control statement " + keyword.describe());

    Control c;
    c.where = keyword.where;
    c.class_name = kind->class_name;
    // Kept apart from c.style because parse_style returns a new Style, whose assignment would drop
    // the defaults.
    Style defaults;
    defaults.defaults = {"WS_CHILD", "WS_VISIBLE"};
    defaults.defaults.insert(defaults.defaults.end(), kind->defaults.begin(), kind->defaults.end());

    if (kind->layout != Layout::NoText) {
        if (peek().kind == TokenKind::String) {
            c.text = parse_string("the control's text");
        } else if (kind->layout == Layout::Text) {
            fail(peek().where,
                 "expected a string for the control's text, found " + peek().describe());
        } else if (kind->layout == Layout::Icon && peek().kind == TokenKind::Identifier) {
            c.text = upper(next().text); // an icon named by text
        } else {
            // A numeric resource goes to text_id and leaves text unset; a control that takes this
            // operand gets one of the two, never both.
            c.text_id = parse_id("icon number", true);
        }
        expect_comma("the control's text");
    }
    // Control ids are limited to 16 bits in DIALOG and to 32 bits in DIALOGEX.
    c.id = parse_id("control id", !extended);
    expect_comma("the control id");

    if (kind->layout == Layout::Control) {
        Token cls = next();
        std::string name;
        if (cls.kind == TokenKind::String) {
            name = cls.value;
        } else if (cls.kind == TokenKind::Identifier) {
            name = cls.text;
        } else if (cls.kind == TokenKind::Number && cls.number >= 0x80 && cls.number <= 0x85) {
            // The range test above keeps the index within the six entries: 0x82 - 0x80 is 2, which
            // gives Static.
            name = kPredefinedClasses[cls.number - 0x80];
        } else {
            fail(cls.where, "expected a window class, found " + cls.describe());
        }
        bool predefined = false;
        // Brings a predefined class to the table's spelling, so BUTTON and "button" are both
        // stored as Button.
        for (const char* p : kPredefinedClasses) {
            if (iequals(name, p)) {
                name = p;
                predefined = true;
            }
        }
        // A bare word has to be a predefined class, which catches misspellings. A class of another
        // name, such as SysListView32, is accepted in quotes.
        if (cls.kind == TokenKind::Identifier && !predefined)
            fail(cls.where, "unknown window class " + cls.describe() + "; quote the class name");
        if (name.empty())
            fail(cls.where, "empty window class name");
        c.class_name = name;
        expect_comma("the window class");
        // CONTROL has its style here, ahead of the coordinates, and it is required. The optional
        // style after the size is therefore not read for it.
        c.style = parse_style();
        expect_comma("the style");
    }

    c.x = parse_coordinate("the control's x");
    expect_comma("x");
    c.y = parse_coordinate("the control's y");
    // Without a comma after y, cx and cy stay 0 and no style or help id can follow.
    if (kind->layout == Layout::Icon && !peek().punct(",")) {
        // An icon may leave out its size: the control takes the icon's.
    } else {
        expect_comma("y");
        c.cx = parse_coordinate("the control's width");
        expect_comma("the width");
        c.cy = parse_coordinate("the control's height");
        // The trailing operands go by position: style, extended style, help id. For CONTROL this
        // step is passed over, so the first comma after the height introduces the extended style.
        if (kind->layout != Layout::Control && accept_comma())
            c.style = parse_style();
        if (accept_comma()) {
            c.ex_style = parse_style();
            if (accept_comma()) {
                if (!extended)
                    fail(peek().where, "a help id needs a DIALOGEX template");
                c.help_id = parse_id("help id", false);
            }
        }
    }
    // The defaults go in last, after the assignments above. A term under NOT can then take away a
    // default, as in NOT WS_VISIBLE.
    c.style.defaults = std::move(defaults.defaults);
    return c;
}

void Parser::parse_menu(ResName name, const Location& where) {
    // Has to come before the move of name below, which would leave nothing to compare or record.
    check_unique("menu", name, m_menu_names);
    Menu m;
    m.where = where;
    m.name = std::move(name);
    skip_memory_flags();
    // The condition does the work: each call consumes one option until none is left.
    while (skip_common_option()) {
    }
    expect_begin("menu");
    m.items = parse_menu_items();
    m_script.menus.push_back(std::move(m));
}

// Starts after the BEGIN and consumes the matching END itself. A popup calls it again for its
// children, so each level of nesting ends at its own END.
std::vector<MenuNode> Parser::parse_menu_items() {
    std::vector<MenuNode> items;
    for (;;) {
        Token t = next();
        if (t.keyword("END") || t.punct("}"))
            return items;
        MenuNode node;
        node.where = t.where;
        if (t.keyword("MENUITEM")) {
            // A separator carries nothing but its flag: no text, no id and no options.
            if (peek().keyword("SEPARATOR")) {
                next();
                node.flags.push_back("MF_SEPARATOR");
            } else {
                node.text = parse_string("the menu item's text");
                expect_comma("the menu item's text");
                node.id = parse_id("menu item id", true);
                parse_menu_options(node);
            }
        } else if (t.keyword("POPUP")) {
            // A popup has no id, so its options follow the text directly and come before its
            // BEGIN.
            node.popup = true;
            node.text = parse_string("the popup's text");
            node.flags.push_back("MF_POPUP");
            parse_menu_options(node);
            expect_begin("popup");
            node.children = parse_menu_items();
        } else if (t.kind == TokenKind::End) {
            fail(t.where, "missing END of the menu");
        } else {
            fail(t.where, "expected MENUITEM, POPUP or END, found " + t.describe());
        }
        items.push_back(std::move(node));
    }
}

void Parser::parse_menu_options(MenuNode& node) {
    static const std::pair<const char*, const char*> kOptions[] = {
        {"CHECKED", "MF_CHECKED"},           {"GRAYED", "MF_GRAYED"},
        {"INACTIVE", "MF_DISABLED"},         {"HELP", "MF_HELP"},
        {"MENUBARBREAK", "MF_MENUBARBREAK"}, {"MENUBREAK", "MF_MENUBREAK"},
    };
    // Looks without consuming: returns the flag for the next word, or null if that word is no
    // option.
    auto option = [&]() -> const char* {
        for (const auto& [word, flag] : kOptions) {
            if (peek().keyword(word))
                return flag;
        }
        return nullptr;
    };
    // Options follow a comma or a space, as in "CHECKED GRAYED".
    for (;;) {
        // A comma commits to an option, so one with nothing suitable behind it is an error.
        // Without a comma, any other token ends the list and stays unread for the caller.
        bool comma = accept_comma();
        const char* flag = option();
        if (!flag) {
            if (comma)
                fail(peek().where, "expected a menu option, found " + peek().describe());
            return;
        }
        next();
        // The flags are strings, so the search compares their contents, and an option written
        // twice is stored once.
        if (std::find(node.flags.begin(), node.flags.end(), flag) == node.flags.end())
            node.flags.push_back(flag);
    }
}

void Parser::parse_stringtable() {
    skip_memory_flags();
    while (skip_common_option()) {
    }
    expect_begin("string table");
    while (!at_end()) {
        // at_end is false at the end of the file, so a missing END needs its own test.
        if (peek().kind == TokenKind::End)
            fail(peek().where, "missing END of the string table");
        StringEntry e;
        e.where = peek().where;
        e.id = parse_id("string id", true);
        // Duplicates can be found only among ids whose value is known here; the others are stored
        // without this check.
        if (e.id.value) {
            // Win32 keys strings by 16 bits, so -1 and 65535 are the same.
            int64_t key = *e.id.value & 0xFFFF;
            // emplace leaves an existing entry alone, so on a duplicate it points to the first
            // definition, which the message names.
            auto [it, fresh] = m_string_ids.emplace(key, e.where);
            if (!fresh)
                fail(e.where, "string " + std::to_string(key) + " is already defined at " +
                                  it->second.path() + ":" + std::to_string(it->second.line));
        }
        // The comma between id and text is optional.
        accept_comma();
        e.text = parse_string("the string");
        m_script.strings.push_back(std::move(e));
    }
    next();
}

// Reads the named file at once and keeps its contents in the Script. Both the kind's wording and
// its list of names are picked by the enum's number, so kKinds has to follow the order of
// BinaryType.
void Parser::parse_binary(ResName name, BinaryType type, const Location& where) {
    static const char* const kKinds[] = {"bitmap", "icon", "cursor"};
    const char* kind = kKinds[static_cast<int>(type)];
    check_unique(kind, name, m_binary_names[static_cast<int>(type)]);
    skip_memory_flags();
    Token file = next();
    if (file.kind != TokenKind::String)
        fail(file.where,
             std::string("expected the ") + kind + " file name, found " + file.describe());
    // File names keep their backslashes as written; either kind of slash
    // separates directories.
    std::string path;
    // Works on the raw text, in which "res\new.bmp" still has its backslash and n instead of a
    // newline. Single and doubled backslashes both become one slash, giving res/new.bmp either
    // way.
    for (size_t i = 0; i < file.text.size(); ++i) {
        char ch = file.text[i];
        if (ch == '\\') {
            if (i + 1 < file.text.size() && file.text[i + 1] == '\\')
                ++i;
            ch = '/';
        }
        path.push_back(ch);
    }
    // Takes the place of the file name as well, as the path is relative; the result pairs the path
    // found with the file's contents.
    auto found = m_in.read_relative(path, file.where);
    if (!found)
        fail(file.where, "cannot open " + std::string(kind) + " file '" + path + "'");
    Binary b;
    b.where = where;
    b.name = std::move(name);
    b.type = type;
    b.path = found->first;
    const std::string& bytes = found->second;
    // Reads a little-endian 16-bit number: the bytes 0x34 0x12 give 0x1234. Going through uint8_t
    // stops a byte above 0x7F from being extended as a negative number. The caller has to check
    // the size first, as there is no bounds check here.
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<uint8_t>(bytes[at])) |
               static_cast<unsigned>(static_cast<uint8_t>(bytes[at + 1])) << 8;
    };
    if (type == BinaryType::Bitmap) {
        // Stored as Win32 stores a bitmap resource: the DIB without the file
        // header.
        if (bytes.size() < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M')
            fail(file.where, "'" + path + "' is not a .bmp file");
        // The size test above leaves at least 12 bytes after the 14 that are cut off.
        b.bytes = bytes.substr(14);
    } else {
        // Icon and cursor files share one layout: a zero word, a type word of 1 or 2, a count,
        // then 16 bytes per image. A file with two images needs at least 6 + 32 = 38 bytes. The
        // size test comes first in the condition so that u16 stays within the data.
        unsigned want = type == BinaryType::Icon ? 1 : 2;
        if (bytes.size() < 6 || u16(0) != 0 || u16(2) != want || u16(4) == 0 ||
            bytes.size() < 6 + 16 * static_cast<size_t>(u16(4)))
            fail(file.where, "'" + path + "' is not " +
                                 (type == BinaryType::Icon ? "an .ico" : "a .cur") + " file");
        // Unlike a bitmap, the file is kept whole, with its header and image directory.
        b.bytes = bytes;
    }
    m_script.binaries.push_back(std::move(b));
}

} // namespace

// A number stands bare and a text name in quotes, so messages tell 5 from "5".
std::string ResName::describe() const {
    return id ? std::to_string(*id) : "\"" + text + "\"";
}

// The parser is a temporary for this one call; in stays with the caller and has been read to its
// end on success.
Script parse_script(Preprocessor& in) {
    return Parser(in).parse();
}

} // namespace rc
