// Icons, cursors and loaded bitmaps.
#include "canvas.h"

#include "win32/internal/gdi_support.h"
#include "win32/resources.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}
void header(std::vector<uint8_t>& v, int w, int h, int bpp, uint32_t image_size,
            uint32_t colors = 0) {
    put32(v, 40);
    put32(v, uint32_t(w));
    put32(v, uint32_t(h));
    put16(v, 1);
    put16(v, uint16_t(bpp));
    put32(v, BI_RGB);
    put32(v, image_size);
    put32(v, 0);
    put32(v, 0);
    put32(v, colors);
    put32(v, 0);
}

// The icon-image layout the About box builds: 24 x 19 at one bit per
// pixel, black picture, transparent where the mask bit is 1. Opaque here:
// the top row and the left column.
std::vector<uint8_t> link_icon_image() {
    std::vector<uint8_t> v;
    header(v, 24, 38, 1, 76);
    put32(v, 0x00000000); // black
    put32(v, 0x00FFFFFF); // white
    for (int row = 0; row < 19; ++row)
        put32(v, 0); // colour mask: all black
    for (int row = 0; row < 19; ++row) {
        const int y = 18 - row;                             // rows are stored bottom-up
        const uint32_t bits = y == 0 ? 0x000000 : 0x7FFFFF; // first bit = left pixel
        v.push_back(uint8_t(bits >> 16));
        v.push_back(uint8_t(bits >> 8));
        v.push_back(uint8_t(bits));
        v.push_back(0);
    }
    return v;
}

