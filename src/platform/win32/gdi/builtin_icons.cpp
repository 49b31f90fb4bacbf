// The system's own icons and cursors, drawn here because a null instance
// has no resources: IDI_* message-box and application icons, IDC_* cursors.
#include "icons.h"

#include "win32/gdi.h"
#include "win32/user.h"

#include <map>

using namespace dw;
using namespace dw::gdi;

namespace {

// A small canvas: pixels with their transparency mask, all transparent at first.
struct Canvas {
    DibImage img;
    explicit Canvas(int size) {
        img.pixels.resize(size, size);
        img.mask.assign(static_cast<size_t>(size) * size, 1);
    }
    void set(int x, int y, uint32_t rgb) {
        if (!img.pixels.contains(x, y))
            return;
        img.pixels.row(y)[x] = rgb;
        img.mask[static_cast<size_t>(y) * img.pixels.width + x] = 0;
    }
    void rect(int l, int t, int r, int b, uint32_t rgb) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                set(x, y, rgb);
    }
    // A disc of radius r (in half pixels) around the canvas centre, with a rim.
    void disc(int r2, uint32_t fill, uint32_t rim) {
        const int n = img.pixels.width;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const int dx = 2 * x + 1 - n, dy = 2 * y + 1 - n, d = dx * dx + dy * dy;
                if (d <= r2 * r2)
                    set(x, y, d > (r2 - 3) * (r2 - 3) ? rim : fill);
            }
    }
    // Rows of an ASCII picture: 'X' black, 'o' white, '#' the ink colour, others transparent.
    void art(int x0, int y0, std::initializer_list<const char*> rows, uint32_t ink = 0) {
        int y = y0;
        for (const char* row : rows) {
            for (int x = 0; row[x]; ++x) {
                const char c = row[x];
                if (c == 'X')
                    set(x0 + x, y, 0x000000);
                else if (c == 'o')
                    set(x0 + x, y, 0xFFFFFF);
                else if (c == '#')
                    set(x0 + x, y, ink);
            }
            ++y;
        }
    }
};

constexpr uint32_t kNavy = 0x000080, kRed = 0xFF0000, kYellow = 0xFFFF00, kBlue = 0x0000FF;

DibImage draw_icon(uintptr_t id) {
    Canvas c(32);
    switch (id) {
    case 32513: // IDI_HAND: a red disc with a white cross
        c.disc(30, kRed, 0x800000);
        for (int i = 0; i < 12; ++i) {
            c.rect(10 + i, 10 + i, 12 + i, 12 + i, 0xFFFFFF);
            c.rect(20 - i, 10 + i, 22 - i, 12 + i, 0xFFFFFF);
        }
        break;
    case 32514: // IDI_QUESTION: a white disc with a blue question mark
    case 32516: // IDI_ASTERISK: a white disc with a blue "i"
        c.disc(30, 0xFFFFFF, 0x000000);
        if (id == 32514)
            c.art(11, 7,
                  {"  ####  ", " ###### ", "###  ###", "     ###", "    ### ", "   ###  ",
                   "   ###  ", "   ###  ", "        ", "   ###  ", "   ###  "},
                  kBlue);
        else
            c.art(13, 7,
                  {" ### ", " ### ", "     ", "#### ", " ### ", " ### ", " ### ", " ### ", " ### ",
                   " ### ", "#####"},
                  kBlue);
        break;
    case 32515: // IDI_EXCLAMATION: a yellow triangle with a black "!"
        for (int y = 2; y < 30; ++y) {
            const int half = (y - 2) / 2 + 1;
            c.rect(16 - half, y, 16 + half, y + 1, kYellow);
            c.set(16 - half, y, 0);
            c.set(15 + half, y, 0);
        }
        c.rect(1, 29, 31, 30, 0);
        c.rect(15, 10, 17, 22, 0);
        c.rect(15, 24, 17, 26, 0);
        break;
    default: // IDI_APPLICATION, IDI_WINLOGO: a small window
        c.rect(2, 4, 30, 28, 0x000000);
        c.rect(3, 5, 29, 27, 0xFFFFFF);
        c.rect(3, 5, 29, 9, kNavy);
        break;
    }
    return std::move(c.img);
}

display::Cursor shape_of(uintptr_t id) {
    switch (id) {
    case 32513:
        return display::Cursor::IBeam;
    case 32514:
    case 32650:
        return display::Cursor::Wait;
    case 32515:
        return display::Cursor::Cross;
    case 32640:
    case 32642:
    case 32643:
    case 32644:
    case 32645:
    case 32646:
        return display::Cursor::SizeAll;
    case 32648:
        return display::Cursor::No;
    case 32649:
        return display::Cursor::Hand;
    default:
        return display::Cursor::Arrow;
    }
}

bool known_cursor(uintptr_t id) {
    return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32646) ||
           (id >= 32648 && id <= 32651);
}

DibImage draw_cursor(display::Cursor shape, POINT& hotspot) {
    Canvas c(32);
    hotspot = {0, 0};
    switch (shape) {
    case display::Cursor::IBeam:
        c.art(12, 8,
              {"XXX XXX", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ",
               "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ",
               "   X   ", "XXX XXX"});
        hotspot = {15, 16};
        break;
    case display::Cursor::Cross:
        c.rect(15, 5, 16, 27, 0);
        c.rect(5, 15, 27, 16, 0);
        hotspot = {15, 15};
        break;
    default:
        // The arrow; the other shapes show through the display by name.
        c.art(0, 0,
              {"X", "XX", "XoX", "XooX", "XoooX", "XooooX", "XoooooX", "XooooooX", "XoooooooX",
               "XooooooooX", "XoooooXXXXX", "XooXooX", "XoX XooX", "XX  XooX", "X    XooX",
               "     XooX", "      XooX", "      XooX", "       XX"});
        if (shape == display::Cursor::Hand)
            hotspot = {5, 0};
        break;
    }
    return std::move(c.img);
}

} // namespace

namespace dw::gdi {

// One icon of each kind per size, the system icon size of the program's
// DPI; the 32-pixel picture is resized to it.
HICON builtin_icon(uintptr_t id) {
    if (id < 32512 || id > 32517)
        return nullptr;
    static auto* icons = new std::map<std::pair<uintptr_t, int>, HICON>;
    const int size = GetSystemMetrics(SM_CXICON);
    HICON& h = (*icons)[{id, size}];
    if (!lookup<Icon>(h))
        h = make_icon(draw_icon(id), true, {0, 0}, size, size, true);
    return h;
}

HCURSOR builtin_cursor(uintptr_t id) {
    if (!known_cursor(id))
        return nullptr;
    static auto* cursors = new std::map<uintptr_t, HCURSOR>;
    HCURSOR& h = (*cursors)[id];
    if (!lookup<Icon>(h)) {
        const display::Cursor shape = shape_of(id);
        POINT hotspot;
        DibImage img = draw_cursor(shape, hotspot);
        h = make_icon(std::move(img), false, hotspot, 0, 0, true, shape);
    }
    return h;
}

} // namespace dw::gdi
