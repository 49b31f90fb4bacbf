#include "win32/internal/shell.h"

#include <gtest/gtest.h>

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsAsWin32Does) {
    struct Case {
        const char* line;
        Args args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog", {"prog"}},
        {"  prog  a   b  ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\b.exe\" x", {"C:\\Program Files\\b.exe", "x"}},
        {"\"quoted\"next", {"quoted", "next"}}, // the program name ends at its quote
        {"p\\\"x y", {"p\\\"x", "y"}},          // no escapes in the program name
        {"p \"a b\" c", {"p", "a b", "c"}},
        {"p a\\\\b", {"p", "a\\\\b"}},       // backslashes not before a quote
        {"p a\\\"b", {"p", "a\"b"}},         // 1 backslash, quote: literal quote
        {"p a\\\\\"b c\"", {"p", "a\\b c"}}, // 2 backslashes, quote: one, and quoting
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},   // 3 backslashes, quote
        {"p \"\"", {"p", ""}},               // an empty argument
        {"p \"a\"\"b\"", {"p", "a\"b"}},     // a quote right after a closing one
        {"p \"\"\"\"", {"p", "\""}},
        {"p \"unterminated arg", {"p", "unterminated arg"}},
        {"p\ta\tb", {"p", "a", "b"}},
        {"p ; $(rm -rf x) `y` | z", {"p", ";", "$(rm", "-rf", "x)", "`y`", "|", "z"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dw::shell::split_command_line(c.line), c.args) << "[" << c.line << "]";
}

TEST(CommandLine, JoinedArgumentsSplitBackAsTheyWere) {
    struct Case {
        Args args;
        const char* line;
    } cases[] = {
        {{"prog", "plain", "https://a.example/?q=1&r=2"}, "prog plain https://a.example/?q=1&r=2"},
        {{"/opt/my browser/run", "a b"}, "\"/opt/my browser/run\" \"a b\""},
        {{"p", ""}, "p \"\""},
        {{"p", "say \"hi\""}, "p \"say \\\"hi\\\"\""},
        {{"p", "C:\\dir\\"}, "p C:\\dir\\"},             // no quote after them: as they are
        {{"p", "C:\\my dir\\"}, "p \"C:\\my dir\\\\\""}, // before the closing quote: doubled
        {{"p", "a\\\"b"}, "p \"a\\\\\\\"b\""},
        {{"p", "\t", "x;$(y)`z`|w"}, "p \"\t\" x;$(y)`z`|w"},
    };
    for (const Case& c : cases) {
        const auto line = dw::shell::join_command_line(c.args);
        ASSERT_TRUE(line) << c.line;
        EXPECT_EQ(*line, c.line);
        EXPECT_EQ(dw::shell::split_command_line(*line), c.args) << *line;
    }
    // The program name has no escapes, so it cannot hold a quote.
    EXPECT_FALSE(dw::shell::join_command_line({"a\"b", "x"}));
    EXPECT_FALSE(dw::shell::join_command_line({}));
}
