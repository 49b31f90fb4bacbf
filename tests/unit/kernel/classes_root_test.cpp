// HKEY_CLASSES_ROOT answers the web-page lookups from the desktop's own
// associations: the default application for text/html by the mimeapps.list
// rules, and its desktop entry's command as a Win32 command line.
#include "registry_fixture.h"

#include <filesystem>

using dw::test::ScopedEnv;
using dw::test::TempDir;

namespace {

// Both pointers are borrowed. Text taken with c_str() needs its string alive until the file has
// been written.
struct File {
    const char* path; // below the test's directory
    const char* text;
};

// The registry's configuration directory holds the user's associations
// too; the other base directories are the test's as well.
class ClassesRoot : public dw::test::RegistryTest {
  protected:
    // As members, these set the variables before a test body runs. m_dir belongs to the base
    // class, which is constructed first, so it can be used in the initializers.
    ScopedEnv m_config_dirs{"XDG_CONFIG_DIRS", m_dir / "etc"};
    ScopedEnv m_data{"XDG_DATA_HOME", m_dir / "data"};
    // The slash binds tighter than the plus, so the value is two absolute directories with a
    // relative one between them. The relative one must not stop the search from reaching share2.
    ScopedEnv m_data_dirs{"XDG_DATA_DIRS",
                          m_dir / "share1" + ":relative/ignored:" + m_dir / "share2"};
    // Two names in order of preference. The tests' files use them in lower case:
    // plume-mimeapps.list is asked before other-mimeapps.list.
    ScopedEnv m_desktop{"XDG_CURRENT_DESKTOP", std::string("Plume:Other")};
    ScopedEnv m_path{"PATH", m_dir / "bin"};

    // Folders that exist already are left as they are, so a test can call this again to replace a
    // file or add one between lookups.
    void write(const std::vector<File>& files) {
        for (const File& f : files) {
            const std::filesystem::path p = m_dir / f.path;
            std::filesystem::create_directories(p.parent_path());
            dw::test::write_file(p, f.text);
        }
    }
    // The default value of a key, or "(none)" when the lookup fails.
    static std::string lookup(const char* key) {
        // RegQueryValueA takes the buffer's size in and writes the value's size back, hence a
        // fresh variable for each call. A key that exists without a value gives an empty string,
        // which the tests tell apart from "(none)".
        char buffer[260];
        LONG size = sizeof buffer;
        if (RegQueryValueA(HKEY_CLASSES_ROOT, key, buffer, &size) != ERROR_SUCCESS)
            return "(none)";
        return buffer;
    }
};

// The extra text follows the Exec line within the same group, so each line in it has to bring its
// own newline.
std::string app(const char* exec, const char* more = "") {
    return std::string("[Desktop Entry]\nType=Application\nName=Quill\nExec=") + exec + "\n" + more;
}

} // namespace

TEST_F(ClassesRoot, TheDefaultBrowserAnswersTheHtmLookupsAndItsCommand) {
    const std::string entry = app("quill-browser --new-tab %u");
    write({{"config/mimeapps.list",
            "[Default Applications]\ntext/html=quill.desktop;\nimage/png=other.desktop\n"},
           {"data/applications/quill.desktop", entry.c_str()}});
    // A FIFO where the desktop's own list would be is passed over, not
    // waited on (a reader that waits ends the test program in a minute).
    ASSERT_EQ(::mkfifo((m_dir / "config/plume-mimeapps.list").c_str(), 0600), 0);
    ::alarm(60);
    EXPECT_EQ(lookup(".htm"), "quill.desktop");
    ::alarm(0);
    // This and the next two checks draw the line between key names and IDs: ".HTML" matches in any
    // case, while "Quill.desktop" does not find quill.desktop.
    EXPECT_EQ(lookup(".HTML"), "quill.desktop") << "key names know no case";
    EXPECT_EQ(lookup("quill.desktop\\shell\\open\\command"), "quill-browser --new-tab %1");
    EXPECT_EQ(lookup("Quill.desktop\\Shell\\Open\\Command"), "(none)")
        << "the ID is a file name, which has a case";
    // The keys on the way exist, without values of their own.
    for (const char* key :
         {"quill.desktop", "quill.desktop\\shell", "quill.desktop\\shell\\open"}) {
        // Opening the key proves that it exists. The lookup after it then has to succeed with an
        // empty value instead of failing.
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_QUERY_VALUE, &k), ERROR_SUCCESS)
            << key;
        RegCloseKey(k);
        EXPECT_EQ(lookup(key), "") << key;
    }
    // The list above does name a default for image/png, yet .png finds nothing. The other names
    // try an unknown verb, a level below the command, an entry that is not installed and a class
    // without a key.
    for (const char* key : {".png", ".txt", "quill.desktop\\shell\\print\\command",
                            "quill.desktop\\shell\\open\\command\\more", "missing.desktop",
                            "htmlfile\\shell\\open\\command"})
        EXPECT_EQ(lookup(key), "(none)") << key;

    // The hive file's own answer comes first.
    write({{"config/dyewell/registry/HKEY_CLASSES_ROOT.reg",
            "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.htm]\n@=\"htmlfile\"\n"}});
    // The hive file overrides key by key: it holds .htm alone, so .html is still answered from the
    // associations.
    EXPECT_EQ(lookup(".htm"), "htmlfile");
    EXPECT_EQ(lookup(".html"), "quill.desktop");
}