TEST(Icons, CreateFromResourceAndDrawWithTransparency) {
    std::vector<uint8_t> img = link_icon_image();
    ASSERT_EQ(img.size(), 200u);
    Canvas c(30, 25, kRed);
    const size_t live = dw::gdi::live_object_count();
    HICON icon = CreateIconFromResourceEx(img.data(), 200, TRUE, 0x30000, 24, 19, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(DrawIconEx(c.dc(), 2, 3, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(c.count(kBlack), 24 + 18);
    EXPECT_EQ(c.at(2, 3), kBlack);
    EXPECT_EQ(c.at(25, 3), kBlack);
    EXPECT_EQ(c.at(2, 21), kBlack);
    EXPECT_EQ(c.at(3, 4), kRed); // transparent
    EXPECT_EQ(c.at(2, 22), kRed);
    // The mask alone ANDs: white where transparent keeps the background.
    c.clear(kRed);
    DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
    EXPECT_EQ(c.at(0, 0), kBlack);
    EXPECT_EQ(c.at(5, 5), kRed);
    // The image alone copies, transparency ignored; a requested size stretches.
    c.clear(kRed);
    DrawIconEx(c.dc(), 0, 0, icon, 12, 10, 0, nullptr, DI_IMAGE);
    EXPECT_EQ(c.bounds_not(kRed), (RECT{0, 0, 12, 10}));
    // A background brush fills the icon's box first.
    c.clear(kRed);
    DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
               DI_NORMAL);
    EXPECT_EQ(c.at(5, 5), kWhite);

    EXPECT_EQ(CreateIconFromResourceEx(img.data(), 100, TRUE, 0x30000, 24, 19, 0), nullptr);
    EXPECT_EQ(CreateIconFromResourceEx(img.data(), 200, TRUE, 0x10000, 24, 19, 0), nullptr);
    EXPECT_EQ(CreateIconFromResourceEx(nullptr, 200, TRUE, 0x30000, 24, 19, 0), nullptr);
    HICON copy = CopyIcon(icon);
    EXPECT_NE(copy, icon);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_TRUE(DrawIconEx(c.dc(), 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(copy, &info));
    HICON rebuilt = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyIcon(copy);
    c.clear(kRed);
    DrawIconEx(c.dc(), 0, 0, rebuilt, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.count(kBlack), 24 + 18);
    DestroyIcon(rebuilt);
    EXPECT_EQ(dw::gdi::live_object_count(), live);
}

std::vector<uint8_t> argb_image(int w, int h, uint32_t argb) {
    std::vector<uint8_t> v;
    header(v, w, 2 * h, 32, 0);
    for (int i = 0; i < w * h; ++i)
        put32(v, argb);
    for (int row = 0; row < h; ++row)
        for (int word = 0; word < (w + 31) / 32; ++word)
            put32(v, 0xFFFFFFFF); // the mask says transparent; alpha wins
    return v;
}

TEST(Icons, ThirtyTwoBitIconsBlendByAlpha) {
    std::vector<uint8_t> img = argb_image(4, 4, 0x800000FF); // half-opaque blue
    HICON icon = CreateIconFromResourceEx(img.data(), DWORD(img.size()), TRUE, 0x30000, 0, 0, 0);
    ASSERT_NE(icon, nullptr);
    Canvas c(4, 4, kRed);
    DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.at(1, 1), RGB(127, 0, 128));
    int w, h;
    std::vector<uint32_t> argb;
    ASSERT_TRUE(dw::gdi::icon_argb(icon, w, h, argb));
    EXPECT_EQ(argb[0], 0x800000FFu);
    DestroyIcon(icon);
}

// An .ico or .cur file with the given square images (sizes in pixels).
std::vector<uint8_t> icon_file(bool cursor, const std::vector<int>& sizes, POINT hotspot = {0, 0}) {
    std::vector<std::vector<uint8_t>> images;
    for (int s : sizes)
        images.push_back(argb_image(s, s, 0xFF000000u | uint32_t(s)));
    std::vector<uint8_t> v;
    put16(v, 0);
    put16(v, cursor ? 2 : 1);
    put16(v, uint16_t(images.size()));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    size_t i = 0;
    for (int s : sizes) {
        v.push_back(uint8_t(s));
        v.push_back(uint8_t(s));
        v.push_back(0);
        v.push_back(0);
        put16(v, cursor ? uint16_t(hotspot.x) : 1);
        put16(v, cursor ? uint16_t(hotspot.y) : 32);
        put32(v, uint32_t(images[i].size()));
        put32(v, offset);
        offset += uint32_t(images[i].size());
        ++i;
    }
    for (auto& img : images)
        v.insert(v.end(), img.begin(), img.end());
    return v;
}

TEST(Icons, IconFilesPickTheClosestSize) {
    auto file = icon_file(false, {16, 48, 32});
    int w, h;
    std::vector<uint32_t> argb;
    HICON def = dw::gdi::icon_from_bytes(file, true, 0, 0, LR_DEFAULTSIZE);
    ASSERT_TRUE(dw::gdi::icon_argb(def, w, h, argb));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(argb[0] & 0xFF, 32u);
    HICON small = dw::gdi::icon_from_bytes(file, true, 18, 18, 0);
    ASSERT_TRUE(dw::gdi::icon_argb(small, w, h, argb));
    EXPECT_EQ(w, 18); // the 16-pixel image, stretched to the size asked for
    EXPECT_EQ(argb[0] & 0xFF, 16u);
    DestroyIcon(def);
    DestroyIcon(small);
    EXPECT_EQ(dw::gdi::icon_from_bytes(file, false, 0, 0, 0), nullptr) << "an .ico is no cursor";
    const std::vector<uint8_t> junk(40, 0xFF);
    EXPECT_EQ(dw::gdi::icon_from_bytes(junk, true, 0, 0, 0), nullptr);
}

// Drawn at another size than its own, an icon from the resources shows the
// resource's image nearest that size (of two as near, the larger),
// whatever sizes the resource holds, stretched only when none fits: the
// caption's small icon and the icons of every DPI come from the pictures
// made for them.
TEST(Icons, DrawnAtAnotherSizeTheResourcesNearestImageShows) {
    const struct {
        std::vector<int> sizes;
        int drawn, shows;
    } cases[] = {
        {{16, 32}, 16, 16},         {{32, 16}, 16, 16},         {{16, 32}, 20, 16},
        {{16, 32}, 24, 32},         {{16, 24, 32, 48}, 24, 24}, {{16, 24, 32, 48}, 40, 48},
        {{16, 24, 32, 48}, 64, 48}, {{48, 24}, 32, 24},         {{32}, 16, 32},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> file = icon_file(false, c.sizes);
        const dw::res::BinaryResource icon_resource{
            dw::res::Type::Icon, {128, nullptr}, file.data(), file.size()};
        const dw::res::Module module{nullptr, 0, nullptr, 0, nullptr, 0, &icon_resource, 1};
        const HINSTANCE instance = dw::res::allocate_instance();
        dw::res::register_module(instance, &module);
        HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(128));
        ASSERT_NE(icon, nullptr);
        Canvas canvas(70, 70, kRed);
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, c.drawn, c.drawn, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(canvas.bounds_not(kRed), (RECT{0, 0, c.drawn, c.drawn})) << c.drawn;
        // Each image is filled with its own size in the blue channel.
        EXPECT_EQ(GetBValue(canvas.at(c.drawn - 1, c.drawn - 1)), c.shows)
            << "drawn at " << c.drawn << " from " << c.sizes.size() << " sizes";
        // The handle keeps its own picture, the system icon size.
        int w = 0, h = 0;
        std::vector<uint32_t> argb;
        ASSERT_TRUE(dw::gdi::icon_argb(icon, w, h, argb));
        EXPECT_EQ(w, 32);
        dw::res::register_module(instance, nullptr);
    }
}

TEST(Cursors, StandardCursorsAreSharedAndKnowTheirShape) {
    HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_HAND), hand);
    EXPECT_EQ(dw::gdi::cursor_shape(hand), dw::display::Cursor::Hand);
    EXPECT_EQ(dw::gdi::cursor_shape(LoadCursorA(nullptr, IDC_ARROW)), dw::display::Cursor::Arrow);
    EXPECT_EQ(dw::gdi::cursor_shape(LoadCursorA(nullptr, IDC_IBEAM)), dw::display::Cursor::IBeam);
    EXPECT_EQ(dw::gdi::cursor_shape(LoadCursorA(nullptr, IDC_SIZEALL)),
              dw::display::Cursor::SizeAll);
    EXPECT_TRUE(DestroyCursor(hand));
    EXPECT_EQ(dw::gdi::cursor_shape(hand), dw::display::Cursor::Hand) << "system cursors stay";
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(dw::gdi::cursor_shape(nullptr), std::nullopt);
    // A copy of the hand (what a link control keeps) is a hand too.
    HCURSOR copy = CopyIcon(hand);
    EXPECT_EQ(dw::gdi::cursor_shape(copy), dw::display::Cursor::Hand);
    DestroyCursor(copy);
    // Cursors from files: a hotspot away from the corner is a pointing hand.
    HCURSOR finger = dw::gdi::icon_from_bytes(icon_file(true, {32}, {6, 1}), false, 0, 0, 0);
    HCURSOR arrow = dw::gdi::icon_from_bytes(icon_file(true, {32}, {0, 0}), false, 0, 0, 0);
    EXPECT_EQ(dw::gdi::cursor_shape(finger), dw::display::Cursor::Hand);
    EXPECT_EQ(dw::gdi::cursor_shape(arrow), dw::display::Cursor::Arrow);
    DestroyCursor(finger);
    DestroyCursor(arrow);
}

