// What data/test.rc compiles to: each syntax feature of the script read the
// way the Windows resource compiler reads it.
#include "win32/windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace dw::res::modules {
extern const Module test_resources;
}

namespace {

using dw::res::DialogItem;
using dw::res::DialogTemplate;
using dw::res::MenuItem;

class RcSyntax : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_instance = dw::res::allocate_instance();
        dw::res::register_module(s_instance, &dw::res::modules::test_resources);
    }
    static void TearDownTestSuite() { dw::res::register_module(s_instance, nullptr); }

    static std::string text(const DialogItem& item) { return item.text.text ? item.text.text : ""; }
    static std::string string(UINT id) {
        const char* s = dw::res::find_string(s_instance, id);
        return s ? s : "<absent>";
    }

    static HINSTANCE s_instance;
};

HINSTANCE RcSyntax::s_instance = nullptr;

TEST_F(RcSyntax, ADialogWithoutStyleGetsTheDefaultPopupStyle) {
    const DialogTemplate* d = dw::res::find_dialog(s_instance, MAKEINTRESOURCEA(10));
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->extended);
    EXPECT_EQ(d->style, static_cast<DWORD>(WS_POPUP | WS_BORDER | WS_SYSMENU));
    EXPECT_EQ(d->font_face, nullptr);
    EXPECT_STREQ(d->caption, "");
    EXPECT_EQ((std::array{d->x, d->y, d->cx, d->cy}), (std::array<short, 4>{10, 20, 100, 50}));
    ASSERT_EQ(d->item_count, 1u);
    // A DIALOG template keeps 16-bit ids.
    EXPECT_EQ(d->items[0].id, 0xFFFFu);
}

