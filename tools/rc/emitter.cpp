/*
 * Turns a parsed script into C++ source text: constexpr arrays for binaries, dialogs, menus and
 * strings, then one Module object that points at them. Emitter walks the script and sends its text
 * through a single Writer, which counts lines and inserts #line directives so that compiler errors
 * land on the script. Order matters: an array is written before the table that names it, and the
 * Module comes last. Array names are built from indices, so a table row and its array match by
 * position.
 */
#include "emitter.h"

#include <cstdio>

namespace rc {

namespace {

// Builds a C++ string literal byte by byte. Bytes outside printable ASCII become octal escapes, so
// the two bytes C3 A9 come out as \303\251 and the literal itself stays ASCII.
std::string quote(std::string_view bytes) {
    std::string out = "\"";
    // Read as unsigned, so a byte from 0x80 up prints as three octal digits and not as a
    // sign-extended int.
    for (unsigned char c : bytes) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out.push_back(static_cast<char>(c));
            } else {
                // Three octal digits always end the escape, whatever follows.
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\%03o", c);
                out += buf;
            }
        }
    }
    return out + "\"";
}

// Accumulates the C++ text and keeps the #line mapping exact: a line of
// output maps to the script line of the construct written on it.
class Writer {
  public:
    // Moves two counters at each newline: m_line is the script line the C++ compiler will assume,
    // m_generated the physical line count. An empty s leaves m_empty as it was.
    void text(std::string_view s) {
        for (char c : s) {
            m_out.push_back(c);
            if (c == '\n') {
                ++m_line;
                ++m_generated;
            }
        }
        if (!s.empty())
            m_empty = s.back() == '\n';
    }
    void at(const Location& where) {
        if (where.line <= 0 || (m_mapped && m_file == where.path() && m_line == where.line))
            return;
        // A directive needs a line of its own, so an open line is ended first.
        if (!m_empty)
            text("\n");
        // Appended directly and not through text(), because the directive sets m_line outright and
        // only the physical count has to move.
        m_out += "#line " + std::to_string(where.line) + " " + quote(where.path()) + "\n";
        ++m_generated;
        m_file = where.path();
        m_line = where.line;
        m_mapped = true;
        m_empty = true;
    }
    // Points the mapping back at the generated file. If no directive was ever written, the lines
    // are still the file's own and none is needed.
    void unmap(const std::string& output_path) {
        if (!m_empty)
            text("\n");
        if (!m_mapped)
            return;
        m_out += "#line " + std::to_string(m_generated + 2) + " " + quote(output_path) + "\n";
        ++m_generated;
        // m_file and m_line are stale from here on; clearing the flag makes the next at() ignore
        // them and write a fresh directive.
        m_mapped = false;
    }
    std::string take() { return std::move(m_out); }

  private:
    std::string m_out;
    std::string m_file;
    int m_line = 1;
    int m_generated = 0; // lines written so far
    bool m_mapped = false;
    // True at the start of an output line, where a directive can go without a line break.
    bool m_empty = true;
};

// Keeps references to the script and the options, so both must outlive it.
class Emitter {
  public:
    Emitter(const Script& script, const EmitOptions& options) : m_s(script), m_o(options) {}
    std::string run();

  private:
    void binaries();
    void dialogs();
    void menus();
    void strings();
    void module();
    std::string name(const std::optional<ResName>& n) const;
    void style(const Style& s, const Location& statement);
    void id16(const Expr& e);
    std::string menu_array(const std::vector<MenuNode>& items, const std::string& prefix);

    const Script& m_s;
    const EmitOptions& m_o;
    Writer m_w;
};

// A missing name and a text name both carry id 0; the null text pointer is what tells them apart.
// When an id is present, the text is ignored.
std::string Emitter::name(const std::optional<ResName>& n) const {
    if (!n)
        return "{.id = 0, .text = nullptr}";
    if (n->id)
        return "{.id = " + std::to_string(*n->id) + ", .text = nullptr}";
    return "{.id = 0, .text = " + quote(n->text) + "}";
}