TEST_F(ClassesRoot, TheExecLineBecomesACommandLineWithItsPlaceholder) {
    // The Exec value is unescaped twice and then quoted anew. In the "say" case the file holds two
    // backslashes before a quote; the string escapes leave one backslash and the quote, the Exec
    // quoting leaves the bare quote, and the Win32 line writes it as backslash and quote again.
    // The doubled backslash before $HOME ends as a plain $HOME, and %% as one percent sign. An
    // open quote, an empty line or a line of dropped codes alone leaves no command at all.
    struct Case {
        const char* exec;
        const char* command;
    } cases[] = {
        {"quill %U", "quill %1"},
        {"\"/opt/Quill Browser/quill\" --private %f", "\"/opt/Quill Browser/quill\" --private %1"},
        {"quill --url=%u --then-more", "quill --url=%1 --then-more"},
        {"quill %i %c %k --x%d %U", "quill --x %1"}, // the other codes are dropped
        {"quill", "quill"},                          // no placeholder: the target goes last
        {"run \"say \\\\\"hi\\\\\" \\\\$HOME\" 100%%", "run \"say \\\"hi\\\" $HOME\" 100%"},
        {"quill\\s--flag\\t%u", "quill --flag %1"}, // the string escapes
        {"sh -c 'quill \"$1\"' x %u", "sh -c \"quill \\\"$1\\\"\" x %1"},
        {"\"", "(none)"}, // a quote left open
        {"", "(none)"},
        {"%i", "(none)"},
    };
    // All cases rewrite the same two files within one test, so each lookup has to see the new text
    // and not an answer kept from the case before.
    for (const Case& c : cases) {
        const std::string entry = app(c.exec);
        write({{"config/mimeapps.list", "[Default Applications]\ntext/html=quill.desktop\n"},
               {"data/applications/quill.desktop", entry.c_str()}});
        EXPECT_EQ(lookup("quill.desktop\\shell\\open\\command"), c.command) << c.exec;
    }
}

