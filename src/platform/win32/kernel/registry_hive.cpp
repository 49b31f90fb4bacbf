#include "win32/internal/registry_hive.h"

#include "win32/hex_digits.h"
#include "win32/internal/cp1252.h"

#include <cstdio>
#include <optional>

namespace dw::registry {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr DWORD kRegSz = 1, kRegBinary = 3, kRegDword = 4;
// Hex lines wrap before this width, as regedit's do.
constexpr size_t kHexLineWidth = 76;

// The separator sorts before every other character, which keeps a key's subkeys directly behind
// it. By plain character codes "a!" would come between "a" and "a\b", as '!' is lower than the
// backslash; folded, the order is "a", "a\b", "a!".
int fold_path_char(unsigned char c) {
    return c == '\\' ? 0 : cp1252::to_upper(c);
}

std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// File text to ANSI. Text that some editor saved in the ANSI code page
// reads byte for byte (the decoder's rule for bytes that are not UTF-8); a
// character that ANSI lacks cannot be kept exactly, which marks the file.
std::string from_file_text(std::string_view s, bool& damaged) {
    return cp1252::from_utf8(s, &damaged);
}

// A quoted string starting at s[0] == '"' with \\ and \" escapes. Sets end
// to the index after the closing quote.
std::optional<std::string> parse_quoted(std::string_view s, size_t& end) {
    std::string out;
    size_t i = 1;
    while (i < s.size()) {
        const char c = s[i];
        // A backslash before any other character stands for itself, so "C:\new" written with a
        // single backslash still reads as C:\new.
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            out += s[i + 1];
            i += 2;
        } else if (c == '"') {
            end = i + 1;
            return out;
        } else {
            out += c;
            ++i;
        }
    }
    // The text ended before a closing quote. The end index is not set in this case.
    return std::nullopt;
}

// Keywords such as "dword:" are read in any case.
bool starts_with_word(std::string_view s, std::string_view word) {
    return s.size() >= word.size() && cp1252::equal_no_case(s.substr(0, word.size()), word);
}

// 1 to max_digits hex digits, the whole of s.
std::optional<uint32_t> parse_hex_number(std::string_view s, size_t max_digits) {
    return s.size() <= max_digits ? text::parse_hex(s) : std::nullopt;
}

// Blanks around the items are ignored and an empty list is valid: "01, 02," gives two bytes and ""
// gives none. One bad item rejects the whole list.
std::optional<std::vector<uint8_t>> parse_hex_bytes(std::string_view s) {
    std::vector<uint8_t> out;
    s = trim(s);
    while (!s.empty()) {
        const size_t comma = s.find(',');
        const std::string_view item = trim(s.substr(0, comma));
        auto byte = parse_hex_number(item, 2);
        if (!byte)
            return std::nullopt;
        out.push_back(static_cast<uint8_t>(*byte));
        if (comma == std::string_view::npos)
            break;
        s = trim(s.substr(comma + 1)); // a trailing comma ends the list
    }
    return out;
}

std::optional<Value> parse_data(std::string_view data, bool& damaged) {
    if (!data.empty() && data[0] == '"') {
        size_t end = 0;
        auto raw = parse_quoted(data, end);
        // Only blanks may follow the closing quote; anything else makes the line unreadable
        // instead of being dropped silently.
        if (!raw || !trim(data.substr(end)).empty())
            return std::nullopt;
        std::string text = from_file_text(*raw, damaged);
        Value v{kRegSz, std::vector<uint8_t>(text.begin(), text.end())};
        // The file form leaves out the terminating zero, so it is added here; append_value takes
        // it off again.
        v.data.push_back(0);
        return v;
    }
    if (starts_with_word(data, "dword:")) {
        auto n = parse_hex_number(data.substr(6), 8);
        if (!n)
            return std::nullopt;
        // The number is stored with its lowest byte first, whatever the byte order of the machine:
        // dword:00000102 becomes 02 01 00 00.
        return Value{kRegDword,
                     {static_cast<uint8_t>(*n), static_cast<uint8_t>(*n >> 8),
                      static_cast<uint8_t>(*n >> 16), static_cast<uint8_t>(*n >> 24)}};
    }
    DWORD type = kRegBinary;
    std::string_view bytes;
    if (starts_with_word(data, "hex:")) {
        bytes = data.substr(4);
    } else if (starts_with_word(data, "hex(")) {
        const size_t close = data.find("):");
        if (close == std::string_view::npos)
            return std::nullopt;
        // The type stands in hex between the parentheses: "hex(7):61,00" has type 7 and two bytes
        // of data.
        auto t = parse_hex_number(data.substr(4, close - 4), 8);
        if (!t)
            return std::nullopt;
        type = *t;
        bytes = data.substr(close + 2);
    } else {
        return std::nullopt;
    }
    auto parsed = parse_hex_bytes(bytes);
    if (!parsed)
        return std::nullopt;
    return Value{type, std::move(*parsed)};
}

