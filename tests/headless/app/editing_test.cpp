// Editing the colour pair with the sliders and the fields, in decimal or
// hexadecimal, on the web-safe grid or not; what the user sees.
#include "main_window.h"

#include "dyewell_dialogs.h"
#include "win32/internal/gdi_debug.h"

class Editing : public MainWindow {
  protected:
    // Types text into a field as the user would: focus it (its text is
    // selected), then the keys.
    void type_into(int id, const std::string& text) {
        focus(id);
        ::SendMessageA(item(id), EM_SETSEL, 0, -1); // as a user would select it
        h.type(text);
    }
    COLORREF fore() const { return dlg->m_sample.GetForeColor(); }
    COLORREF back() const { return dlg->m_sample.GetBackColor(); }
    void key_on(int id, unsigned vk) {
        focus(id);
        h.key(vk);
    }
};

TEST_F(Editing, SliderStepsMoveTheFieldAndTheSample) {
    // The minimum is at the top: Down raises the value.
    key_on(IDC_RED_SLIDER, VK_DOWN);
    key_on(IDC_RED_SLIDER, VK_DOWN);
    EXPECT_EQ(text(IDC_RED_EDIT), "2");
    EXPECT_EQ(fore(), RGB(2, 0, 0));
    EXPECT_EQ(dlg->m_crCurrent, RGB(2, 0, 0));
    EXPECT_EQ(sample_pixel(5, 5), GetSysColor(COLOR_WINDOW)); // the background around the text
    key_on(IDC_GREEN_SLIDER, VK_END);
    EXPECT_EQ(fields(), "2 255 0");
    EXPECT_EQ(fore(), RGB(2, 255, 0));
}

TEST_F(Editing, TypingInDecimalFollowsTheFieldRules) {
    struct Case {
        const char* typed;
        const char* shown;
        int value;
    } const cases[] = {
        {"25", "25", 25},  {"256", "25", 25}, {"007", "7", 7},
        {"12a", "12", 12}, {"-", "12", 12}, // a minus sign is refused
    };
    for (const Case& c : cases) {
        type_into(IDC_GREEN_EDIT, c.typed);
        EXPECT_EQ(text(IDC_GREEN_EDIT), c.shown) << c.typed;
        EXPECT_EQ(slider(IDC_GREEN_SLIDER), c.value) << c.typed;
        EXPECT_EQ(GetGValue(fore()), c.value) << c.typed;
    }
    // Deleting everything shows 0.
    type_into(IDC_GREEN_EDIT, "9");
    h.key(VK_BACK, '\b');
    EXPECT_EQ(text(IDC_GREEN_EDIT), "0");
    EXPECT_EQ(GetGValue(fore()), 0);
}

TEST_F(Editing, HexadecimalShowsTwoDigitsAndKeepsTheValues) {
    type_into(IDC_RED_EDIT, "255");
    click(IDC_HEXADECIMAL);
    EXPECT_EQ(fields(), "FF 00 00");
    EXPECT_EQ(fore(), RGB(255, 0, 0));
    // With the whole text selected, 7 then F gives 7F; a further digit is refused.
    type_into(IDC_BLUE_EDIT, "7f");
    EXPECT_EQ(text(IDC_BLUE_EDIT), "7F");
    h.type("1");
    EXPECT_EQ(text(IDC_BLUE_EDIT), "7F");
    EXPECT_EQ(GetBValue(fore()), 0x7F);
    click(IDC_HEXADECIMAL);
    EXPECT_EQ(fields(), "255 0 127");
}

TEST_F(Editing, WebSafeSnapsTheColoursAndTheSliders) {
    type_into(IDC_RED_EDIT, "100");
    type_into(IDC_GREEN_EDIT, "200");
    type_into(IDC_BLUE_EDIT, "30");
    click(IDC_WEBSAFE);
    EXPECT_EQ(fields(), "102 204 51");
    EXPECT_EQ(sliders(), "2 4 1");
    EXPECT_EQ(fore(), RGB(102, 204, 51));
    EXPECT_EQ(::SendMessageA(item(IDC_RED_SLIDER), TBM_GETRANGEMAX, 0, 0), 5);
    // Typing 100 shows 100 until Enter, while the slider and sample snap at once.
    type_into(IDC_RED_EDIT, "100");
    EXPECT_EQ(text(IDC_RED_EDIT), "100");
    EXPECT_EQ(slider(IDC_RED_SLIDER), 2);
    EXPECT_EQ(GetRValue(fore()), 102);
    h.key(VK_RETURN, '\r');
    EXPECT_EQ(text(IDC_RED_EDIT), "102");
    // Or until the focus leaves the field.
    type_into(IDC_GREEN_EDIT, "30");
    EXPECT_EQ(text(IDC_GREEN_EDIT), "30");
    h.key(VK_TAB, '\t');
    EXPECT_EQ(text(IDC_GREEN_EDIT), "51");
    // Off again: the snapped colours stay, the sliders get 0..255 back.
    click(IDC_WEBSAFE);
    EXPECT_EQ(fields(), "102 51 51");
    EXPECT_EQ(sliders(), "102 51 51");
}