TEST_F(RcSyntax, DialogExKeepsItsOptionalStatements) {
    const DialogTemplate* d = dw::res::find_dialog(s_instance, "#11");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->extended);
    EXPECT_EQ(d->style, static_cast<DWORD>(DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(d->ex_style, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(d->help_id, 77u);
    EXPECT_STREQ(d->caption, "Tab\there \"quoted\" AA \\ end");
    EXPECT_STREQ(d->font_face, "Fixed Face");
    EXPECT_EQ(d->point_size, 9);
    EXPECT_EQ(d->weight, 700);
    EXPECT_EQ(d->italic, 1);
    EXPECT_EQ(d->charset, 0);
    EXPECT_STREQ(d->window_class.text, "MyDialogClass");
    EXPECT_EQ(d->menu.id, 12);
}

struct ItemCase {
    DWORD id;
    const char* class_name;
    const char* text;
    WORD text_id;
    short x, y, cx, cy;
    DWORD style;
    DWORD ex_style;
    DWORD help_id;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The controls of dialog 11, in script order.
const ItemCase kExtendedItems[] = {
    // NOT removes a default; the extended style and help id follow the style.
    {200, "Button", "Push", 0, 1, 1, 10, 10, kChild | BS_FLAT, WS_EX_CLIENTEDGE, 55},
    // A class that is not predefined keeps its spelling; NOT WS_VISIBLE hides.
    {201, "MSCTLS_TRACKBAR32", "Track", 0, 1, 2, 3, 4, WS_CHILD | TBS_VERT, 0, 0},
    // Predefined classes get their canonical names; a number as text is an ordinal.
    {202, "Static", nullptr, 13, 5, 6, 0, 0, kChild | SS_BITMAP, 0, 0},
    // An icon may leave out its size.
    {203, "Static", "named_icon", 0, 7, 8, 0, 0, kChild | SS_ICON, 0, 0},
    // A macro made of a continued #define line.
    {204, "Edit", "", 0, 1, 2, 3, 4, kChild | WS_BORDER | WS_TABSTOP | ES_NUMBER | WS_GROUP, 0, 0},
    // DIALOGEX ids are 32-bit; BUTTON as a keyword names the class.
    {0xFFFFFFFF, "Button", "", 0, 0, 0, 5, 5, kChild | BS_GROUPBOX, 0, 0},
    // A macro defined through another one defined later; radio buttons have no tab stop.
    {41, "Button", "Radio", 0, 0, 0, 5, 5, kChild | BS_AUTORADIOBUTTON, 0, 0},
    // A name the script does not define is left to the C++ headers.
    {IDCANCEL, "Button", "Plain radio", 0, 0, 0, 5, 5, kChild | BS_RADIOBUTTON, 0, 0},
    // Arithmetic in coordinates; check boxes are tab stops.
    {206, "Button", "Check", 0, 9, -4, 5, 6, kChild | BS_CHECKBOX | WS_TABSTOP, 0, 0},
};

TEST_F(RcSyntax, ControlStatementsGetTheirClassesAndDefaultStyles) {
    const DialogTemplate* d = dw::res::find_dialog(s_instance, MAKEINTRESOURCEA(11));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->item_count, std::size(kExtendedItems));
    for (size_t i = 0; i < std::size(kExtendedItems); ++i) {
        const ItemCase& want = kExtendedItems[i];
        const DialogItem& got = d->items[i];
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(got.id, want.id);
        EXPECT_STREQ(got.class_name, want.class_name);
        EXPECT_EQ(got.text.id, want.text_id);
        if (want.text)
            EXPECT_EQ(text(got), want.text);
        else
            EXPECT_EQ(got.text.text, nullptr);
        EXPECT_EQ((std::array{got.x, got.y, got.cx, got.cy}),
                  (std::array{want.x, want.y, want.cx, want.cy}));
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ(got.ex_style, want.ex_style);
        EXPECT_EQ(got.help_id, want.help_id);
    }
}

TEST_F(RcSyntax, MenusNestWithTheirOptions) {
    // Names are stored in upper case and found without regard to case.
    const dw::res::MenuTemplate* m = dw::res::find_menu(s_instance, "Named_Menu");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->item_count, 2u);
    const MenuItem& file = m->items[0];
    EXPECT_STREQ(file.text, "&File");
    EXPECT_EQ(file.flags, static_cast<UINT>(MF_POPUP));
    ASSERT_EQ(file.item_count, 4u);
    EXPECT_STREQ(file.items[0].text, "&Open\tCtrl+O");
    EXPECT_EQ(file.items[0].id, 500);
    EXPECT_EQ(file.items[0].flags, static_cast<UINT>(MF_CHECKED | MF_GRAYED));
    EXPECT_STREQ(file.items[1].text, "");
    EXPECT_EQ(file.items[1].flags, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(file.items[2].flags, static_cast<UINT>(MF_POPUP | MF_DISABLED));
    ASSERT_EQ(file.items[2].item_count, 1u);
    EXPECT_STREQ(file.items[2].items[0].text, "One");
    EXPECT_EQ(file.items[2].items[0].id, 501);
    EXPECT_EQ(file.items[3].flags, static_cast<UINT>(MF_MENUBREAK));
    EXPECT_EQ(m->items[1].id, 503);
    EXPECT_EQ(m->items[1].flags, static_cast<UINT>(MF_HELP));
}

TEST_F(RcSyntax, StringsResolveTheScriptsEscapesAndExpressions) {
    const std::pair<UINT, std::string> kStrings[] = {
        {300, "with a comma"},
        {301, "joined literals"},
        {302, "a\tb\nc"},
        {303, "say \"hi\""},
        {304, "A0~"},
        {305, "wide"},
        {306, "caf\xe9"},
        // PICKED comes from the #elif branch: an #if 0 block and the
        // self-referencing macro around it change nothing.
        {402, "picked"},
        {41, "chained"},
    };
    for (const auto& [id, want] : kStrings)
        EXPECT_EQ(string(id), want) << "string " << id;
    EXPECT_EQ(string(401), "<absent>");
    EXPECT_EQ(string(403), "<absent>");

    const dw::res::StringEntry* nul = dw::res::find_string_entry(s_instance, 307);
    ASSERT_NE(nul, nullptr);
    EXPECT_EQ(std::string(nul->text, nul->length), std::string("NUL\0inside", 10));
}

TEST_F(RcSyntax, FilesAreEmbeddedAsWin32StoresThem) {
    // A bitmap without its 14-byte file header, found through a path with
    // backslashes relative to the script.
    auto bitmap = dw::res::find_binary(s_instance, dw::res::Type::Bitmap, MAKEINTRESOURCEA(13));
    ASSERT_EQ(bitmap.size(), 206u - 14u);
    EXPECT_EQ(bitmap[0], 40);
    // An icon file whole, by name.
    auto icon = dw::res::find_binary(s_instance, dw::res::Type::Icon, "named_icon");
    ASSERT_GE(icon.size(), 6u);
    EXPECT_EQ(icon[2], 1);
    // The same name under another type is not found.
    EXPECT_TRUE(dw::res::find_binary(s_instance, dw::res::Type::Bitmap, "named_icon").empty());
}

} // namespace
