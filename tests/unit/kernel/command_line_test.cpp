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
