// The main window at the screen's DPI: at 96 the classic picture, at 192
// every part of it (frame, caption, text, the controls' glyphs and the
// corner buttons' bitmaps) at twice the size.
#include "main_window.h"
#include "reference_image.h"

namespace {

struct Picture {
    int dpi;
    const char* reference;
};

// ctest's test names carry the parameter as GoogleTest prints it: the DPI,
// not the struct's bytes (a pointer among them would change every build).
void PrintTo(const Picture& picture, std::ostream* os) {
    *os << picture.dpi << "dpi";
}

class MainWindowAtDpi : public MainWindow, public ::testing::WithParamInterface<Picture> {
  protected:
    MainWindowAtDpi() : MainWindow(GetParam().dpi) {}
};

} // namespace

TEST_P(MainWindowAtDpi, LooksLikeItsReference) {
    // A checked box with the focus (its mark and focus rectangle), beside a
    // checked radio button, the sliders' thumbs and the corner bitmaps.
    click(IDC_HEXADECIMAL);
    ASSERT_TRUE(checked(IDC_HEXADECIMAL));
    EXPECT_TRUE(dw::test::matches_reference(h, h.window_rect(wnd()), GetParam().reference));
}

INSTANTIATE_TEST_SUITE_P(
    Dpi, MainWindowAtDpi,
    ::testing::Values(Picture{96, "tests/headless/app/reference/main_window_96.png"},
                      Picture{192, "tests/headless/app/reference/main_window_192.png"}),
    [](const auto& info) { return std::to_string(info.param.dpi); });