// Joins defaults and set terms with |, then masks out the clear terms. Defaults A, set B and clear
// D give static_cast<DWORD>((A | B) & ~static_cast<DWORD>(D)). The mask is applied last, so a
// cleared bit is off even when a default or a set term turns it on.
void Emitter::style(const Style& s, const Location& statement) {
    // Defaults carry no location of their own, so they are mapped to the statement.
    m_w.at(statement);
    m_w.text("static_cast<DWORD>(");
    // & binds tighter than |, so without this parenthesis the mask would reach only the last term.
    if (!s.clear.empty())
        m_w.text("(");
    bool first = true;
    for (const std::string& d : s.defaults) {
        m_w.text(first ? d : " | " + d);
        first = false;
    }
    for (const Expr& e : s.set) {
        m_w.at(e.where);
        m_w.text(first ? e.cpp : " | " + e.cpp);
        first = false;
    }
    // With neither defaults nor terms, the cast would have no operand.
    if (first)
        m_w.text("0");
    if (!s.clear.empty()) {
        m_w.text(") & ~static_cast<DWORD>(");
        first = true;
        for (const Expr& e : s.clear) {
            m_w.at(e.where);
            m_w.text(first ? e.cpp : " | " + e.cpp);
            first = false;
        }
        m_w.text(")");
    }
    m_w.text(")");
}

// Cuts the value to its low 16 bits, so 65537 becomes 1. The location is set first, so an unknown
// name is reported where the script uses it.
void Emitter::id16(const Expr& e) {
    m_w.at(e.where);
    m_w.text("static_cast<WORD>(" + e.cpp + ")");
}

// Runs before any #line is written, so the byte arrays keep the generated file's own line numbers;
// the mapping starts with the table rows.
void Emitter::binaries() {
    // Indexed by the numeric value of b.type, so the order here must follow that enum.
    static const char* const kTypes[] = {"Bitmap", "Icon", "Cursor"};
    for (size_t i = 0; i < m_s.binaries.size(); ++i) {
        const Binary& b = m_s.binaries[i];
        m_w.text("// " + b.path + "\nconstexpr uint8_t k_binary_" + std::to_string(i) + "[] = {");
        for (size_t j = 0; j < b.bytes.size(); ++j) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02x,", static_cast<uint8_t>(b.bytes[j]));
            m_w.text(j % 16 == 0 ? "\n    " : " ");
            m_w.text(buf);
        }
        m_w.text("\n};\n");
    }
    // C++ has no arrays of size zero, so an empty list writes no table and module() puts nullptr
    // in its place.
    if (m_s.binaries.empty())
        return;
    m_w.text("\nconstexpr ::dw::res::BinaryResource k_binaries[] = {\n");
    for (size_t i = 0; i < m_s.binaries.size(); ++i) {
        const Binary& b = m_s.binaries[i];
        std::string n = std::to_string(i);
        m_w.at(b.where);
        m_w.text("    {.type = ::dw::res::Type::" + std::string(kTypes[static_cast<int>(b.type)]) +
                 ", .name = " + name(b.name) + ", .data = k_binary_" + n +
                 ", .size = sizeof(k_binary_" + n + ")},\n");
    }
    m_w.text("};\n");
}