// "[ROOT\a\b]" to "a\b".
std::optional<std::string> parse_key_line(std::string_view t, std::string_view root,
                                          bool& damaged) {
    if (t.size() < 2 || t.back() != ']')
        return std::nullopt;
    std::string inner = from_file_text(t.substr(1, t.size() - 2), damaged);
    if (inner.size() < root.size() || !cp1252::equal_no_case(inner.substr(0, root.size()), root))
        return std::nullopt;
    std::string_view rest = std::string_view(inner).substr(root.size());
    if (rest.empty())
        return std::string();
    // Without this test a longer name that merely begins with the root's name would pass as the
    // root with something below it.
    if (rest[0] != '\\')
        return std::nullopt;
    rest.remove_prefix(1);
    // Every component must have a name: "a\\b" and a trailing "\" are not keys.
    if (rest.empty() || rest.back() == '\\' || rest.find("\\\\") != std::string_view::npos)
        return std::nullopt;
    return std::string(rest);
}

std::string hex_byte(uint8_t b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    return {kDigits[b >> 4], kDigits[b & 15]};
}

// The counterpart of parse_quoted. The text is converted first and escaped afterwards, so a\b is
// written as "a\\b" with the quotes around it.
std::string escape_quoted(std::string_view ansi) {
    std::string out = "\"";
    for (char c : cp1252::to_utf8(ansi)) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// A string that reads back byte for byte from the quoted form.
bool is_plain_string(const Value& v) {
    if (v.type != kRegSz || v.data.empty() || v.data.back() != 0)
        return false;
    // The last byte is the terminator and is not tested. A zero, a line break or another control
    // character before it, or a byte the code page does not define, sends the value to the hex
    // form: 61 0A 00 is written as hex(1):61,0a,00.
    for (size_t i = 0; i + 1 < v.data.size(); ++i) {
        const uint8_t c = v.data[i];
        if (c < 0x20 || c == 0x7F || cp1252::is_undefined(c))
            return false;
    }
    return true;
}

// Three forms are tried in order: quoted for plain strings, dword for values of that type with
// exactly four bytes, and hex for the rest. A dword value of another size therefore keeps its
// bytes as hex(4).
void append_value(std::string& out, const std::string& name, const Value& v) {
    std::string line = name.empty() ? "@=" : escape_quoted(name) + "=";
    if (is_plain_string(v)) {
        line += escape_quoted(
            std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1));
    } else if (v.type == kRegDword && v.data.size() == 4) {
        char buf[16];
        // The inverse of the split in parse_data: 02 01 00 00 gives 00000102. The top byte is
        // widened to unsigned before its shift, since a byte of 0x80 or more would otherwise reach
        // the sign bit of an int.
        std::snprintf(buf, sizeof buf, "dword:%08x",
                      static_cast<unsigned>(v.data[0] | v.data[1] << 8 | v.data[2] << 16 |
                                            static_cast<uint32_t>(v.data[3]) << 24));
        line += buf;
    } else {
        if (v.type == kRegBinary) {
            line += "hex:";
        } else {
            char buf[24];
            std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
            line += buf;
        }
        for (size_t i = 0; i < v.data.size(); ++i) {
            line += hex_byte(v.data[i]);
            if (i + 1 < v.data.size()) {
                line += ',';
                // The break comes only after a comma, so no byte is split. The backslash tells
                // parse_hive to join the next line, whose two leading spaces it trims off.
                if (line.size() >= kHexLineWidth) {
                    out += line;
                    out += "\\\n";
                    line = "  ";
                }
            }
        }
    }
    out += line;
    out += '\n';
}

} // namespace

bool NameLess::operator()(const std::string& a, const std::string& b) const {
    return cp1252::compare_no_case(a, b) < 0;
}