TEST_F(ClassesRoot, TheDefaultFollowsTheOrderOfTheAssociationFiles) {
    // These strings are declared ahead of the table because its File entries keep pointers into
    // them.
    const std::string a = app("a %u"), b = app("b %u"), c = app("c %u");
    // Placed in the user's data directory as a.desktop, this comes before the installed a.desktop
    // in share2. The ID then counts as absent and the search moves on to b.desktop, without
    // falling back to the system's entry.
    const std::string hidden = app("h %u", "Hidden=true\n");
    const std::string link = "[Desktop Entry]\nType=Link\nURL=https://quillmoor.example/\n";
    const std::string missing_try = app("t %u", "TryExec=no-such-program\n");
    const std::string present_try = app("t %u", "TryExec=tool\n");
    // Each case lists the files it adds to the three installed applications, and the ID that .htm
    // must give. In the case about leaving the folder, a dash read as a slash turns "..-a.desktop"
    // into "../a.desktop", which from share1/applications is share1/a.desktop. That file is really
    // there, so "(none)" shows that both spellings were refused and not merely missing.
    struct Case {
        // Printed when the case fails, as the table has no other label.
        const char* why;
        std::vector<File> files;
        const char* expected;
    } cases[] = {
        {"the user's list before the system's",
         {{"etc/mimeapps.list", "[Default Applications]\ntext/html=b.desktop\n"},
          {"config/mimeapps.list", "[Default Applications]\ntext/html=a.desktop\n"}},
         "a.desktop"},
        {"the desktop's own list before the common one",
         {{"config/mimeapps.list", "[Default Applications]\ntext/html=a.desktop\n"},
          {"config/other-mimeapps.list", "[Default Applications]\ntext/html=c.desktop\n"},
          {"config/plume-mimeapps.list", "[Default Applications]\ntext/html=b.desktop\n"}},
         "b.desktop"},
        {"an application that is not installed is passed over",
         {{"config/mimeapps.list", "[Default Applications]\ntext/html=gone.desktop;b.desktop\n"}},
         "b.desktop"},
        {"the data directories' lists come last, in their order",
         {{"share2/applications/mimeapps.list", "[Default Applications]\ntext/html=c.desktop\n"},
          {"share1/applications/mimeapps.list", "[Default Applications]\ntext/html=b.desktop\n"}},
         "b.desktop"},
        {"any default before any added association",
         {{"config/mimeapps.list", "[Added Associations]\ntext/html=a.desktop\n"},
          {"etc/mimeapps.list", "[Default Applications]\ntext/html=c.desktop\n"}},
         "c.desktop"},
        {"without a default, the first association",
         {{"config/mimeapps.list",
           "[Added Associations]\ntext/html=gone.desktop;b.desktop;a.desktop\n"}},
         "b.desktop"},
        {"a removed association is gone from less important files",
         {{"config/mimeapps.list", "[Removed Associations]\ntext/html=a.desktop\n"},
          {"etc/mimeapps.list", "[Added Associations]\ntext/html=a.desktop;c.desktop\n"}},
         "c.desktop"},
        {"the desktop files' own associations last, less the removed ones",
         {{"share1/applications/mimeinfo.cache", "[MIME Cache]\ntext/html=a.desktop;b.desktop;\n"},
          {"share1/applications/mimeapps.list", "[Removed Associations]\ntext/html=a.desktop\n"}},
         "b.desktop"},
        {"a hidden entry hides the system's entry of that ID",
         {{"config/mimeapps.list", "[Default Applications]\ntext/html=a.desktop;b.desktop\n"},
          {"data/applications/a.desktop", hidden.c_str()}},
         "b.desktop"},
        {"a link is no application",
         {{"config/mimeapps.list", "[Default Applications]\ntext/html=link.desktop;c.desktop\n"},
          {"share2/applications/link.desktop", link.c_str()}},
         "c.desktop"},
        {"a TryExec program that is missing",
         {{"config/mimeapps.list", "[Default Applications]\ntext/html=t.desktop;c.desktop\n"},
          {"share2/applications/t.desktop", missing_try.c_str()}},
         "c.desktop"},
        {"a TryExec program on the path",
         {{"config/mimeapps.list", "[Default Applications]\ntext/html=t.desktop;c.desktop\n"},
          {"share2/applications/t.desktop", present_try.c_str()}},
         "t.desktop"},
        {"an ID with a dash may name a subfolder",
         {{"config/mimeapps.list", "[Default Applications]\ntext/html=vendor-b.desktop\n"},
          {"share2/applications/vendor/b.desktop", b.c_str()}},
         "vendor-b.desktop"},
        {"an ID cannot leave the applications folder",
         {{"config/mimeapps.list", "[Default Applications]\ntext/html=..-a.desktop;../a.desktop\n"},
          {"share1/a.desktop", a.c_str()}},
         "(none)"},
        {"nothing for web pages",
         {{"config/mimeapps.list", "[Default Applications]\ntext/plain=a.desktop\n"}},
         "(none)"},
    };
    for (const Case& k : cases) {
        // A directory of its own for each case keeps one case's lists from answering the next. It
        // is declared before the variables that point into it, so it is destroyed after them.
        TempDir dir;
        // These four replace the fixture's values for one round of the loop. XDG_CURRENT_DESKTOP
        // is not set again, so the desktop names of the fixture still hold.
        ScopedEnv config("XDG_CONFIG_HOME", dir / "config");
        ScopedEnv config_dirs("XDG_CONFIG_DIRS", dir / "etc");
        ScopedEnv data("XDG_DATA_HOME", dir / "data");
        ScopedEnv data_dirs("XDG_DATA_DIRS", dir / "share1:" + dir / "share2");
        // A copy, because the case is const and the common files are added to it.
        std::vector<File> files = k.files;
        // a, b and c are installed in the system's last data directory.
        files.push_back({"share2/applications/a.desktop", a.c_str()});
        files.push_back({"share2/applications/b.desktop", b.c_str()});
        files.push_back({"share2/applications/c.desktop", c.c_str()});
        // The program that the TryExec=tool case looks for. It is made executable below, while
        // no-such-program is never created.
        files.push_back({"bin/tool", "#!/bin/sh\n"});
        // The same steps as write(), but below this case's directory instead of m_dir.
        for (const File& f : files) {
            const std::filesystem::path p = dir / f.path;
            std::filesystem::create_directories(p.parent_path());
            dw::test::write_file(p, f.text);
        }
        ::chmod((dir / "bin/tool").c_str(), 0755);
        // The path holds the case's bin folder alone, so programs installed on the machine cannot
        // change the TryExec results.
        ScopedEnv path("PATH", dir / "bin");
        EXPECT_EQ(lookup(".htm"), k.expected) << k.why;
    }
}
