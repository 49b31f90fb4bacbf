// Building, changing and reading menus; loading them from a module's templates.
#include "harness.h"

#include "win32/menus.h"
#include "win32/resources.h"

#include <gtest/gtest.h>

#include <string>

using namespace dw::test;

namespace {

// An item without text, such as a separator, and a missing item both come back as an empty string,
// because the count decides and not the buffer.
std::string text_of(HMENU m, UINT item, UINT flags = MF_BYPOSITION) {
    char buf[64] = "unchanged";
    const int n = GetMenuStringA(m, item, buf, sizeof buf, flags);
    return n ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

} // namespace

TEST(MenuItems, AppendInsertRemoveAndRead) {
    HMENU m = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(m, MF_STRING, 10, "&First"));
    ASSERT_TRUE(AppendMenuA(m, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(sub, MF_STRING | MF_CHECKED, 20, "Inner"));
    ASSERT_TRUE(AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More"));
    ASSERT_TRUE(InsertMenuA(m, 0, MF_BYPOSITION | MF_STRING, 5, "Zero"));
    // By command, the new item goes in front of the one whose id is 10, wherever that stands.
    ASSERT_TRUE(InsertMenuA(m, 10, MF_BYCOMMAND | MF_STRING, 7, "Before first"));
    ASSERT_TRUE(
        InsertMenuA(m, 20, MF_BYCOMMAND | MF_STRING, 19, "Inner head"));    // lands in the submenu
    ASSERT_TRUE(InsertMenuA(m, 99, MF_BYPOSITION | MF_STRING, 30, "Last")); // past the end appends

    // The menu now holds Zero, Before first, &First, the separator, &More and Last; the submenu
    // holds Inner head and Inner.
    EXPECT_EQ(GetMenuItemCount(m), 6);
    EXPECT_EQ(GetMenuItemCount(sub), 2);
    const UINT ids[] = {5, 7, 10, 0, static_cast<UINT>(-1), 30}; // separator 0, popup -1
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetMenuItemID(m, i), ids[i]) << i;
    EXPECT_EQ(GetSubMenu(m, 4), sub);
    EXPECT_EQ(GetSubMenu(m, 2), nullptr);
    EXPECT_EQ(text_of(m, 1), "Before first");
    // Id 19 is in the submenu, yet the search by command starts at the parent and finds it.
    EXPECT_EQ(text_of(m, 19, MF_BYCOMMAND), "Inner head");
    EXPECT_EQ(GetMenuStringA(m, 2, nullptr, 0, MF_BYPOSITION), 6); // length of "&First"
    char small[4];
    // The size counts the terminating null, so four bytes take three characters.
    EXPECT_EQ(GetMenuStringA(m, 2, small, sizeof small, MF_BYPOSITION), 3);
    EXPECT_STREQ(small, "&Fi");

    // Previous states come back; a missing item gives -1.
    EXPECT_EQ(EnableMenuItem(m, 10, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    // Each call returns the state from before it: the line above greyed the item, so this one
    // reports grey while enabling it.
    EXPECT_EQ(EnableMenuItem(m, 10, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(m, 12345, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(m, 20, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    // The menu has six items, so position 9 does not exist.
    EXPECT_EQ(CheckMenuItem(m, 9, MF_BYPOSITION | MF_CHECKED), static_cast<DWORD>(-1));

    // RemoveMenu keeps the submenu; DeleteMenu destroys it.
    ASSERT_TRUE(RemoveMenu(m, 4, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub));
    // After the removal five items are left, so the submenu is now at position 5, the one deleted
    // next.
    ASSERT_TRUE(AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More"));
    ASSERT_TRUE(DeleteMenu(m, 5, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(DeleteMenu(m, 12345, MF_BYCOMMAND));
    EXPECT_TRUE(DestroyMenu(m));
}

TEST(MenuItems, DestroyIsRecursiveAndStaleHandlesFail) {
    HMENU m = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    HMENU subsub = CreatePopupMenu();
    // Built from the inside out, three levels deep, so that destroying the top one has to reach
    // past its direct child.
    AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(subsub), "deeper");
    AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub");
    ASSERT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(m));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(IsMenu(subsub));

    // A freed slot is reused by the next menu, but the old handle stays dead.
    HMENU again = CreatePopupMenu();
    EXPECT_NE(again, m);
    EXPECT_FALSE(DestroyMenu(m));
    EXPECT_EQ(GetMenuItemCount(m), -1);
    EXPECT_FALSE(AppendMenuA(m, MF_STRING, 1, "x"));
    EXPECT_FALSE(AppendMenuA(again, MF_POPUP, reinterpret_cast<UINT_PTR>(m), "stale submenu"));
    // The refused append has left no half-made item behind.
    EXPECT_EQ(GetMenuItemCount(again), 0);
    // Not a menu at all: a window handle or a made-up value.
    EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(0x1234)));
    EXPECT_FALSE(IsMenu(nullptr));
    DestroyMenu(again);
}

TEST(MenuItems, LoadMenuBuildsTheTemplate) {
    // Each entry gives text, id, flags, its children and their number. The 3 in kTop has to match
    // the entries here.
    static const dw::res::MenuItem kInner[] = {
        {"Top &Left", 32771, 0, nullptr, 0},
        {"", 0, 0, nullptr, 0}, // MENUITEM SEPARATOR
        {"&Gone", 32772, MF_GRAYED, nullptr, 0},
    };
    static const dw::res::MenuItem kTop[] = {{"Popup", 0, MF_POPUP, kInner, 3}};
    static const dw::res::MenuTemplate kMenus[] = {{{133, nullptr}, kTop, 1}};
    static const dw::res::Module kModule = {nullptr, 0, kMenus, 1, nullptr, 0, nullptr, 0};
    // An instance of the test's own, so that id 133 is looked up among these templates.
    HINSTANCE inst = dw::res::allocate_instance();
    dw::res::register_module(inst, &kModule);

    HMENU m = LoadMenuA(inst, MAKEINTRESOURCEA(133));
    ASSERT_NE(m, nullptr);
    HMENU popup = GetSubMenu(m, 0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(GetMenuItemCount(popup), 3);
    EXPECT_EQ(GetMenuItemID(popup, 0), 32771u);
    EXPECT_EQ(text_of(popup, 0), "Top &Left");
    EXPECT_EQ(text_of(popup, 1), "");
    // The state returned shows that the template's grey flag reached the menu.
    EXPECT_EQ(EnableMenuItem(popup, 32772, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_TRUE(DestroyMenu(m));
    // The popup was made by LoadMenuA along with its parent and goes with it.
    EXPECT_FALSE(IsMenu(popup));

    EXPECT_EQ(LoadMenuA(inst, MAKEINTRESOURCEA(999)), nullptr);
    dw::res::register_module(inst, nullptr);
}
