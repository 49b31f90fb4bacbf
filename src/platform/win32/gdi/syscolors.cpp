// The system colour table with the classic Windows standard colours, and
// one permanent brush per colour.
#include "objects.h"

#include "win32/internal/gdi_debug.h"
#include "win32/user.h"

#include <array>

using namespace dw::gdi;

namespace {

constexpr int kColorCount = 31;

struct SysColors {
    std::array<COLORREF, kColorCount> colors{
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(0, 128, 128),   // COLOR_BACKGROUND
        RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
        RGB(128, 128, 128), // COLOR_INACTIVECAPTION
        RGB(192, 192, 192), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(192, 192, 192), // COLOR_INACTIVEBORDER
        RGB(128, 128, 128), // COLOR_APPWORKSPACE
        RGB(0, 0, 128),     // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
        RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
        RGB(0, 0, 0),       // COLOR_3DDKSHADOW
        RGB(223, 223, 223), // COLOR_3DLIGHT
        RGB(0, 0, 0),       // COLOR_INFOTEXT
        RGB(255, 255, 225), // COLOR_INFOBK
        RGB(181, 181, 181), // 25, unnamed
        RGB(0, 0, 255),     // COLOR_HOTLIGHT
        RGB(16, 132, 208),  // COLOR_GRADIENTACTIVECAPTION
        RGB(181, 181, 181), // COLOR_GRADIENTINACTIVECAPTION
        RGB(0, 0, 128),     // 29, the menu highlight
        RGB(192, 192, 192), // 30, the menu bar
    };
    std::array<HBRUSH, kColorCount> brushes{};
};

SysColors& table() {
    static SysColors* t = new SysColors; // never destroyed, like the brushes
    return *t;
}

} // namespace

DWORD GetSysColor(int index) {
    if (index < 0 || index >= kColorCount)
        return 0;
    return table().colors[static_cast<size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kColorCount)
        return nullptr;
    SysColors& t = table();
    HBRUSH& slot = t.brushes[static_cast<size_t>(index)];
    if (!slot) {
        auto b = std::make_unique<Brush>();
        b->color = t.colors[static_cast<size_t>(index)];
        b->permanent = true; // DeleteObject leaves system colour brushes alone
        slot = add_object<HBRUSH>(std::move(b));
    }
    return slot;
}

namespace dw::gdi {

bool set_sys_color(int index, COLORREF color) {
    if (index < 0 || index >= kColorCount)
        return false;
    SysColors& t = table();
    t.colors[static_cast<size_t>(index)] = color & 0xFFFFFF;
    if (Brush* b = lookup<Brush>(t.brushes[static_cast<size_t>(index)]))
        b->color = color & 0xFFFFFF;
    return true;
}

} // namespace dw::gdi
