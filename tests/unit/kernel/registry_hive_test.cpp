/*
 * Exercises serialize_hive and parse_hive on text held in memory, with no file on disk. Two tests
 * build a Hive, write it and parse it back, expecting an equal hive and no damage; others feed
 * hand-written text and compare what comes out with values built by hand. String data is held as
 * ANSI bytes while the written text is UTF-8, so both directions convert. A parse that loses
 * something still returns what it could read and sets damaged. The last test looks at the key map
 * alone.
 */
#include "win32/internal/registry_hive.h"

#include <gtest/gtest.h>

using namespace dw::registry;

namespace dw::registry {
// Failures show a hive as its file text.
void PrintTo(const Hive& h, std::ostream* os) {
    *os << "\n" << serialize_hive(h, "HKCU");
}
} // namespace dw::registry

namespace {

constexpr const char* kRoot = "HKEY_CURRENT_USER";

// Data is kept in little-endian order whatever the host: dword(100) holds 64 00 00 00, while the
// file shows the number itself, 00000064.
Value dword(uint32_t v) {
    return {4, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
}
// The terminator is part of the stored data. Without it the value would be written as hex(1)
// instead of a quoted string.
Value sz(const std::string& s) {
    Value v{1, std::vector<uint8_t>(s.begin(), s.end())};
    v.data.push_back(0);
    return v;
}
// A plain literal ends at its first zero byte, so callers whose data contains zeros pass a
// std::string built with an explicit length.
Value raw(DWORD type, const std::string& bytes) {
    return {type, std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

} // namespace

TEST(RegistryHive, WritesEachKindInItsReadableForm) {
    Hive h;
    Key& k = h.make_key("Software\\Quillmoor\\Dyewell\\Settings");
    k.values["nWidth"] = dword(0xFFFFFFFF);
    k.values["nTop"] = dword(100);
    k.values["szDecFormat"] = sz("%r, %g, %b");
    k.values["path \"q\""] = sz("C:\\x \"y\"");
    // The empty name is the key's default value, written as @ and sorted before the named ones. In
    // Windows-1252 the bytes FC and 80 are ü and €, which must appear in the text as UTF-8.
    k.values[""] = sz("Gr\xfcn \x80");
    std::string font(60, '\0');
    font[0] = '\xf5';
    k.values["Font"] = raw(3, font);

    const std::string text = serialize_hive(h, kRoot);
    // The root has no values and gets no section, yet each empty ancestor below it does. Hex lines
    // break after a comma so that none passes 78 characters with its backslash: "Font"=hex: takes
    // 11, so 22 bytes of three characters fit (11 + 66 + 1), then 25 bytes after the two-space
    // indent (2 + 75 + 1), and the last 13 make up the 60.
    const std::string expected = "REGEDIT4\n"
                                 "\n[HKEY_CURRENT_USER\\Software]\n"
                                 "\n[HKEY_CURRENT_USER\\Software\\Quillmoor]\n"
                                 "\n[HKEY_CURRENT_USER\\Software\\Quillmoor\\Dyewell]\n"
                                 "\n[HKEY_CURRENT_USER\\Software\\Quillmoor\\Dyewell\\Settings]\n"
                                 "@=\"Gr\u00fcn \u20ac\"\n"
                                 "\"Font\"=hex:f5,00,00,00,00,00,00,00,00,00,00,00,00,00,00,"
                                 "00,00,00,00,00,00,00,\\\n"
                                 "  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,"
                                 "00,00,00,00,00,00,00,00,00,00,\\\n"
                                 "  00,00,00,00,00,00,00,00,00,00,00,00,00\n"
                                 "\"nTop\"=dword:00000064\n"
                                 "\"nWidth\"=dword:ffffffff\n"
                                 "\"path \\\"q\\\"\"=\"C:\\\\x \\\"y\\\"\"\n"
                                 "\"szDecFormat\"=\"%r, %g, %b\"\n";
    EXPECT_EQ(text, expected);

    ParseResult back = parse_hive(text, kRoot);
    EXPECT_FALSE(back.damaged);
    EXPECT_EQ(back.hive, h);
}

TEST(RegistryHive, ValuesTheTextFormsCannotCarryRoundTripAsHex) {
    // The form is a fragment that must occur in the text. The trailing line break in the two empty
    // cases proves that no byte follows the colon. The number in brackets is the type in
    // hexadecimal; binary data, type 3, has none.
    struct Case {
        const char* what;
        Value value;
        const char* form;
    } cases[] = {
        {"string without its terminator", raw(1, "abc"), "hex(1):61,62,63"},
        {"string with a line break", raw(1, std::string("a\nb\0", 4)), "hex(1):"},
        {"string with an undefined byte", raw(1, std::string("\x81\0", 2)), "hex(1):"},
        {"string with a zero inside", raw(1, std::string("a\0b\0", 4)), "hex(1):"},
        {"empty string", raw(1, ""), "hex(1):\n"},
        {"number of three bytes", raw(4, "\x01\x02\x03"), "hex(4):01,02,03"},
        {"expandable string", raw(2, std::string("%x%\0", 4)), "hex(2):"},
        {"empty binary", raw(3, ""), "=hex:\n"},
        {"type of its own", raw(0x12345678, "\xff"), "hex(12345678):ff"},
    };
    for (const Case& c : cases) {
        Hive h;
        h.make_key("K").values["v"] = c.value;
        const std::string text = serialize_hive(h, kRoot);
        EXPECT_NE(text.find(c.form), std::string::npos) << c.what << ":\n" << text;
        ParseResult back = parse_hive(text, kRoot);
        EXPECT_FALSE(back.damaged) << c.what;
        EXPECT_EQ(back.hive, h) << c.what;
    }
}

TEST(RegistryHive, DamagedFileKeepsEveryReadableValue) {
    const std::string text = "REGEDIT4\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\A]\n"
                             "\"good1\"=dword:00000001\n"
                             "this line means nothing\n" // 5
                             "\"good2\"=\"two\"\n"
                             "\"toolong\"=dword:123456789\n" // 7
                             "\"open\"=\"never closed\n"     // 8
                             "[HKEY_LOCAL_MACHINE\\B]\n"     // 9
                             "\"lost\"=dword:00000002\n"     // 10: belongs to no key of ours
                             "[HKEY_CURRENT_USER\\A\\\\C]\n" // 11: empty component
                             "[HKEY_CURRENT_USER\\D]\n"
                             "\"good3\"=hex:01,02\n"
                             "\"badhex\"=hex:01,zz\n"  // 14
                             "\"cut\"=hex:01,02,\\\n"; // 15: continuation never comes
    ParseResult r = parse_hive(text, kRoot);
    EXPECT_TRUE(r.damaged);
    EXPECT_EQ(r.bad_lines, (std::vector<int>{5, 7, 8, 9, 10, 11, 14, 15}));
    Hive expected;
    // Asking for A a second time returns the same key, so both values end up side by side.
    expected.make_key("A").values["good1"] = dword(1);
    expected.make_key("A").values["good2"] = sz("two");
    expected.make_key("D").values["good3"] = raw(3, "\x01\x02");
    EXPECT_EQ(r.hive, expected);
}

TEST(RegistryHive, ReadsWhatPeopleAndOtherToolsWrite) {
    // Covers a byte order mark, CRLF endings, a comment, stray blanks, either case in root name,
    // type word and digits, and a hex value continued on an indented line. None of this counts as
    // damage.
    const std::string text = "\xEF\xBB\xBFREGEDIT4\r\n"
                             "; a comment\r\n"
                             "[hkey_current_user\\Software\\Tool]\r\n"
                             "  \"A\" = DWORD:0000ABCD  \r\n"
                             "\"bytes\"=hex:0A, 0b ,\\\r\n"
                             "    0C\r\n"
                             "[HKEY_CURRENT_USER\\SOFTWARE\\tool]\r\n" // the same key again
                             "\"a\"=dword:00000002\r\n"         // and the same value: last wins
                             "\"latin\"=\"caf\xe9\"\r\n"        // saved as ANSI, not UTF-8
                             "\"mixed\"=\"\xc3\xa9 \xe8\"\r\n"; // é in UTF-8, then è in ANSI
    ParseResult r = parse_hive(text, kRoot);
    EXPECT_FALSE(r.damaged);
    Hive expected;
    Key& k = expected.make_key("Software\\Tool");
    k.values["A"] = dword(2);
    k.values["bytes"] = raw(3, "\x0a\x0b\x0c");
    k.values["latin"] = sz("caf\xe9");
    k.values["mixed"] = sz("\xe9 \xe8");
    EXPECT_EQ(r.hive, expected);
}

TEST(RegistryHive, TextThatAnsiCannotHoldMarksTheFile) {
    // A missing header marks the file as damaged but does not stop the reading: the value is still
    // there.
    ParseResult missing_header = parse_hive("[HKEY_CURRENT_USER\\A]\n\"v\"=\"x\"\n", kRoot);
    EXPECT_TRUE(missing_header.damaged);
    EXPECT_EQ(missing_header.hive.find_key("A")->values.at("v"), sz("x"));

    // The character has no Windows-1252 byte and becomes a question mark. Saving that hive would
    // lose the original text, hence the damaged mark although the syntax is sound.
    ParseResult foreign = parse_hive("REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"\u4e2d\"\n", kRoot);
    EXPECT_TRUE(foreign.damaged) << "the original must be kept before it is rewritten";
    EXPECT_EQ(foreign.hive.find_key("A")->values.at("v"), sz("?"));
}

TEST(RegistryHive, AKeyBringsEveryMissingAncestorInAnyOrderOfCreation) {
    // A deep key first, then keys that share only part of its path: each
    // brings exactly the ancestors it lacks, whatever came before.
    Hive h;
    // The four calls add three, three, one and one keys: A, A\B and A\B\C first, then D, E and F
    // below A\B, then X alone, then G alone.
    h.make_key("A\\B\\C");
    h.make_key("A\\B\\D\\E\\F");
    h.make_key("A\\X");
    h.make_key("A\\B\\D\\G");
    // The leading backslash stays in the name as given; it is not split off as an empty component.
    h.make_key("\\Lead");
    std::vector<std::string> paths;
    for (const auto& [path, key] : h.keys)
        paths.push_back(path);
    // The order is part of the check. The backslash sorts before letters, although in ASCII it
    // (5C) comes after a capital A (41), so \Lead stands ahead of A and a key is followed directly
    // by its subkeys. The empty path is the root.
    const std::vector<std::string> expected{"",           "\\Lead",  "A",          "A\\B",
                                            "A\\B\\C",    "A\\B\\D", "A\\B\\D\\E", "A\\B\\D\\E\\F",
                                            "A\\B\\D\\G", "A\\X"};
    EXPECT_EQ(paths, expected);
}