TEST(Icons, BuiltInIconsAreDrawnAtTheSystemSize) {
    HICON app = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), app);
    Canvas c(40, 40, kRed);
    ASSERT_TRUE(DrawIcon(c.dc(), 4, 4, app));
    const RECT b = c.bounds_not(kRed);
    EXPECT_GE(b.left, 4);
    EXPECT_LE(b.right, 36);
    EXPECT_GT(b.right - b.left, 20);
    EXPECT_EQ(c.at(4, 4), kRed) << "the corner is transparent";
    for (LPCSTR id : {IDI_ERROR, IDI_WARNING, IDI_INFORMATION, IDI_QUESTION})
        EXPECT_NE(LoadIconA(nullptr, id), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(5)), nullptr);
    EXPECT_TRUE(DestroyIcon(app));
    EXPECT_TRUE(DrawIcon(c.dc(), 0, 0, app));
}

// A 4-bit bitmap resource: 4 x 1 pixels of palette entries 0..3, which
// are the three classic greys and black.
std::vector<uint8_t> grey_bitmap(bool file_header) {
    std::vector<uint8_t> v;
    if (file_header) {
        v.push_back('B');
        v.push_back('M');
        put32(v, 14 + 40 + 64 + 4);
        put32(v, 0);
        put32(v, 14 + 40 + 64);
    }
    header(v, 4, 1, 4, 4, 16);
    const uint32_t palette[16] = {0x808080, 0xC0C0C0, 0xDFDFDF, 0x000000};
    for (uint32_t p : palette)
        put32(v, p);
    v.push_back(0x01);
    v.push_back(0x23);
    v.push_back(0);
    v.push_back(0);
    return v;
}

