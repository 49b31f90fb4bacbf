// A registry hive in memory, and its file format.
//
// The file is text in a REGEDIT4-like syntax, UTF-8, meant to be read and
// edited by a person:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Example]
//   @="the key's default value"
//   "count"=dword:ffffffff
//   "title"="a \"quoted\" C:\\path"
//   "blob"=hex:3c,00,7f,01
//   "other"=hex(7):41,00,00,00
//
// Long hex data goes on over lines that end in a backslash, as regedit
// writes it. Strings hold Windows-1252 text, converted to UTF-8 in the file. A value
// that these forms cannot carry exactly (a string without its terminator, or
// with control characters, or a number of another size) is written as
// hex(type): bytes, so that every value survives a round trip byte for byte.
//
// Reading is lenient: a line that does not parse is skipped and the rest of
// the file is kept; the result says that the file was damaged, so that the
// caller can keep the original before replacing it. Text that is not UTF-8
// (a file that an editor saved in the ANSI code page) reads byte for byte.
#pragma once

#include "win32/types.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dw::registry {

struct Value {
    DWORD type = 0;
    std::vector<uint8_t> data;
    bool operator==(const Value&) const = default;
};

// Names compare without regard to case, as in Win32.
struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
// Key paths compare component by component without regard to case, so that
// a key sorts directly before its subkeys.
struct PathLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct Key {
    std::map<std::string, Value, NameLess> values; // "" is the default value
    bool operator==(const Key&) const = default;
};

// Keys by path below the hive's root ("" is the root key itself, and "A\B"
// a subkey), in ANSI. Every ancestor of a key is a key too.
struct Hive {
    std::map<std::string, Key, PathLess> keys;

    // The key at path, created with all missing ancestors.
    Key& make_key(const std::string& path);
    const Key* find_key(const std::string& path) const;
    Key* find_key(const std::string& path);
    bool operator==(const Hive&) const = default;
};

struct ParseResult {
    Hive hive;
    bool damaged = false;       // something was skipped or could not be represented
    std::vector<int> bad_lines; // 1-based, for the trace
};

// root_name is the name in the key lines, e.g. "HKEY_CURRENT_USER".
ParseResult parse_hive(std::string_view text, std::string_view root_name);
std::string serialize_hive(const Hive& hive, std::string_view root_name);

} // namespace dw::registry