// Compares folded characters, and on a common beginning the shorter path comes first, so that a
// parent sorts ahead of its subkeys.
bool PathLess::operator()(const std::string& a, const std::string& b) const {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int ca = fold_path_char(static_cast<unsigned char>(a[i]));
        const int cb = fold_path_char(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

// Keys are only ever added, each with all its ancestors, so the ancestors of
// a key that is there are there too: a new key makes only the missing ones,
// from its parent up to the first that exists. (Making every ancestor of
// every key cost the cube of the nesting depth: a damaged hive of a few
// hundred nested keys took seconds to read.)
Key& Hive::make_key(const std::string& path) {
    const auto [it, made] = keys.try_emplace(path);
    for (size_t end = path.size(); made && end > 0;) {
        const size_t pos = path.rfind('\\', end - 1);
        if (pos == std::string::npos || !keys.try_emplace(path.substr(0, pos)).second)
            break;
        end = pos;
    }
    return it->second;
}

const Key* Hive::find_key(const std::string& path) const {
    auto it = keys.find(path);
    return it == keys.end() ? nullptr : &it->second;
}

Key* Hive::find_key(const std::string& path) {
    auto it = keys.find(path);
    return it == keys.end() ? nullptr : &it->second;
}

// Never fails outright: the caller gets whatever could be read and must look at the damaged mark
// before replacing the file. The mark can be set without any bad line, when a character has no
// exact ANSI form.
ParseResult parse_hive(std::string_view text, std::string_view root_name) {
    ParseResult r;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    // A final newline ends the last line; it does not start another.
    for (size_t start = 0; start < text.size();) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = nl + 1;
    }

    auto bad = [&](size_t index) {
        // Line numbers are reported counting from 1, while the index counts from 0.
        r.damaged = true;
        r.bad_lines.push_back(static_cast<int>(index + 1));
    };
    bool first = true;
    std::optional<std::string> current;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view t = trim(lines[i]);
        if (t.empty())
            continue;
        // Only the first line that is not blank can be the header. If it is something else it is
        // noted as bad and then parsed like any other line, so a key line there is not lost.
        if (first) {
            first = false;
            if (t == kHeader)
                continue;
            bad(i); // no header: the file is kept aside, but read all the same
        }
        if (t[0] == ';')
            continue;
        if (t.find('\0') != std::string_view::npos) {
            bad(i);
            continue;
        }
        if (t[0] == '[') {
            // A bad key line leaves current empty. The values below it are then reported as bad
            // too, instead of landing in the key before.
            current = parse_key_line(t, root_name, r.damaged);
            if (current)
                r.hive.make_key(*current);
            else
                bad(i);
            continue;
        }
        if ((t[0] != '"' && t[0] != '@') || !current) {
            bad(i);
            continue;
        }
        // Continuation lines move i forward, so the start is kept to report a bad value at the
        // line where it begins.
        const size_t first_line = i;
        std::string name;
        size_t pos = 1;
        if (t[0] == '"') {
            size_t end = 0;
            auto raw = parse_quoted(t, end);
            if (!raw) {
                bad(i);
                continue;
            }
            name = from_file_text(*raw, r.damaged);
            pos = end;
        }
        std::string_view after = trim(t.substr(pos));
        if (after.empty() || after[0] != '=') {
            bad(i);
            continue;
        }
        std::string data(trim(after.substr(1)));
        // Hex data goes on over lines that end in a backslash.
        bool cut = false;
        if (starts_with_word(data, "hex")) {
            while (!data.empty() && data.back() == '\\') {
                data.pop_back();
                if (++i >= lines.size()) {
                    // The text ended while a further line was due, so the value is rejected and
                    // not stored with only part of its bytes.
                    cut = true;
                    break;
                }
                data += trim(lines[i]);
            }
        }
        auto value = cut ? std::nullopt : parse_data(data, r.damaged);
        if (!value) {
            bad(first_line);
            continue;
        }
        // A key that appears twice is merged, and of two values with the same name the later one
        // wins.
        r.hive.make_key(*current).values[name] = std::move(*value);
    }
    return r;
}

std::string serialize_hive(const Hive& hive, std::string_view root_name) {
    std::string out(kHeader);
    out += '\n';
    // Keys without values are written too, as otherwise a key that was created but never given a
    // value would vanish on the next load.
    for (const auto& [path, key] : hive.keys) {
        out += "\n[";
        out += cp1252::to_utf8(root_name);
        if (!path.empty()) {
            out += '\\';
            out += cp1252::to_utf8(path);
        }
        out += "]\n";
        for (const auto& [name, value] : key.values)
            append_value(out, name, value);
    }
    return out;
}

} // namespace dw::registry