TEST(ImageLoading, Map3dColorsReplacesTheClassicGreys) {
    const COLORREF old[3] = {GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DFACE),
                             GetSysColor(COLOR_3DLIGHT)};
    dw::gdi::set_sys_color(COLOR_3DSHADOW, RGB(10, 20, 30));
    dw::gdi::set_sys_color(COLOR_3DFACE, RGB(40, 50, 60));
    dw::gdi::set_sys_color(COLOR_3DLIGHT, RGB(70, 80, 90));
    for (bool with_header : {false, true}) {
        for (UINT flags : {UINT(LR_LOADMAP3DCOLORS | LR_SHARED), UINT(0)}) {
            HBITMAP bmp = dw::gdi::bitmap_from_bytes(grey_bitmap(with_header), 0, 0, flags);
            ASSERT_NE(bmp, nullptr);
            BITMAP bm;
            ASSERT_EQ(GetObjectA(bmp, sizeof bm, &bm), int(sizeof bm));
            EXPECT_EQ(bm.bmWidth, 4);
            EXPECT_EQ(bm.bmHeight, 1);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ prev = SelectObject(dc, bmp);
            const bool mapped = flags & LR_LOADMAP3DCOLORS;
            EXPECT_EQ(GetPixel(dc, 0, 0), mapped ? RGB(10, 20, 30) : RGB(128, 128, 128));
            EXPECT_EQ(GetPixel(dc, 1, 0), mapped ? RGB(40, 50, 60) : RGB(192, 192, 192));
            EXPECT_EQ(GetPixel(dc, 2, 0), mapped ? RGB(70, 80, 90) : RGB(223, 223, 223));
            EXPECT_EQ(GetPixel(dc, 3, 0), kBlack);
            SelectObject(dc, prev);
            DeleteDC(dc);
            EXPECT_TRUE(DeleteObject(bmp));
        }
    }
    dw::gdi::set_sys_color(COLOR_3DSHADOW, old[0]);
    dw::gdi::set_sys_color(COLOR_3DFACE, old[1]);
    dw::gdi::set_sys_color(COLOR_3DLIGHT, old[2]);
    // Truncated data fails cleanly.
    auto cut = grey_bitmap(false);
    cut.resize(cut.size() - 3);
    EXPECT_EQ(dw::gdi::bitmap_from_bytes(cut, 0, 0, 0), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(129), IMAGE_BITMAP, 0, 0, LR_SHARED), nullptr);
    HBITMAP big = dw::gdi::bitmap_from_bytes(grey_bitmap(false), 8, 2, 0);
    BITMAP bm;
    GetObjectA(big, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 8);
    DeleteObject(big);
}

} // namespace

// An .ico file of 32-bit pictures, each drawn by its function of x and y.
struct Drawn {
    int size;
    std::function<uint32_t(int, int)> argb;
};
std::vector<uint8_t> drawn_icon_file(const std::vector<Drawn>& pictures) {
    std::vector<std::vector<uint8_t>> images;
    for (const Drawn& d : pictures) {
        std::vector<uint8_t> v;
        header(v, d.size, 2 * d.size, 32, 0);
        for (int y = d.size - 1; y >= 0; --y) // bottom-up
            for (int x = 0; x < d.size; ++x)
                put32(v, d.argb(x, y));
        for (int i = 0; i < d.size * ((d.size + 31) / 32); ++i)
            put32(v, 0); // the mask: alpha decides
        images.push_back(v);
    }
    std::vector<uint8_t> v;
    put16(v, 0);
    put16(v, 1);
    put16(v, uint16_t(images.size()));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        v.insert(v.end(), {uint8_t(pictures[i].size), uint8_t(pictures[i].size), 0, 0});
        put16(v, 1);
        put16(v, 32);
        put32(v, uint32_t(images[i].size()));
        put32(v, offset);
        offset += uint32_t(images[i].size());
    }
    for (auto& img : images)
        v.insert(v.end(), img.begin(), img.end());
    return v;
}