TEST_F(Editing, ResetInWebSafeModeKeepsOffGridWindowColours) {
    dw::gdi::set_sys_color(COLOR_WINDOW, RGB(250, 250, 250));
    click(IDC_BACKGROUND);
    click(IDC_WEBSAFE);
    click(IDC_RESET);
    EXPECT_EQ(back(), RGB(250, 250, 250));
    EXPECT_EQ(sliders(), "4 4 4");
    EXPECT_EQ(fields(), "204 204 204");
    EXPECT_EQ(dlg->m_crCurrent, RGB(250, 250, 250));
    dw::gdi::set_sys_color(COLOR_WINDOW, RGB(255, 255, 255));
}

TEST_F(Editing, ABaseSwitchChangesNoValueOfAnOffGridColour) {
    // The window colour for this test only, as a desktop might have it.
    struct WindowColour {
        COLORREF old = GetSysColor(COLOR_WINDOW);
        WindowColour() { dw::gdi::set_sys_color(COLOR_WINDOW, RGB(250, 250, 250)); }
        ~WindowColour() { dw::gdi::set_sys_color(COLOR_WINDOW, old); }
    } window_colour;
    click(IDC_BACKGROUND);
    click(IDC_WEBSAFE);
    click(IDC_RESET); // off the grid: the fields show the level's 204
    // Hexadecimal on, then off again: only the fields' texts change.
    for (const char* shown : {"CC CC CC", "204 204 204"}) {
        click(IDC_HEXADECIMAL);
        EXPECT_EQ(fields(), shown);
        EXPECT_EQ(sliders(), "4 4 4") << shown;
        EXPECT_EQ(back(), RGB(250, 250, 250)) << shown;
        EXPECT_EQ(sample_pixel(2, 2), RGB(250, 250, 250)) << shown;
        EXPECT_EQ(fore(), RGB(0, 0, 0)) << shown;
        EXPECT_EQ(dlg->m_crCurrent, RGB(250, 250, 250)) << shown;
    }
}

TEST_F(Editing, ForegroundAndBackgroundSwitchTheTarget) {
    type_into(IDC_RED_EDIT, "10");
    click(IDC_BACKGROUND);
    EXPECT_EQ(fields(), "255 255 255");
    EXPECT_EQ(fore(), RGB(10, 0, 0)); // the sample is unchanged
    type_into(IDC_BLUE_EDIT, "0");
    EXPECT_EQ(back(), RGB(255, 255, 0));
    EXPECT_EQ(sample_pixel(2, 2), RGB(255, 255, 0));
    click(IDC_FOREGROUND);
    EXPECT_EQ(fields(), "10 0 0");
    EXPECT_EQ(dlg->m_crCurrent, RGB(10, 0, 0));
}

TEST_F(Editing, LeftAndRightCycleTheFocusAmongTheSliders) {
    key_on(IDC_RED_SLIDER, VK_LEFT);
    EXPECT_EQ(::GetFocus(), item(IDC_BLUE_SLIDER));
    h.key(VK_RIGHT);
    EXPECT_EQ(::GetFocus(), item(IDC_RED_SLIDER));
    h.key(VK_RIGHT);
    EXPECT_EQ(::GetFocus(), item(IDC_GREEN_SLIDER));
    EXPECT_EQ(sliders(), "0 0 0"); // the thumbs did not move
}

TEST_F(Editing, FieldKeysMoveTheSlider) {
    type_into(IDC_RED_EDIT, "10");
    h.key(VK_DOWN);
    EXPECT_EQ(text(IDC_RED_EDIT), "11");
    EXPECT_EQ(slider(IDC_RED_SLIDER), 11);
    h.key(VK_UP);
    h.key(VK_UP);
    EXPECT_EQ(text(IDC_RED_EDIT), "9");
    EXPECT_EQ(::GetFocus(), item(IDC_RED_EDIT));
}

