// What the desktop learns of the top-level windows beyond their pixels: the
// kind of each (which decides how the desktop shows it), its owner, and its
// icon.
#include "harness.h"

#include "win32/controls.h"
#include "win32/internal/session.h"
#include "win32/internal/testing.h"
#include "win32/menus.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace dw::test;
using dw::display::SurfaceKind;

namespace {

// Creates windows of different classes, styles and owners, then asks the harness's display what it
// was told about their surfaces. surface_of() links the two sides: it turns a window handle into
// the surface whose kind, owner and icons the display reports. The menu test differs in that its
// window exists only while TrackPopupMenu runs, so it has to be looked up by class from inside a
// script.
constexpr DWORD kCaption = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

// Gives the first visible match, or null when there is none. The comparison is exact, including
// case, and a class name longer than 31 characters would be cut and not match.
HWND visible_of_class(const char* name) {
    for (HWND w : dw::user::local_top_level_windows()) {
        char cls[32] = "";
        GetClassNameA(w, cls, sizeof cls);
        if (std::strcmp(cls, name) == 0 && IsWindowVisible(w))
            return w;
    }
    return nullptr;
}

} // namespace

TEST(Desktop, EachWindowIsOfTheKindItsClassAndStylesMake) {
    Harness h;
    HWND main = create_test_window("main", kCaption | WS_VISIBLE, {0, 0, 300, 200});
    struct Case {
        const char* what;
        const char* cls; // nullptr: the tests' own class
        DWORD style;
        bool owned;
        SurfaceKind kind;
    };
    // The captioned style appears twice, with and without an owner, to show that ownership alone
    // turns Normal into Dialog.
    const Case cases[] = {
        {"a window of its own", nullptr, kCaption, false, SurfaceKind::Normal},
        {"an owned window with a caption", nullptr, kCaption, true, SurfaceKind::Dialog},
        {"an owned dialog", "#32770", WS_POPUP | kCaption, true, SurfaceKind::Dialog},
        {"a pop-up without a caption", nullptr, WS_POPUP | WS_BORDER, true, SurfaceKind::Popup},
        {"a tooltip", TOOLTIPS_CLASSA, WS_POPUP | TTS_ALWAYSTIP, true, SurfaceKind::Tooltip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND w = c.cls ? CreateWindowExA(0, c.cls, "", c.style, 10, 10, 100, 50,
                                         c.owned ? main : nullptr, nullptr, nullptr, nullptr)
                       : create_test_window(c.what, c.style, {10, 10, 110, 60},
                                            c.owned ? main : nullptr);
        ASSERT_NE(w, nullptr);
        const auto surface = dw::user::surface_of(w);
        EXPECT_EQ(h.display().surface_kind(surface), c.kind);
        EXPECT_EQ(h.display().surface_owner(surface),
                  c.owned ? dw::user::surface_of(main) : dw::display::kNoSurface);
        DestroyWindow(w);
    }
}

TEST(Desktop, APopupMenuIsAMenu) {
    Harness h;
    HWND owner = create_test_window("owner", kCaption | WS_VISIBLE, {100, 100, 500, 400});
    h.pump();
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&Open");
    // Starts as a kind the test does not expect, so a script that fails to run cannot pass.
    SurfaceKind kind = SurfaceKind::Normal;
    // TrackPopupMenu keeps control until the menu closes, so the check is queued beforehand and
    // runs inside its loop. The Escape is what ends that loop and lets the call return.
    h.script({[&] {
        kind = h.display().surface_kind(dw::user::surface_of(visible_of_class("#32768")));
        h.key(VK_ESCAPE);
    }});
    TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr);
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(kind, SurfaceKind::Menu);
    DestroyMenu(menu);
}

TEST(Desktop, AClassIconShowsUntilTheWindowSetsItsOwn) {
    Harness h;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.lpszClassName = "DesktopIconTest";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND w = CreateWindowExA(0, "DesktopIconTest", "", kCaption, 0, 0, 200, 100, nullptr, nullptr,
                             nullptr, nullptr);
    const auto& icons = h.display().surface_icons(dw::user::surface_of(w));
    ASSERT_EQ(icons.size(), 3u);
    // Copied before WM_SETICON, because icons is a reference and shows the new picture afterwards.
    const auto from_class = icons[1].argb;
    HICON own = LoadIconA(nullptr, IDI_WARNING);
    SendMessageA(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(own));
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_NE(icons[1].argb, from_class);
    EXPECT_EQ(icons[2].width, 48);
    DestroyWindow(w);
    // A class can be unregistered only once its windows are gone, hence after DestroyWindow. This
    // frees the name for another run in the same process.
    UnregisterClassA("DesktopIconTest", nullptr);
}
