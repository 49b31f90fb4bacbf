// The resource compiler as the build runs it: it accepts the application's
// script, stops at a script error with the file and line, and makes the C++
// compiler report a bad style name at the script's line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. The array is handed to posix_spawn so that the
// child sees the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the program could not be started or was ended by a signal, so a crash
// of the resource compiler never passes for exit status 0 or 1.
struct Outcome {
    int status = -1;
    std::string output; // stdout and stderr together
};

// Runs a program without a shell and collects what it prints.
Outcome run(const std::vector<std::string>& args, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: descriptor 1 is opened on the log first, then copied to 2. The other way
    // round, stderr would still go where the test's own stdout goes. Both share one file offset,
    // so neither stream overwrites the other. O_TRUNC drops what an earlier run left in the same
    // log.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The pointers lead into the strings of args, which therefore must stay unchanged until the
    // spawn has returned. The cast is needed because posix_spawn takes pointers to non-const char,
    // and the null pointer marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Outcome result;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // The log is complete only once the child has ended, so the wait has to come before the
        // file is read.
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

// GoogleTest builds a new fixture for each test, so each one works in a fresh folder of its own,
// and scripts, outputs and logs of different tests cannot meet.
class RcProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dw_rc_test_XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable string, and m_dir may take
        // the name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Binary mode keeps the line ends exactly as the test wrote them. The stream is a temporary
    // that closes at the end of its statement, so the text is on disk before the compiler starts.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The dependency list goes next to the output, with ".d" added to its whole name: out.cpp
    // gives out.cpp.d. The log has one fixed name, so each call replaces the log of the call
    // before.
    Outcome compile(const fs::path& script, const fs::path& out) {
        return run({DW_RC_PROGRAM, "--symbol", "test_module", "-o", out.string(), "-d",
                    out.string() + ".d", script.string()},
                   m_dir / "rc.log");
    }

    fs::path m_dir;
};

TEST_F(RcProgram, AcceptsTheApplicationScriptAndListsItsFiles) {
    fs::path out = m_dir / "dyewell_rc.cpp";
    Outcome r = compile(DW_RC_APP_SCRIPT, out);
    ASSERT_EQ(r.status, 0) << r.output;
    // A successful run has to be silent: even a warning with exit status 0 fails here.
    EXPECT_EQ(r.output, "");
    std::ifstream deps(out.string() + ".d");
    std::stringstream text;
    text << deps.rdbuf();
    // Names are searched as substrings, so the list may carry any folder in front of them. It has
    // to hold the included header and the binary files as well as the script.
    for (const char* file : {"dyewell.rc", "resource.h", "dyewell.ico", "corner_top_left.bmp",
                             "corner_bottom_right.bmp"})
        EXPECT_NE(text.str().find(file), std::string::npos) << file << " missing from\n"
                                                            << text.str();
}

// The line counts from 1 and is the one the error must name. The message needs to be only a part
// of the output, so an entry can leave out text that varies.
struct BadScript {
    const char* name;
    const char* text;
    int line;
    const char* message;
};

// Far deeper than the stack of a recursive parser allows.
const std::string kDeepExpression = "\n#if " + std::string(100000, '(') + "1\n#endif\n";

// Each script breaks one rule; the message names the file and the line.
const BadScript kBadScripts[] = {
    {"unknown_control", "1 DIALOG 0, 0, 10, 10\nBEGIN\n    BUTTONX \"a\", 1, 0, 0, 1, 1\nEND\n", 3,
     "unknown control statement 'BUTTONX'"},
    {"missing_comma", "1 DIALOG 0, 0, 10, 10\nBEGIN\n    LTEXT \"a\" 1, 0, 0, 1, 1\nEND\n", 3,
     "expected ',' after the control's text"},
    {"unterminated_string", "STRINGTABLE\nBEGIN\n  1 \"open\nEND\n", 3, "unterminated string"},
    {"duplicate_string", "STRINGTABLE\nBEGIN\n  7 \"a\"\n  7 \"b\"\nEND\n", 4,
     "string 7 is already defined"},
    {"duplicate_dialog", "5 DIALOG 0,0,1,1\nBEGIN\nEND\n\n5 DIALOG 0,0,1,1\nBEGIN\nEND\n", 5,
     "dialog 5 is already defined"},
    {"missing_include", "// header\n#include \"nowhere.h\"\n", 2,
     "cannot open include file 'nowhere.h'"},
    {"open_if", "#define A 1\n#if A\n1 DIALOG 0,0,1,1\nBEGIN\nEND\n", 2, "#if without #endif"},
    {"stray_endif", "\n#endif\n", 2, "#endif without #if"},
    {"error_directive", "#ifndef NEEDED\n#error NEEDED must be set\n#endif\n", 2,
     "#error NEEDED must be set"},
    {"unknown_type", "1 RCDATA \"x.bin\"\n", 1, "unsupported resource type 'RCDATA'"},
    {"missing_bitmap", "\n1 BITMAP \"absent.bmp\"\n", 2, "cannot open bitmap file 'absent.bmp'"},
    {"not_a_bitmap", "1 BITMAP \"bad_script.rc\"\n", 1, "is not a .bmp file"},
    {"coordinate_too_big", "1 DIALOG 0, 0, 40000, 10\nBEGIN\nEND\n", 1, "does not fit 16 bits"},
    {"unterminated_comment", "/* open\n\n", 1, "unterminated comment"},
    {"missing_end", "1 MENU\nBEGIN\n  MENUITEM \"a\", 1\n", 4, "missing END of the menu"},
    {"style_syntax", "1 DIALOG 0,0,1,1\nSTYLE WS_POPUP |\nBEGIN\nEND\n", 3,
     "expected an expression"},
    {"division_by_zero", "STRINGTABLE\nBEGIN\n\n  4 / 0 \"x\"\nEND\n", 4, "division by zero"},
    {"bad_character", "1 DIALOG 0,0,1,1 @\n", 1, "unexpected character '@'"},
    {"font_size", "1 DIALOG 0, 0, 10, 10\nFONT 70000, \"Face\"\nBEGIN\nEND\n", 2,
     "the point size 70000 is outside 0 to 65535"},
    {"self_include", "// again\n#include \"bad_script.rc\"\n", 2, "#include nested too deeply"},
    {"deep_expression", kDeepExpression.c_str(), 2, "expression nested too deeply"},
};