TEST_F(Editing, CopyPutsTheFormattedColourOnTheClipboard) {
    type_into(IDC_RED_EDIT, "255");
    click(IDC_COPY);
    EXPECT_EQ(h.display().read_clipboard().value_or("?"), "255, 0, 0");
    click(IDC_HEXADECIMAL);
    click(IDC_COPY);
    EXPECT_EQ(h.display().read_clipboard().value_or("?"), "FF0000");
    EXPECT_EQ(dlg->m_strHexFormat, CString("%02R%02G%02B"));
    // With Background the background colour is copied.
    click(IDC_BACKGROUND);
    click(IDC_COPY);
    EXPECT_EQ(h.display().read_clipboard().value_or("?"), "FFFFFF");
}

// A colour slider whose channel is exactly `length` pixels long, on the
// main window, with the red mask: the strip's lines by pixels.
static void check_strip(dw::test::Harness& h, CWnd* parent, int length, int last_red) {
    CColorSlider slider;
    auto channel_of = [&](int height) {
        if (slider.GetSafeHwnd())
            slider.DestroyWindow();
        slider.Create(dw::test::dyewell::kSlider, CRect(0, 0, 27, height), parent, 4000);
        CRect c;
        slider.GetChannelRect(&c);
        std::swap(c.right, c.bottom);
        return c;
    };
    CRect c = channel_of(93);
    c = channel_of(93 + length - c.Height());
    ASSERT_EQ(c.Height(), length);
    slider.SetChannelColor(0xFF, TRUE);
    h.pump();
    // Lines 2 .. length-3 lie inside the sunken edge; the thumb sits at the top.
    const int x = c.left + 3;
    EXPECT_EQ(h.client_pixel(slider.GetSafeHwnd(), x, c.top + length - 3),
              CColorSlider::StripColor(0xFF, length, length - 3));
    EXPECT_EQ(CColorSlider::StripColor(0xFF, length, length - 1), RGB(last_red, 0, 0));
    EXPECT_EQ(GetGValue(h.client_pixel(slider.GetSafeHwnd(), x, c.top + length - 3)), 0);
    slider.DestroyWindow();
}

TEST_F(Editing, SliderStripsFollowTheChannelRule) {
    // From half intensity at the top: 255 / 92 = 2, up to 127 + 91 = 218;
    // 255 / 50 = 5, up to 127 + (5 * 49) / 2 = 249.
    CWnd* parent = CWnd::FromHandle(
        dw::test::create_test_window("strips", WS_POPUP | WS_VISIBLE, {0, 0, 100, 200}));
    check_strip(h, parent, 92, 218);
    check_strip(h, parent, 50, 249);
    EXPECT_EQ(CColorSlider::StripColor(0xFF00, 50, 0), RGB(0, 127, 0));
    EXPECT_EQ(CColorSlider::StripColor(0xFF, 300, 200),
              RGB(127, 0, 0)); // longer than 255: one colour
    // The main window's own red slider paints its strip from the same rule.
    HWND red = item(IDC_RED_SLIDER);
    RECT channel{};
    ::SendMessageA(red, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    std::swap(channel.right, channel.bottom);
    const int len = channel.bottom - channel.top;
    EXPECT_EQ(h.client_pixel(red, channel.left + 3, channel.bottom - 3),
              CColorSlider::StripColor(0xFF, len, len - 3));
}

// With a Cyrillic layout the keys type letters that the code page lacks;
// as mnemonics they stand for their Latin letters (their virtual keys), as
// a typed character they are nothing.
TEST_F(Editing, KeysOfANonLatinLayoutWorkAsMnemonicsByTheirLatinLetter) {
    constexpr unsigned kEr = 0x0440, kEs = 0x0441; // the letters on the H and C keys
    type_into(IDC_RED_EDIT, "255");
    h.key('H', kEr, dw::display::kModAlt);
    EXPECT_TRUE(checked(IDC_HEXADECIMAL)) << "Alt+H";
    h.key('C', kEs, dw::display::kModAlt);
    EXPECT_EQ(h.display().read_clipboard().value_or("?"), "FF0000") << "Alt+C";
    focus(IDC_RED_EDIT);
    h.key('H', kEr);
    EXPECT_EQ(text(IDC_RED_EDIT), "FF") << "typed into a field, the letter is nothing";
    EXPECT_TRUE(checked(IDC_HEXADECIMAL));
    // Where the focus takes no characters, the letter alone is a mnemonic.
    focus(IDC_RESET);
    h.key('H', kEr);
    EXPECT_FALSE(checked(IDC_HEXADECIMAL));
}
