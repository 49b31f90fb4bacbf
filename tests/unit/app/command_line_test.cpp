// The program's options: --help and --version answer and end the program,
// an unknown option is an error, everything else is ignored.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Outcome {
    std::optional<int> code;
    std::string out, err;
};

Outcome run(std::vector<const char*> args) {
    // The code under test gets a full argv, so the program name goes in front and the cases list
    // only what follows it.
    args.insert(args.begin(), "dyewell");
    char *out_text = nullptr, *err_text = nullptr;
    size_t out_size = 0, err_size = 0;
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    Outcome o;
    o.code = dw::app::run_command_line(static_cast<int>(args.size()), args.data(), out, err);
    // Closing flushes the stream and settles the pointer and size that open_memstream reports, so
    // both streams are closed before the texts are copied. The buffers outlive the streams and
    // must be freed here.
    std::fclose(out);
    std::fclose(err);
    o.out.assign(out_text, out_size);
    o.err.assign(err_text, err_size);
    std::free(out_text);
    std::free(err_text);
    return o;
}

} // namespace

TEST(ProgramOptions, OptionsAnswerAndEveryOtherArgumentIsIgnored) {
    // Starts with the quote that closes the option's name, since the cases append it to "...option
    // '--bogus".
    const std::string unknown = "'\nTry 'dyewell --help' for more information.\n";
    struct Case {
        std::vector<const char*> args;
        std::optional<int> code;
        const char* out; // nullptr: only that it starts with the usage
        std::string err;
    };
    // No code means the program goes on to run. The first option decides: -h before --bogus
    // answers with 0, --bogus before --help fails with 2. After "--" nothing is an option. The
    // "-%s%n" case shows that the argument is echoed literally, not used as a format.
    const Case cases[] = {
        {{}, std::nullopt, "", ""},
        {{"a-file.txt", "-"}, std::nullopt, "", ""},
        {{"--version"}, 0, "Dyewell 1.0 (beta)\n", ""},
        {{"--help"}, 0, nullptr, ""},
        {{"-h", "--bogus"}, 0, nullptr, ""},
        {{"--bogus", "--help"}, 2, "", "dyewell: unrecognized option '--bogus" + unknown},
        {{"-%s%n"}, 2, "", "dyewell: unrecognized option '-%s%n" + unknown},
        {{"--", "--bogus"}, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(o.code, c.code);
        if (c.out)
            EXPECT_EQ(o.out, c.out);
        else
            EXPECT_EQ(o.out.rfind("Usage: dyewell [--help | --version]\n", 0), 0u) << o.out;
        EXPECT_EQ(o.err, c.err);
    }
}

TEST(ProgramOptions, AnAnswerThatCannotBeWrittenFails) {
    // Writes to /dev/full fail for lack of space. The stream is buffered, so a short text fails
    // only once it is flushed, and that must happen before run_command_line returns for it to give
    // 1.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const char* args[] = {"dyewell", "--version"};
    EXPECT_EQ(dw::app::run_command_line(2, args, full, stderr), 1);
    std::fclose(full);
}
