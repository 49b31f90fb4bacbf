// The settings store through the main window: what the first close writes,
// a whole round trip, Escape, the rules for stored values that do not fit,
// stored positions no screen shows, a damaged hive, and a writer killed at
// any moment.
#include "settings_fixture.h"

#include "win32/internal/session.h"

#include <signal.h>

#include <chrono>
#include <functional>
#include <random>

using namespace dw::test;

namespace {

LOGFONTA font_of(CFont* font) {
    LOGFONTA lf{};
    if (font)
        font->GetLogFont(&lf);
    return lf;
}

} // namespace

TEST_F(SettingsWindow, AFirstStartReadsNothingAndItsCloseWritesEveryValue) {
    EXPECT_FALSE(file_exists(hive())) << "opening creates nothing";
    EXPECT_EQ(top_left().x, centred().x);
    EXPECT_EQ(top_left().y, centred().y);
    const LOGFONTA dialog_font = font_of(dlg->GetFont());
    close_box();
    const POINT at = top_left();
    // The shape size the first paint derived from the sample's 256 x 77
    // client area, not -1.
    const StoredValues expected = {
        {"nTop", dword(at.y)},
        {"nLeft", dword(at.x)},
        {"bForeground", dword(0)},
        {"bMagnify", dword(0)},
        {"bHexadecimal", dword(0)},
        {"bWebSafe", dword(0)},
        {"bTextType", dword(0)},
        {"szDecFormat", sz("%r, %g, %b")},
        {"szHexFormat", sz("%02R%02G%02B")},
        {"szSampleText", sz("AaBbYyZz")},
        {"nPixels", dword(9)},
        {"nSize", dword(100)},
        {"bOnTop", dword(0)},
        {"Font", binary(&dialog_font, 60)},
        {"bText", dword(1)},
        {"nGraphic", dword(0)},
        {"nWidth", dword(216)},
        {"nHeight", dword(57)},
    };
    EXPECT_EQ(on_disk(), expected);
    // A file a person can read.
    const std::string text = hive_text();
    EXPECT_EQ(text.rfind("REGEDIT4\n", 0), 0u);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Quillmoor\\Dyewell\\Settings]"),
              std::string::npos);
    EXPECT_NE(text.find("\"szDecFormat\"=\"%r, %g, %b\""), std::string::npos);
    EXPECT_NE(text.find("\"nWidth\"=dword:000000d8"), std::string::npos);
}