// Writes the item arrays in a first pass and the templates in a second, because each template
// refers to its item array by name.
void Emitter::dialogs() {
    for (size_t i = 0; i < m_s.dialogs.size(); ++i) {
        const Dialog& d = m_s.dialogs[i];
        // The index still counts a skipped dialog, so k_dialog_2_items belongs to the third dialog
        // even if the second has no controls. The template loop tests the same condition and
        // writes nullptr for it.
        if (d.controls.empty())
            continue;
        m_w.text("\nconstexpr ::dw::res::DialogItem k_dialog_" + std::to_string(i) +
                 "_items[] = {\n");
        for (const Control& c : d.controls) {
            m_w.at(c.where);
            m_w.text("    {.id = ");
            // DIALOG keeps 16-bit ids (so -1 reads back as 0xFFFF), DIALOGEX 32.
            m_w.at(c.id.where);
            m_w.text(std::string(d.extended ? "static_cast<DWORD>(" : "static_cast<WORD>(") +
                     c.id.cpp + ")");
            m_w.text(", .class_name = " + quote(c.class_name) + ", .text = ");
            // A text id takes precedence over a text. With neither, the control gets an empty
            // string, so a null text pointer appears only beside an id.
            if (c.text_id) {
                m_w.text("{.id = ");
                id16(*c.text_id);
                m_w.text(", .text = nullptr}");
            } else {
                m_w.text("{.id = 0, .text = " + quote(c.text.value_or("")) + "}");
            }
            m_w.text(", .x = " + std::to_string(c.x) + ", .y = " + std::to_string(c.y) +
                     ", .cx = " + std::to_string(c.cx) + ", .cy = " + std::to_string(c.cy) +
                     ",\n     .style = ");
            style(c.style, c.where);
            m_w.text(", .ex_style = ");
            style(c.ex_style, c.where);
            m_w.text(", .help_id = ");
            if (c.help_id) {
                m_w.at(c.help_id->where);
                m_w.text("static_cast<DWORD>(" + c.help_id->cpp + ")");
            } else {
                m_w.text("0");
            }
            m_w.text("},\n");
        }
        m_w.text("};\n");
    }
    if (m_s.dialogs.empty())
        return;
    m_w.text("\nconstexpr ::dw::res::DialogTemplate k_dialogs[] = {\n");
    for (size_t i = 0; i < m_s.dialogs.size(); ++i) {
        const Dialog& d = m_s.dialogs[i];
        m_w.at(d.where);
        m_w.text("    {.name = " + name(d.name) +
                 ", .extended = " + (d.extended ? "true" : "false") + ", .style = ");
        style(d.style, d.where);
        m_w.text(", .ex_style = ");
        style(d.ex_style, d.where);
        m_w.text(",\n     .x = " + std::to_string(d.x) + ", .y = " + std::to_string(d.y) +
                 ", .cx = " + std::to_string(d.cx) + ", .cy = " + std::to_string(d.cy) +
                 ", .help_id = ");
        if (d.help_id) {
            m_w.at(d.help_id->where);
            m_w.text("static_cast<DWORD>(" + d.help_id->cpp + ")");
        } else {
            m_w.text("0");
        }
        m_w.text(", .caption = " + quote(d.caption.value_or("")) + ", .menu = " + name(d.menu) +
                 ", .window_class = ");
        if (d.window_class && !d.window_class->id)
            m_w.text("{.id = 0, .text = " + quote(d.window_class->text) + "}");
        else
            m_w.text(name(d.window_class));
        m_w.text(",\n     .font_face = " + (d.font_face ? quote(*d.font_face) : "nullptr") +
                 ", .point_size = " + std::to_string(d.point_size) + ", .weight = " +
                 std::to_string(d.weight) + ", .italic = " + std::to_string(d.italic) +
                 ", .charset = " + std::to_string(d.charset) + ", .items = ");
        if (d.controls.empty())
            m_w.text("nullptr, .item_count = 0},\n");
        else
            m_w.text("k_dialog_" + std::to_string(i) +
                     "_items, .item_count = " + std::to_string(d.controls.size()) + "},\n");
    }
    m_w.text("};\n");
}

// Writes a menu level's children first, then the level itself, and returns
// the level's array name.
std::string Emitter::menu_array(const std::vector<MenuNode>& items, const std::string& prefix) {
    // An entry stays empty for a plain item and for a popup without children; the second loop
    // tests for that to write nullptr.
    std::vector<std::string> children(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        // Names spell out the path of indices: the popup at index 1 of k_menu_0 is k_menu_0_1, and
        // a popup at index 2 inside it is k_menu_0_1_2, so levels cannot clash.
        if (items[i].popup && !items[i].children.empty())
            children[i] = menu_array(items[i].children, prefix + "_" + std::to_string(i));
    }
    m_w.text("\nconstexpr ::dw::res::MenuItem " + prefix + "[] = {\n");
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuNode& n = items[i];
        m_w.at(n.where);
        m_w.text("    {.text = " + quote(n.text) + ", .id = ");
        if (n.id)
            id16(*n.id);
        else
            m_w.text("0");
        // The id may have moved the mapping to another script line; this returns to the item's
        // line for the flags.
        m_w.at(n.where);
        std::string flags;
        for (const std::string& f : n.flags)
            flags += (flags.empty() ? "" : " | ") + f;
        m_w.text(", .flags = static_cast<UINT>(" + (flags.empty() ? "MF_STRING" : flags) + ")");
        if (children[i].empty())
            m_w.text(", .items = nullptr, .item_count = 0},\n");
        else
            m_w.text(", .items = " + children[i] +
                     ", .item_count = " + std::to_string(n.children.size()) + "},\n");
    }
    m_w.text("};\n");
    return prefix;
}

