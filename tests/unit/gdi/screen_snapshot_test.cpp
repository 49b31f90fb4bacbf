// A bitmap filled from the whole screen shares the display's snapshot: no
// pixel is copied until the bitmap is drawn into, and the snapshot is let
// go with the bitmap.
#include "canvas.h"

#include "display/headless.h"

#include <functional>
#include <memory>

namespace {

using dw::display::ScreenSnapshot;

// A screen whose snapshots are counted and kept track of, with the top byte
// of every pixel set, as a server may leave it.
class CountingScreen : public dw::display::HeadlessDisplay {
  public:
    CountingScreen() : HeadlessDisplay(64, 48) {}
    std::shared_ptr<const ScreenSnapshot> snapshot_screen() override {
        ++taken;
        auto s = std::make_shared<Snapshot>();
        s->words = screen_pixels();
        for (uint32_t& p : s->words)
            p |= 0xFF000000;
        s->pixels = {s->words.data(), width(), height(), width()};
        last = s;
        return s;
    }
    bool read_rect(dw::display::Rect r, uint32_t* out, int stride) override {
        ++rect_reads;
        return HeadlessDisplay::read_rect(r, out, stride);
    }
    struct Snapshot : ScreenSnapshot {
        std::vector<uint32_t> words;
    };
    int taken = 0, rect_reads = 0;
    std::weak_ptr<const ScreenSnapshot> last;
};

class ScreenSnapshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto s = std::make_unique<CountingScreen>();
        m_screen = s.get();
        // A colour of its own for every pixel.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                s->set_desktop_pixel({x, y}, static_cast<uint32_t>(x << 16 | y << 8 | 0x40));
        dw::display::set_current(std::move(s));
        m_objects = dw::gdi::live_object_count();
        m_screen_dc = GetDC(nullptr);
        m_dc = CreateCompatibleDC(m_screen_dc);
        m_bitmap = CreateCompatibleBitmap(m_screen_dc, 64, 48);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    void TearDown() override {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        ReleaseDC(nullptr, m_screen_dc);
        EXPECT_EQ(dw::gdi::live_object_count(), m_objects);
        dw::display::set_current(nullptr);
    }
    static COLORREF desktop(int x, int y) { return RGB(x, y, 0x40); }

    CountingScreen* m_screen = nullptr;
    size_t m_objects = 0;
    HDC m_screen_dc = nullptr, m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST_F(ScreenSnapshotTest, TheWholeScreenIntoABitmapOfItsSizeSharesTheSnapshot) {
    ASSERT_TRUE(BitBlt(m_dc, 0, 0, 64, 48, m_screen_dc, 0, 0, SRCCOPY));
    EXPECT_EQ(m_screen->taken, 1);
    EXPECT_EQ(m_screen->rect_reads, 0);
    EXPECT_FALSE(m_screen->last.expired());

    // Read as it is, with the server's top byte masked, and not copied for it.
    Canvas c(20, 20);
    SetStretchBltMode(c.dc(), COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(c.dc(), 0, 0, 20, 20, m_dc, 10, 5, 2, 2, SRCCOPY));
    EXPECT_EQ(c.at(0, 0), desktop(10, 5));
    EXPECT_EQ(c.at(19, 19), desktop(11, 6));
    EXPECT_EQ(GetPixel(m_dc, 63, 47), desktop(63, 47));
    BITMAP bm{};
    GetObjectA(m_bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 64);
    EXPECT_FALSE(m_screen->last.expired()) << "a read copied the snapshot";

    // The screen changes; the bitmap keeps the moment it was taken.
    m_screen->fill_desktop({0, 0, 64, 48}, 0x000000FF);
    EXPECT_EQ(GetPixel(m_dc, 5, 5), desktop(5, 5));

    // Drawing gives the bitmap its own copy first: the rest stays.
    const RECT part{0, 0, 4, 4};
    FillRect(m_dc, &part, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(m_screen->last.expired());
    EXPECT_EQ(GetPixel(m_dc, 3, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(m_dc, 4, 4), desktop(4, 4));
}

TEST_F(ScreenSnapshotTest, DeletingTheBitmapLetsTheSnapshotGo) {
    ASSERT_TRUE(BitBlt(m_dc, 0, 0, 64, 48, m_screen_dc, 0, 0, SRCCOPY));
    SelectObject(m_dc, m_old);
    EXPECT_FALSE(m_screen->last.expired()) << "deselected, the bitmap still shows it";
    DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    EXPECT_TRUE(m_screen->last.expired());
}

TEST_F(ScreenSnapshotTest, AnyOtherCopyFromTheScreenReadsPixels) {
    struct Case {
        const char* what;
        std::function<void()> copy;
    } const cases[] = {
        {"part of the screen", [&] { BitBlt(m_dc, 0, 0, 63, 48, m_screen_dc, 0, 0, SRCCOPY); }},
        {"from an offset", [&] { BitBlt(m_dc, 0, 0, 64, 48, m_screen_dc, 1, 0, SRCCOPY); }},
        {"to an offset", [&] { BitBlt(m_dc, 0, 1, 64, 48, m_screen_dc, 0, 0, SRCCOPY); }},
        {"stretched", [&] { StretchBlt(m_dc, 0, 0, 64, 48, m_screen_dc, 0, 0, 64, 48, SRCCOPY); }},
        {"inverted", [&] { BitBlt(m_dc, 0, 0, 64, 48, m_screen_dc, 0, 0, NOTSRCCOPY); }},
        {"clipped",
         [&] {
             HRGN r = CreateRectRgn(0, 0, 64, 48);
             SelectClipRgn(m_dc, r);
             DeleteObject(r);
             BitBlt(m_dc, 0, 0, 64, 48, m_screen_dc, 0, 0, SRCCOPY);
             SelectClipRgn(m_dc, nullptr);
         }},
    };
    for (const Case& c : cases) {
        m_screen->rect_reads = 0;
        c.copy();
        EXPECT_EQ(m_screen->taken, 0) << c.what;
        EXPECT_EQ(m_screen->rect_reads, 1) << c.what;
    }
    EXPECT_EQ(GetPixel(m_dc, 7, 9), desktop(7, 9));
}

TEST_F(ScreenSnapshotTest, AScreenThatCannotBeReadFailsTheCopy) {
    m_screen->set_screen_readable(false);
    // The counting screen's snapshot ignores that; the display's own does not.
    auto plain = std::make_unique<dw::display::HeadlessDisplay>(64, 48);
    plain->set_screen_readable(false);
    EXPECT_EQ(plain->snapshot_screen(), nullptr);
    EXPECT_EQ(plain->read_pixel({1, 1}), dw::display::kNoPixel);
    EXPECT_EQ(GetPixel(m_screen_dc, 1, 1), CLR_INVALID);
    EXPECT_FALSE(BitBlt(m_dc, 0, 0, 10, 10, m_screen_dc, 0, 0, SRCCOPY));
}

} // namespace
