// Pick mode with a picker of the desktop's own (the portal's on Wayland),
// faked here as the source: its one answer is taken as one sampling step
// wherever the pointer is, a refusal keeps the colours, and a source that
// comes to read the screen partway through brings the magnifier up.
#include "picking_fixture.h"

#include "picking/pick_source.h"
#include "picking/screen_sampler.h"
#include "win32/internal/testing.h"

namespace {

// As the portal's source behaves: CLR_INVALID until the desktop's picker
// has answered, then the answer once with WM_APP_PICKDONE posted; or, once
// it has found no picker, the screen's colours.
class FakeDesktopPicker final : public CPickSource {
  public:
    void Begin(CWnd* pOwner) override {
        m_pOwner = pOwner;
        ++begun;
    }
    void End() override {
        m_pOwner = nullptr;
        ++ended;
    }
    void ExpectMagnifier(BOOL bSoon) override { m_screen.ExpectMagnifier(bSoon && reads_screen); }
    COLORREF Sample(CPoint pt) override {
        ++samples;
        if (reads_screen)
            return m_screen.Sample(pt);
        if (!m_bAnswered)
            return CLR_INVALID;
        m_bAnswered = false;
        m_pOwner->PostMessage(WM_APP_PICKDONE, 0, 0);
        return m_crAnswer;
    }
    BOOL FollowsPointer() override { return reads_screen; }

    // The picker's answer, which the next tick takes: a colour, or
    // CLR_INVALID for a cancel or a failure.
    void answer(COLORREF color) {
        m_crAnswer = color;
        m_bAnswered = true;
    }
    void find_no_picker() {
        reads_screen = true;
        m_pOwner->PostMessage(WM_APP_PICKSCREEN, 0, 0);
    }

    int begun = 0, ended = 0, samples = 0;
    bool reads_screen = false;

  private:
    CScreenSampler m_screen;
    CWnd* m_pOwner = nullptr;
    COLORREF m_crAnswer = CLR_INVALID;
    bool m_bAnswered = false;
};

constexpr COLORREF kOrange = RGB(250, 120, 10);

} // namespace

class DesktopPicker : public Picking {
  protected:
    // In place before the main window opens, which asks for the source.
    DesktopPicker() { SetPickSource(&picker); }
    ~DesktopPicker() override { SetPickSource(nullptr); }
    FakeDesktopPicker picker;

    bool magnifier_shown() const {
        HWND m = dlg->m_magnifier.GetSafeHwnd();
        return m && ::IsWindowVisible(m);
    }
    std::vector<uint32_t> sample_pixels() {
        const RECT r = h.client_rect_on_screen(item(IDC_SAMPLE));
        std::vector<uint32_t> out(static_cast<size_t>(r.right - r.left) * (r.bottom - r.top));
        dw::user::flush_presents();
        screen().read_rect({r.left, r.top, r.right, r.bottom}, out.data(), r.right - r.left);
        return out;
    }
};

// With the pointer over the main window, which the screen's sampling skips
// without the magnifier, and with what follows the pointer on (the
// magnifier, the coordinates text): neither shows, and the answer arrives.
TEST_F(DesktopPicker, TheAnswerIsTakenAsOneStepWhereverThePointerIs) {
    struct Case {
        bool web_safe, background, magnify;
        COLORREF answer, taken;
    } const cases[] = {
        {false, false, false, kOrange, kOrange},
        {true, true, true, RGB(255, 250, 1), RGB(255, 255, 0)},
    };
    for (const Case& c : cases) {
        open();
        if (c.web_safe)
            click(IDC_WEBSAFE);
        if (c.background)
            click(IDC_BACKGROUND);
        if (c.magnify)
            click(IDC_MAGNIFY);
        dlg->m_bTextType = TRUE;
        dlg->m_sample.m_bText = TRUE;
        const COLORREF other = c.background ? fore() : back();
        const POINT over = centre(IDC_SAMPLE);
        h.move_to(over.x, over.y);
        toggle_pick();
        ASSERT_TRUE(picking());
        EXPECT_TRUE(topmost());
        EXPECT_FALSE(hotkey_free());
        EXPECT_FALSE(magnifier_shown()) << "the desktop's picker has a magnifier of its own";
        const int asked = picker.samples;
        tick();
        tick();
        EXPECT_EQ(picker.samples, asked + 2) << "asked at every tick, over the main window too";

        picker.answer(c.answer);
        tick();
        const COLORREF target = c.background ? back() : fore();
        EXPECT_EQ(target, c.taken);
        EXPECT_EQ(dlg->m_crCurrent, c.taken);
        EXPECT_EQ(c.background ? fore() : back(), other);
        const std::string channels = std::to_string(GetRValue(c.taken)) + " " +
                                     std::to_string(GetGValue(c.taken)) + " " +
                                     std::to_string(GetBValue(c.taken));
        EXPECT_EQ(fields(), channels);
        // The display shows the user's text, not the pointer's position.
        const std::vector<uint32_t> shown = sample_pixels();
        dlg->m_sample.SetText(dlg->m_strSampleText, TRUE);
        EXPECT_EQ(sample_pixels(), shown);

        h.pump();
        EXPECT_FALSE(picking()) << "the answer ends pick mode";
        EXPECT_FALSE(topmost());
        EXPECT_TRUE(hotkey_free());
        EXPECT_EQ(picker.ended, picker.begun);
        h.advance(5 * kPickPeriodMs);
        EXPECT_EQ(c.background ? back() : fore(), c.taken);
    }
}

TEST_F(DesktopPicker, ARefusalEndsThePickAndKeepsTheColours) {
    const COLORREF before_fore = fore(), before_back = back();
    const std::string before_fields = fields();
    toggle_pick();
    tick();
    picker.answer(CLR_INVALID);
    tick();
    h.pump();
    EXPECT_FALSE(picking());
    EXPECT_EQ(picker.ended, 1);
    EXPECT_EQ(fore(), before_fore);
    EXPECT_EQ(back(), before_back);
    EXPECT_EQ(fields(), before_fields);
}

// The desktop turned out to have no picker: from then on the screen under
// the pointer is read, through the magnifier when Magnify is on.
TEST_F(DesktopPicker, ASourceThatComesToReadTheScreenBringsUpTheMagnifier) {
    constexpr POINT kSpot{300, 300};
    paint(RECT{kSpot.x - 50, kSpot.y - 50, kSpot.x + 50, kSpot.y + 50}, kOrange);
    click(IDC_MAGNIFY);
    h.move_to(kSpot.x, kSpot.y);
    toggle_pick();
    tick();
    ASSERT_FALSE(magnifier_shown());
    picker.find_no_picker();
    h.pump();
    EXPECT_TRUE(magnifier_shown());
    EXPECT_TRUE(screen().snapshots_wanted());
    tick();
    EXPECT_EQ(fore(), kOrange);
    h.key(VK_ESCAPE);
    EXPECT_FALSE(picking());
}