void Emitter::menus() {
    std::vector<std::string> arrays;
    for (size_t i = 0; i < m_s.menus.size(); ++i) {
        const Menu& m = m_s.menus[i];
        // An empty menu still adds an entry, which keeps arrays in step with m_s.menus for the
        // loop below.
        arrays.push_back(m.items.empty() ? std::string()
                                         : menu_array(m.items, "k_menu_" + std::to_string(i)));
    }
    if (m_s.menus.empty())
        return;
    m_w.text("\nconstexpr ::dw::res::MenuTemplate k_menus[] = {\n");
    for (size_t i = 0; i < m_s.menus.size(); ++i) {
        const Menu& m = m_s.menus[i];
        m_w.at(m.where);
        m_w.text("    {.name = " + name(m.name) +
                 ", .items = " + (arrays[i].empty() ? "nullptr" : arrays[i]) +
                 ", .item_count = " + std::to_string(m.items.size()) + "},\n");
    }
    m_w.text("};\n");
}

void Emitter::strings() {
    if (m_s.strings.empty())
        return;
    m_w.text("\nconstexpr ::dw::res::StringEntry k_strings[] = {\n");
    for (const StringEntry& e : m_s.strings) {
        m_w.at(e.where);
        m_w.text("    {.id = ");
        id16(e.id);
        // The length counts the bytes of the text, not the characters of the escaped literal, and
        // it still covers the whole text if that holds a zero byte.
        m_w.text(", .text = " + quote(e.text) + ", .length = " + std::to_string(e.text.size()) +
                 "},\n");
    }
    m_w.text("};\n");
}

void Emitter::module() {
    // The Module corresponds to no script line, so errors in it should show up in the generated
    // file.
    m_w.unmap(m_o.output_path);
    // A count of zero means that the table was never written, so its name must not appear in the
    // Module.
    auto part = [&](const char* array_field, const char* count_field, const char* array,
                    size_t count) {
        m_w.text(std::string("    .") + array_field + " = " + (count ? array : "nullptr") +
                 ",\n    ." + count_field + " = " + std::to_string(count) + ",\n");
    };
    // A const object at namespace scope has internal linkage by default; the extern declaration
    // ahead of the definition lets other sources link to it. constinit makes the build fail if the
    // Module would need run-time initialization.
    m_w.text("\n} // namespace\n\nnamespace dw::res::modules {\n\nextern const ::dw::res::Module " +
             m_o.symbol + ";\nconstinit const ::dw::res::Module " + m_o.symbol + " = {\n");
    part("dialogs", "dialog_count", "k_dialogs", m_s.dialogs.size());
    part("menus", "menu_count", "k_menus", m_s.menus.size());
    part("strings", "string_count", "k_strings", m_s.strings.size());
    part("binaries", "binary_count", "k_binaries", m_s.binaries.size());
    m_w.text("};\n\n} // namespace dw::res::modules\n");
}

// Opens the unnamed namespace that module() closes. The tables must be written in between, so that
// names such as k_dialogs can repeat in another generated source. The text is moved out at the
// end, so an Emitter runs once.
std::string Emitter::run() {
    m_w.text("// Generated by dw_rc from " + m_o.script +
             ". Edit the script, not this file.\n"
             "#include \"win32/controls.h\"\n"
             "#include \"win32/dialogs.h\"\n"
             "#include \"win32/menus.h\"\n"
             "#include \"win32/resources.h\"\n"
             "#include \"win32/user.h\"\n\n"
             "#include <cstdint>\n\n"
             "namespace {\n\n");
    binaries();
    dialogs();
    menus();
    strings();
    module();
    return m_w.take();
}

} // namespace

std::string emit_cpp(const Script& script, const EmitOptions& options) {
    return Emitter(script, options).run();
}

} // namespace rc