TEST_F(RcProgram, StopsAtTheLineOfAScriptError) {
    // Every case is written to the same bad_script.rc. Two entries rely on that name: not_a_bitmap
    // loads the script itself as a bitmap, and self_include includes itself. Renaming the file
    // here means changing them too.
    for (const BadScript& bad : kBadScripts) {
        SCOPED_TRACE(bad.name);
        fs::path script = write("bad_script.rc", bad.text);
        fs::path out = m_dir / "out.cpp";
        Outcome r = compile(script, out);
        EXPECT_EQ(r.status, 1);
        std::string prefix = script.string() + ":" + std::to_string(bad.line) + ": error: ";
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the output begins with the prefix. For unknown_control it ends in "bad_script.rc:3:
        // error: ".
        EXPECT_EQ(r.output.rfind(prefix, 0), 0u) << r.output;
        EXPECT_NE(r.output.find(bad.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(out)) << "a failed run must leave no output";
    }
}

// The skipped half holds a string that is never closed, which outside such a block is an error.
// The #else half must still be compiled.
TEST_F(RcProgram, SkippedBlocksMayHoldTextThatIsNoScript) {
    fs::path script = write("skipped.rc", "#if 0\n\"an open string\n#pragma anything\n#else\n"
                                          "STRINGTABLE\nBEGIN\n  1 \"kept\"\nEND\n#endif\n");
    Outcome r = compile(script, m_dir / "out.cpp");
    EXPECT_EQ(r.status, 0) << r.output;
}

// M0 becomes two M1, each of those two M2, and so on up to M30: 2^30, over a billion tokens, from
// a script of 32 lines. The compiler has to give up with an error instead of using up memory.
TEST_F(RcProgram, StopsMacrosThatDoubleAtEveryLevel) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + " M" +
                std::to_string(i + 1) + "\n";
    text += "#if M0\n#endif\n";
    fs::path script = write("bomb.rc", text);
    Outcome r = compile(script, m_dir / "out.cpp");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind(script.string() + ":31: error: macro expansion too large", 0), 0u)
        << r.output;
}

TEST_F(RcProgram, ReportsAnErrorInAnIncludedScriptAtItsOwnLine) {
    write("part.rc", "STRINGTABLE\nBEGIN\n  1 \"fine\"\n  2 \"broken\nEND\n");
    fs::path script = write("main.rc", "// the parts\n#include \"part.rc\"\n");
    Outcome r = compile(script, m_dir / "out.cpp");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind((m_dir / "part.rc").string() + ":4: error: unterminated string", 0),
              0u)
        << r.output;
}

TEST_F(RcProgram, AMisspeltStyleFailsTheCppBuildAtTheScriptLine) {
    fs::path script = write("styles.rc", "1 DIALOG 0, 0, 10, 10\n"
                                         "STYLE WS_POPUP\n"
                                         "BEGIN\n"
                                         "    CONTROL \"\", 5, \"msctls_trackbar32\",\n"
                                         "            TBS_VERT |\n"
                                         "            TBS_NOTICK, 0, 0, 1, 1\n"
                                         "END\n");
    fs::path out = m_dir / "styles_rc.cpp";
    // The resource compiler itself must accept the misspelt name: a name the script does not
    // define is passed on for C++ to resolve.
    Outcome rc = compile(script, out);
    ASSERT_EQ(rc.status, 0) << rc.output;
    Outcome cxx =
        run({DW_RC_CXX, "-std=c++20", "-fsyntax-only", "-I", DW_RC_WIN32_INCLUDE, out.string()},
            m_dir / "cxx.log");
    EXPECT_NE(cxx.status, 0);
    EXPECT_NE(cxx.output.find(script.string() + ":6:"), std::string::npos) << cxx.output;
    EXPECT_NE(cxx.output.find("TBS_NOTICK"), std::string::npos) << cxx.output;
}

} // namespace