TEST_F(SettingsWindow, EveryValueComesBackAndTheWindowReopensWhereItWasOnTop) {
    h.display().set_work_area({0, 40, 1920, 1080});
    click(IDC_BACKGROUND);
    click(IDC_HEXADECIMAL);
    click(IDC_WEBSAFE);
    click(IDC_MAGNIFY);
    // What the options dialog sets.
    dlg->m_bTextType = TRUE;
    dlg->m_strSampleText = "Quillmoor";
    dlg->m_nPixels = 15;
    dlg->m_nSize = 180;
    dlg->m_strDecFormat = "rgb(%r, %g, %b)";
    dlg->m_strHexFormat = "#%02R%02G%02B";
    dlg->m_sample.m_bText = FALSE;
    dlg->m_sample.m_nGraphic = 2;
    dlg->m_sample.m_nWidth = 120;
    dlg->m_sample.m_nHeight = 33;
    const LOGFONTA serif = logfont("Liberation Serif", -19, FW_BOLD);
    CFont font;
    font.CreateFontIndirect(&serif);
    dlg->m_sample.SetSampleFont(&font, TRUE);
    dlg->m_bOnTop = TRUE;
    ::SetWindowPos(wnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SendMessageA(wnd(), WM_COMMAND, ID_TOP_LEFT, 0);
    h.pump();
    const POINT at = top_left();
    ASSERT_EQ(at.y, 39);
    close_box();

    open();
    EXPECT_EQ(top_left().x, at.x);
    EXPECT_EQ(top_left().y, at.y);
    EXPECT_TRUE(topmost());
    RECT r = h.window_rect(wnd());
    const auto surface = h.display().surface_at({(r.left + r.right) / 2, r.top + 10});
    EXPECT_TRUE(h.display().surface_topmost(surface)) << "on top on the screen too";
    EXPECT_FALSE(checked(IDC_FOREGROUND));
    EXPECT_TRUE(checked(IDC_BACKGROUND));
    for (int id : {IDC_HEXADECIMAL, IDC_WEBSAFE, IDC_MAGNIFY})
        EXPECT_TRUE(checked(id)) << id;
    EXPECT_FALSE(checked(IDC_PICK)) << "the pick toggle is not stored";
    // The background (the window colour) in hexadecimal, on the web-safe grid.
    EXPECT_EQ(fields(), "FF FF FF");
    EXPECT_EQ(sliders(), "5 5 5");
    EXPECT_EQ(dlg->m_bTextType, TRUE);
    EXPECT_STREQ(dlg->m_strSampleText, "Quillmoor");
    EXPECT_EQ(dlg->m_nPixels, 15);
    EXPECT_EQ(dlg->m_nSize, 180);
    EXPECT_STREQ(dlg->m_strDecFormat, "rgb(%r, %g, %b)");
    EXPECT_STREQ(dlg->m_strHexFormat, "#%02R%02G%02B");
    EXPECT_EQ(dlg->m_sample.m_bText, FALSE);
    EXPECT_EQ(dlg->m_sample.m_nGraphic, 2);
    EXPECT_EQ(dlg->m_sample.m_nWidth, 120);
    EXPECT_EQ(dlg->m_sample.m_nHeight, 33);
    const LOGFONTA back = font_of(dlg->m_sample.GetSampleFont());
    EXPECT_EQ(std::memcmp(&back, &serif, sizeof back), 0);
    // The sample shows the stored ellipse: its centre in the foreground
    // colour, the corner in the background colour.
    EXPECT_EQ(sample_pixel(128, 38), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(sample_pixel(2, 2), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(sample_pixel(128 - 58, 38 - 15), GetSysColor(COLOR_WINDOW)) << "outside the ellipse";
}

TEST_F(SettingsWindow, EscapeWritesNothingAndAltF4Writes) {
    h.key(VK_ESCAPE, 0x1B);
    EXPECT_FALSE(file_exists(hive())) << "a first run ended by Escape leaves no store";

    open();
    close_box();
    const std::string before = hive_text();
    open();
    click(IDC_HEXADECIMAL);
    ::SendMessageA(wnd(), WM_COMMAND, ID_BOTTOM_RIGHT, 0);
    h.key(VK_ESCAPE, 0x1B);
    EXPECT_FALSE(::IsWindowVisible(wnd()));
    EXPECT_EQ(hive_text(), before) << "byte for byte";

    open();
    click(IDC_HEXADECIMAL);
    h.key(VK_F4, 0, dw::display::kModAlt);
    EXPECT_FALSE(::IsWindowVisible(wnd()));
    EXPECT_EQ(on_disk().at("bHexadecimal"), dword(1));
}

TEST_F(SettingsWindow, StoredValuesAreTakenOnlyWhenTheyFit) {
    const std::string chars259(259, 'q'), chars260(260, 'q');
    const LOGFONTA mono = logfont("Liberation Mono", -15);
    const std::vector<uint8_t> eight(8, 0x11);
    struct Case {
        const char* what;
        StoredValues stored;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a position without bOnTop is not applied",
         {{"nLeft", dword(100)}, {"nTop", dword(200)}},
         [&] {
             EXPECT_EQ(top_left().x, centred().x);
             EXPECT_EQ(top_left().y, centred().y);
             EXPECT_FALSE(topmost());
         }},
        {"bOnTop 0 places the window, not on top",
         {{"nLeft", dword(100)}, {"nTop", dword(200)}, {"bOnTop", dword(0)}},
         [&] {
             EXPECT_EQ(top_left().x, 100);
             EXPECT_EQ(top_left().y, 200);
             EXPECT_FALSE(topmost());
         }},
        {"bForeground 1 is Background",
         {{"bForeground", dword(1)}},
         [&] {
             EXPECT_TRUE(checked(IDC_BACKGROUND));
             EXPECT_FALSE(checked(IDC_FOREGROUND));
             EXPECT_EQ(fields(), "255 255 255");
         }},
        {"bForeground 7 leaves both clear, edits the background and is written back as -1",
         {{"bForeground", dword(7)}},
         [&] {
             EXPECT_FALSE(checked(IDC_BACKGROUND));
             EXPECT_FALSE(checked(IDC_FOREGROUND));
             EXPECT_EQ(fields(), "255 255 255");
             close_box();
             EXPECT_EQ(on_disk().at("bForeground"), dword(0xFFFFFFFF));
         }},
        {"259 characters are read whole",
         {{"szSampleText", sz(chars259)}},
         [&] { EXPECT_EQ(std::string(dlg->m_strSampleText), chars259); }},
        {"260 characters are not read",
         {{"szSampleText", sz(chars260)}, {"szDecFormat", sz(chars260)}},
         [&] {
             EXPECT_STREQ(dlg->m_strSampleText, "AaBbYyZz");
             EXPECT_STREQ(dlg->m_strDecFormat, "%r, %g, %b");
         }},
        {"a font of 60 bytes is taken",
         {{"Font", binary(&mono, 60)}},
         [&] { EXPECT_EQ(sample_face(), "Liberation Mono"); }},
        {"a font of 59 bytes is not",
         {{"Font", binary(&mono, 59)}},
         [&] { EXPECT_EQ(sample_face(), "MS Sans Serif"); }},
        {"nor one of 61",
         {{"Font",
           [&] {
               Value v = binary(&mono, 60);
               v.data.push_back(0);
               return v;
           }()}},
         [&] { EXPECT_EQ(sample_face(), "MS Sans Serif"); }},
        {"a number of eight bytes is not read, the next one is",
         {{"nPixels", binary(eight.data(), eight.size())}, {"nSize", dword(50)}},
         [&] {
             EXPECT_EQ(dlg->m_nPixels, 9);
             EXPECT_EQ(dlg->m_nSize, 50);
         }},
        {"a negative shape size is derived at the first paint and written back in pixels",
         {{"bText", dword(0)}, {"nWidth", dword(-1)}, {"nHeight", dword(-5)}},
         [&] {
             close_box();
             EXPECT_EQ(on_disk().at("nWidth"), dword(216));
             EXPECT_EQ(on_disk().at("nHeight"), dword(57));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        close();
        ::unlink(hive().c_str());
        store(c.stored);
        open();
        c.check();
    }
}

// Every place a corner move can give is applied as it was stored, partly
// off the screen or not; a place whose caption no screen shows any more
// opens centred, still on top.
TEST_F(SettingsWindow, APlaceNoScreenShowsOpensCentred) {
    h.display().set_work_area({0, 40, 1920, 1080});
    const RECT r = h.window_rect(wnd());
    const int w = r.right - r.left, ht = r.bottom - r.top;
    struct Case {
        int left, top;
        bool applied;
    } const cases[] = {
        {0, 39, true},                   // Top Left under a bar at the top
        {0, -2, true},                   // Top Left with the work area at the screen's top
        {1920 - w, 0, true},             // Top Right
        {1920 - w, 1080 - ht, true},     // Bottom Right
        {-150, 500, true},               // partly off the left edge
        {1900, 1075, true},              // the caption's corner still on the screen
        {1920, 300, false},              // just right of the screen
        {2500, 300, false},              // a monitor that is gone
        {300, -30, false},               // the caption above the screen
        {300, 1080, false},              // below it
        {-32000, -32000, false},         // where another system parks minimised windows
        {0x7FFFFFFF, 0x7FFFFFFF, false}, // from no screen at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top));
        close();
        store({{"nLeft", dword(c.left)}, {"nTop", dword(c.top)}, {"bOnTop", dword(1)}});
        open();
        const POINT want = c.applied ? POINT{c.left, c.top} : centred();
        EXPECT_EQ(top_left().x, want.x);
        EXPECT_EQ(top_left().y, want.y);
        EXPECT_TRUE(topmost());
    }
}

// The file on disk did not parse: what can be read is read, the rest keeps
// its default, nobody is told, and the next close keeps the original beside
// the new file.
TEST_F(SettingsWindow, ADamagedHiveOpensWithWhatItCanReadAndIsKept) {
    close();
    const std::string damaged =
        "REGEDIT4\n\n"
        "[HKEY_CURRENT_USER\\Software\\Quillmoor\\Dyewell\\Settings]\n"
        "\"nPixels\"=dword:0000000f\n"
        "\"bHexadecimal\"=dword:0000zz01\n"
        "\x01\x02\xff junk \x7f\x45LF\n"
        "\"szDecFormat\"=\"R=%r\n"
        "\"bWebSafe\"=dword:00000001\n"
        "\"Font\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\\\n"
        "  ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\\\n"
        "  ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab\n"
        "[HKEY_CURRENT_USER\\Software\\Quillm";
    ::mkdir((config_dir / "config").c_str(), 0700);
    ::mkdir((config_dir / "config/dyewell").c_str(), 0700);
    ::mkdir((config_dir / "config/dyewell/registry").c_str(), 0700);
    write_file(hive(), damaged);
    open();
    EXPECT_EQ(dlg->m_nPixels, 15);
    EXPECT_TRUE(checked(IDC_WEBSAFE));
    EXPECT_FALSE(checked(IDC_HEXADECIMAL));
    EXPECT_STREQ(dlg->m_strDecFormat, "%r, %g, %b");
    // A font of any bytes at all paints (of whatever face they name).
    EXPECT_EQ(dw::user::local_top_level_windows().size(), 1u) << "no message";
    close_box();
    EXPECT_EQ(read_file(hive() + ".damaged-1"), damaged);
    const StoredValues now = on_disk();
    EXPECT_EQ(now.size(), 18u);
    EXPECT_EQ(now.at("nPixels"), dword(15));

    // Nothing but junk: every default, centred.
    close();
    std::string junk;
    std::mt19937 random(7);
    for (int i = 0; i < 4000; ++i)
        junk += static_cast<char>(random());
    write_file(hive(), junk);
    open();
    EXPECT_EQ(top_left().x, centred().x);
    EXPECT_EQ(top_left().y, centred().y);
    EXPECT_EQ(dlg->m_nPixels, 9);
    EXPECT_TRUE(checked(IDC_FOREGROUND));
}

// A close killed at any moment of its write leaves the store as the last
// close left it or as this one makes it, never a mixture and never a broken
// file.
TEST_F(SettingsWindow, ACloseKilledAtAnyMomentLeavesTheOldOrTheNewSettingsWhole) {
    close_box();
    const std::string old_text = hive_text();
    const StoredValues old_values = on_disk();

    // The close to be killed: every value changed.
    auto change_and_close = [&] {
        open();
        click(IDC_BACKGROUND);
        click(IDC_HEXADECIMAL);
        dlg->m_strSampleText = "Quillmoor";
        dlg->m_nPixels = 21;
        dlg->m_bOnTop = TRUE;
        ::SendMessageA(wnd(), WM_COMMAND, ID_BOTTOM_RIGHT, 0);
        ::SendMessageA(wnd(), WM_CLOSE, 0, 0);
    };
    // Runs the close in a child, which says when it starts; spin counts the
    // parent's busy loop until the child is gone, or kills it after that many.
    auto run_child = [&](long kill_after, long* spun) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t child = fork_child([&] {
            ::close(ready[0]);
            change_and_close();
            return 0;
        });
        ::close(ready[1]);
        // The child writes nothing to the pipe: its end closes when it exits
        // or dies; the open() in change_and_close is quick next to the close.
        long n = 0;
        for (; kill_after < 0 || n < kill_after; ++n) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                ::close(ready[0]);
                if (spun)
                    *spun = n;
                return status;
            }
        }
        ::kill(child, SIGKILL);
        ::close(ready[0]);
        return wait_child(child);
    };

    long full = 0;
    ASSERT_EQ(run_child(-1, &full), 0);
    const StoredValues new_values = on_disk();
    ASSERT_NE(new_values, old_values);

    std::random_device seed_source;
    const unsigned seed = seed_source();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, full + full / 4);
    int old_seen = 0, new_seen = 0;
    for (int i = 0; i < 60; ++i) {
        write_file(hive(), old_text);
        run_child(moment(random), nullptr);
        const StoredValues now = on_disk();
        old_seen += now == old_values;
        new_seen += now == new_values;
        ASSERT_TRUE(now == old_values || now == new_values) << "after kill " << i;
    }
    RecordProperty("old", old_seen);
    RecordProperty("new", new_seen);
}
