// ChooseFontA: the dialog driven by scripts inside its modal loop; OK writes
// the chosen LOGFONTA, Cancel leaves it alone.
#include "harness.h"
#include "reference_image.h"

#include "win32/commdlg.h"
#include "win32/dialogs.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace dw::test;

namespace {

// The dialog's control ids.
constexpr int kFaceEdit = 0x3E0, kFaceList = 0x3E1, kStyleList = 0x3E2, kSizeEdit = 0x3E3,
              kSizeList = 0x3E4;

// The options dialog's starting point: the main window's font, 8-point MS
// Sans Serif (-11 pixels at 96 DPI).
LOGFONTA dialog_font(int dpi) {
    LOGFONTA lf{};
    lf.lfHeight = -MulDiv(8, dpi, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    return lf;
}

struct Fixture {
    explicit Fixture(int dpi = 96) : h(1920, 1080, dpi), lf(dialog_font(dpi)) { init(); }
    Harness h;
    HWND owner = create_test_window("Options", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                    {300, 200, 700, 600});
    LOGFONTA lf;
    CHOOSEFONTA cf{};
    void init() {
        h.pump();
        cf.lStructSize = sizeof cf;
        cf.hwndOwner = owner;
        cf.lpLogFont = &lf;
        cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    }
    // The font dialog, from inside a script step.
    static HWND dialog() { return GetActiveWindow(); }
    static std::string text(int id) {
        char buf[64] = "";
        GetDlgItemTextA(dialog(), id, buf, sizeof buf);
        return buf;
    }
    void click_on(int id, int x, int y) {
        RECT r = h.window_rect(GetDlgItem(dialog(), id));
        h.click(r.left + x, r.top + y);
    }
};

} // namespace

TEST(ChooseFont, OkWritesTheChosenFontFromTheKeyboard) {
    Fixture f;
    std::string start_face, start_size;
    bool owner_disabled = false;
    f.h.script({
        [&] {
            start_face = f.text(kFaceEdit);
            start_size = f.text(kSizeEdit);
            owner_disabled = !IsWindowEnabled(f.owner);
            f.h.type("liberation ser"); // replaces the selected face; the list follows
        },
        [&] {
            f.h.key(VK_TAB);  // to the face list
            f.h.key(VK_TAB);  // to the style list
            f.h.key(VK_DOWN); // Italic
            f.h.key(VK_DOWN); // Bold
            f.h.key(VK_TAB);  // to the size field, its text selected
            f.h.type("14");
            f.h.key(VK_RETURN); // OK
        },
    });
    EXPECT_TRUE(ChooseFontA(&f.cf));
    EXPECT_TRUE(f.h.script_done());
    EXPECT_EQ(start_face, "MS Sans Serif") << "starts from the given LOGFONTA";
    EXPECT_EQ(start_size, "8");
    EXPECT_TRUE(owner_disabled);
    EXPECT_TRUE(IsWindowEnabled(f.owner));
    EXPECT_STREQ(f.lf.lfFaceName, "Liberation Serif")
        << "the listed family, spelt as the list spells it";
    EXPECT_EQ(f.lf.lfHeight, -MulDiv(14, 96, 72));
    EXPECT_EQ(f.lf.lfWeight, FW_BOLD);
    EXPECT_EQ(f.lf.lfItalic, 0);
    EXPECT_EQ(f.lf.lfUnderline, 0);
    EXPECT_EQ(f.lf.lfStrikeOut, 0);
    EXPECT_EQ(f.lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(f.cf.iPointSize, 140);
    EXPECT_EQ(f.cf.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE);
}

TEST(ChooseFont, CancelLeavesTheLogfontAlone) {
    Fixture f;
    f.lf.lfUnderline = TRUE; // whatever the caller had stays
    const LOGFONTA before = f.lf;
    f.h.script({[&] {
        f.h.type("Liberation Mono");
        f.h.key(VK_ESCAPE);
    }});
    EXPECT_FALSE(ChooseFontA(&f.cf));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled, not failed";
    EXPECT_EQ(std::memcmp(&before, &f.lf, sizeof before), 0);
    EXPECT_TRUE(IsWindowEnabled(f.owner));
}

TEST(ChooseFont, MouseAndTypedSizes) {
    Fixture f;
    std::string size_after_click;
    const size_t beeps = f.h.display().beeps().size();
    f.h.script({
        [&] { f.click_on(kSizeList, 5, 5); }, // the first size, 8
        [&] {
            size_after_click = f.text(kSizeEdit);
            f.click_on(kStyleList, 5, 20); // the second style, Italic
        },
        [&] {
            // A size that is not a number is refused: OK leaves the dialog open.
            SetFocus(GetDlgItem(f.dialog(), kSizeEdit));
            SetDlgItemTextA(f.dialog(), kSizeEdit, "huge");
            f.h.key(VK_RETURN);
        },
        [&] {
            EXPECT_TRUE(IsWindow(f.dialog()));
            SetDlgItemTextA(f.dialog(), kSizeEdit, "10.5");
            f.h.key(VK_RETURN);
        },
    });
    EXPECT_TRUE(ChooseFontA(&f.cf));
    EXPECT_EQ(size_after_click, "8");
    EXPECT_EQ(f.h.display().beeps().size() - beeps, 1u);
    EXPECT_EQ(f.cf.iPointSize, 105);
    EXPECT_EQ(f.lf.lfHeight, -14); // 10.5 points at 96 DPI
    EXPECT_EQ(f.lf.lfItalic, TRUE);
    EXPECT_EQ(f.lf.lfWeight, FW_NORMAL);
    EXPECT_STREQ(f.lf.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(f.cf.nFontType, SCREEN_FONTTYPE | REGULAR_FONTTYPE | ITALIC_FONTTYPE);
}

TEST(ChooseFont, BadArguments) {
    Fixture f;
    EXPECT_FALSE(ChooseFontA(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    CHOOSEFONTA small = f.cf;
    small.lStructSize = sizeof small - 4;
    EXPECT_FALSE(ChooseFontA(&small));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    CHOOSEFONTA no_font = f.cf;
    no_font.lpLogFont = nullptr;
    EXPECT_FALSE(ChooseFontA(&no_font));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    CHOOSEFONTA limits = f.cf;
    limits.Flags |= CF_LIMITSIZE;
    limits.nSizeMin = 20;
    limits.nSizeMax = 10;
    EXPECT_FALSE(ChooseFontA(&limits));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CFERR_MAXLESSTHANMIN));
}

// The classic look, and at 192 DPI the same dialog twice the size: its
// layout, the lists' scroll bars and arrows, the edges and the text.
TEST(ChooseFont, ClassicLook) {
    const struct {
        int dpi;
        const char* reference;
    } pictures[] = {
        {96, "tests/headless/choose_font/reference/font_dialog.png"},
        {192, "tests/headless/choose_font/reference/font_dialog_192.png"},
    };
    for (const auto& p : pictures) {
        Fixture f(p.dpi);
        bool compared = false;
        f.h.script({[&] {
            EXPECT_TRUE(matches_reference(f.h, f.h.window_rect(f.dialog()), p.reference));
            compared = true;
            f.h.key(VK_ESCAPE);
        }});
        ChooseFontA(&f.cf);
        EXPECT_TRUE(compared) << p.dpi;
    }
}
