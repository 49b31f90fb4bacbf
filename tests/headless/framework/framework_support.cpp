/*
 * Gives the framework tests a shared application object, a small set of resources, and helpers
 * that read windows and inject input. The fixture registers the resource tables under an instance
 * of its own for each test and withdraws them afterwards. Since the application object is global,
 * its main window and init hook are reset as well, so that no test starts with another's.
 */
#include "framework_support.h"

#include "win32/resources.h"

namespace dw::test {

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    // F1's ID_HELP ends up here, as it does in applications that offer help.
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

TestApp the_app;

namespace {

const res::StringEntry kStrings[] = {
    {kSampleString, "Sample display of the colours", 29},
    {kCopyString, "Copy colour values to the clipboard", 35},
    {kRedString, "Red Colour Value", 16},
};
const res::MenuItem kCornerItems[] = {
    {"Top &Left", 32771, 0, nullptr, 0},
    {"&Top Right", 32772, 0, nullptr, 0},
};
const res::MenuItem kPopups[] = {{"Corners", 0, MF_POPUP, kCornerItems, 2}};
const res::MenuTemplate kMenus[] = {{{kTestMenu, nullptr}, kPopups, 1}};
const res::Module kModule = {nullptr, 0, kMenus, 1, kStrings, 3, nullptr, 0};

} // namespace

FrameworkTest::FrameworkTest() : instance(res::allocate_instance()) {
    res::register_module(instance, &kModule);
    AfxSetResourceHandle(instance);
    the_app.m_pMainWnd = nullptr;
    the_app.init = nullptr;
}

// Undoes the constructor, then frees the temporary wrappers the test's calls have left in the
// handle maps.
FrameworkTest::~FrameworkTest() {
    the_app.m_pMainWnd = nullptr;
    AfxSetResourceHandle(nullptr);
    res::register_module(instance, nullptr);
    dw::afx::free_temporary_maps();
}

std::string window_text(HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Walks the direct children in z-order and joins their texts with "|", so "One" and "Two" give
// "One|Two"; empty statics add no separator.
std::string static_texts(HWND window) {
    std::string all;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = "";
        GetClassNameA(c, cls, sizeof cls);
        if (std::string(cls) == "Static" && !window_text(c).empty())
            all += (all.empty() ? "" : "|") + window_text(c);
    }
    return all;
}

// The modifiers hold for both press and release and are then put back, so a Shift does not leak
// into the next key.
void queue_key(Harness& h, unsigned vk, unsigned ch, unsigned modifiers) {
    auto& d = h.display();
    const unsigned old = d.modifiers();
    d.set_modifiers(modifiers);
    d.inject_key(vk, ch, true);
    d.inject_key(vk, 0, false);
    d.set_modifiers(old);
}

void queue_move(Harness& h, POINT screen) {
    h.display().inject_pointer_move({screen.x, screen.y});
}

POINT screen_point(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

POINT centre_of(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace dw::test