// Each picture a colour of its own, so that a picture shows where it came from.
uint32_t tag(int size) {
    return 0xFF000000u | uint32_t(size);
}

TEST(Icons, DesktopSizesComeFromTheFileOrTheNearestLargerPicture) {
    struct Case {
        const char* what;
        std::vector<int> file;
        // For 16, 32 and 48: the picture each comes from.
        int from16, from32, from48;
    };
    const Case cases[] = {
        {"every size in the file", {48, 16, 32}, 16, 32, 48},
        {"a missing size from the next larger", {16, 64}, 16, 64, 64},
        {"larger than the largest: the largest, scaled up", {16, 32}, 16, 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Drawn> drawn;
        for (int s : c.file)
            drawn.push_back({s, [s](int, int) { return tag(s); }});
        const auto file = drawn_icon_file(drawn);
        // Loaded from the resources at one size, the icon still has every
        // picture of its resource.
        const dw::res::BinaryResource resource{
            dw::res::Type::Icon, {128, nullptr}, file.data(), file.size()};
        const dw::res::Module module{nullptr, 0, nullptr, 0, nullptr, 0, &resource, 1};
        const HINSTANCE instance = dw::res::allocate_instance();
        dw::res::register_module(instance, &module);
        HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(128));
        const HICON icons[] = {icon};
        const int sizes[] = {16, 32, 48};
        const auto pictures = dw::gdi::desktop_icon_pictures(icons, sizes);
        ASSERT_EQ(pictures.size(), 3u);
        const int from[] = {c.from16, c.from32, c.from48};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(pictures[i].width, sizes[i]);
            EXPECT_EQ(pictures[i].height, sizes[i]);
            ASSERT_EQ(pictures[i].argb.size(), size_t(sizes[i] * sizes[i]));
            EXPECT_EQ(pictures[i].argb[0], tag(from[i])) << sizes[i];
        }
        dw::res::register_module(instance, nullptr);
    }
}

TEST(Icons, ScalingAveragesTheCoveredAreaWeightedByAlpha) {
    // 32 pixels: opaque blue with a transparent red left half in the top
    // half, so that the 16-pixel picture has opaque, transparent and
    // half-covered pixels; the colour of the transparent pixels must not
    // tint their neighbours.
    const auto file = drawn_icon_file(
        {{32, [](int x, int y) { return y < 16 && x < 16 ? 0x00FF0000u : 0xFF0000FFu; }}});
    HICON icon = dw::gdi::icon_from_bytes(file, true, 0, 0, 0);
    const HICON icons[] = {icon, icon}; // the same icon twice counts once
    const int half[] = {16};
    auto p = dw::gdi::desktop_icon_pictures(icons, half);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].argb[0], 0x00000000u);       // wholly transparent
    EXPECT_EQ(p[0].argb[15 * 16], 0xFF0000FFu); // bottom left: opaque blue
    // 15 pixels: the target pixel (7, 0) covers source columns 14.9 to 17.1,
    // transparent red and opaque blue alike; it is blue, half covered.
    const int odd[] = {15};
    p = dw::gdi::desktop_icon_pictures(icons, odd);
    ASSERT_EQ(p.size(), 1u);
    const uint32_t mixed = p[0].argb[7];
    EXPECT_EQ(mixed & 0xFFFFFF, 0x0000FFu) << std::hex << mixed;
    EXPECT_NEAR(double(mixed >> 24), 255 * (17.0667 - 16) / 2.1333, 1.5);
    DestroyIcon(icon);

    // An icon made from pixels has only its own picture to scale.
    std::vector<uint8_t> img = argb_image(4, 4, 0xFF00FF00);
    HICON made = CreateIconFromResourceEx(img.data(), DWORD(img.size()), TRUE, 0x30000, 0, 0, 0);
    const HICON one[] = {made};
    const int sizes[] = {16, 32};
    p = dw::gdi::desktop_icon_pictures(one, sizes);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].argb[32 * 32 - 1], 0xFF00FF00u);
    DestroyIcon(made);
    const HICON none[] = {nullptr};
    EXPECT_TRUE(dw::gdi::desktop_icon_pictures(none, sizes).empty());
}
