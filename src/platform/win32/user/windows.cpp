// Creating and destroying windows; parents, owners, ids, window longs, text
// and enumeration.
#include "internal.h"
#include "queue.h"

#include "win32/controls.h"
#include "win32/internal/cp1252.h"
#include "win32/internal/gdi_support.h"
#include "win32/internal/session.h"
#include "win32/trace.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace dw::user {

namespace {

constexpr int kDefaultX = 100, kDefaultY = 100, kDefaultWidth = 640, kDefaultHeight = 480;
constexpr const char* kMenuClass = "#32768";

// Reads the style and parent to choose the list, so it must run before either is changed.
void unlink(Window& w) {
    if (is_child(w)) {
        if (Window* parent = find(w.parent))
            std::erase(parent->children, w.handle);
    } else {
        std::erase(top_level_order(), w.handle);
    }
    note_tree_changed();
}

bool is_system_class(const Window& w, const char* name) {
    return w.cls && w.cls->system && strcasecmp(w.cls->name.c_str(), name) == 0;
}

// Needs w->rect to be final, as the buffer and the surface both take their size from it. The
// surface is tied to the owner's only when the owner has a presence on the display itself.
void realise_top_level(Window& w) {
    w.top = std::make_unique<TopLevel>();
    const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    w.top->buffer.resize(width, height, 0);
    note_tree_changed();
    display::SurfaceParams p;
    p.rect = {w.rect.left, w.rect.top, w.rect.right, w.rect.bottom};
    p.kind = kind_for(w);
    p.topmost = (w.ex_style & WS_EX_TOPMOST) != 0;
    if (Window* owner = find(w.owner); owner && owner->top)
        p.owner = owner->top->surface;
    p.title = surface_title(w);
    w.top->surface = display::current().create_surface(p);
    if (w.cls && w.cls->icon)
        show_icon(w);
}

// Every WM_DESTROY first (parent before children), then every WM_NCDESTROY
// (children before parent), as Win32 sends them.
void send_destroy(HWND hwnd) {
    // The flag is set before the message goes out, so a procedure that calls DestroyWindow on the
    // same window again gets TRUE and no second WM_DESTROY.
    Window* w = find(hwnd);
    if (!w || w->destroying)
        return;
    w->destroying = true;
    call_proc(*w, WM_DESTROY, 0, 0);
    if ((w = find(hwnd)) == nullptr)
        return;
    // A copy, as the handlers may destroy or reparent children while the loop runs.
    std::vector<HWND> kids = w->children;
    for (HWND child : kids)
        send_destroy(child);
}

void send_ncdestroy(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return;
    // A copy is needed here because each child's unlink erases it from w->children.
    std::vector<HWND> kids = w->children;
    for (HWND child : kids)
        send_ncdestroy(child);
    if ((w = find(hwnd)) == nullptr)
        return;
    // Timers and hotkeys go before the last message, so none is left registered for a handle that
    // is about to become invalid.
    kill_timers_of(hwnd);
    unregister_hotkeys_of(hwnd);
    call_proc(*w, WM_NCDESTROY, 0, 0);
    if ((w = find(hwnd)) == nullptr)
        return;
    // The parent is still in the table at this point, since children finish first, so unlink can
    // reach its child list.
    unlink(*w);
    // The surface id lives in w->top, so the surface must be destroyed before top is reset.
    if (w->top && w->top->surface)
        display::current().destroy_surface(w->top->surface);
    w->top.reset();
    if (w->cls)
        --w->cls->windows;
    // Messages still queued for it are dropped with it.
    std::erase_if(queue().posted, [&](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(queue().input, [&](const MSG& m) { return m.hwnd == hwnd; });
    // Must stay last: outside any call into the procedure it frees the window at once, and w
    // dangles.
    free_when_idle(*w);
}

} // namespace

// What a top-level window is to the desktop: tooltips and menus by their
// classes, other pop-ups without a caption as plain pop-ups, and a window
// with an owner as the owner's dialog (Win32 keeps owned windows above
// their owners and off the task bar, as desktops keep dialogs).
display::SurfaceKind kind_for(const Window& w) {
    using display::SurfaceKind;
    // The class checks come before the style check, since a menu or tooltip window that is a
    // captionless WS_POPUP would otherwise be reported as a plain pop-up.
    if (is_system_class(w, TOOLTIPS_CLASSA))
        return SurfaceKind::Tooltip;
    if (is_system_class(w, kMenuClass))
        return SurfaceKind::Menu;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a pop-up
    // with only a border has no caption.
    if ((w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION)
        return SurfaceKind::Popup;
    return w.owner ? SurfaceKind::Dialog : SurfaceKind::Normal;
}

std::string surface_title(const Window& w) {
    return cp1252::to_utf8(w.text);
}

// The sizes desktops look for: the task list, the title bar, the switcher.
void show_icon(Window& w) {
    if (!w.top || !w.top->surface)
        return;
    static constexpr int kSizes[] = {16, 32, 48};
    // The window's own big icon wins over its class's; with neither, big is null.
    const HICON big = w.icon_big ? w.icon_big : w.cls ? w.cls->icon : nullptr;
    // A dialog sets one icon as both its big and its small one: the
    // pictures are those of the big one alone.
    const HICON small = w.icon_small == big ? nullptr : w.icon_small;
    TopLevel& top = *w.top;
    // Compares handles, not pictures. icons_shown tells "nothing sent yet" from "sent with both
    // handles null".
    if (top.icons_shown && top.shown_big == big && top.shown_small == small)
        return;
    top.shown_big = big;
    top.shown_small = small;
    top.icons_shown = true;
    const HICON icons[] = {big, small};
    display::current().set_icons(top.surface, gdi::desktop_icon_pictures(icons, kSizes));
}

} // namespace dw::user

using namespace dw::user;

// Builds the window hidden, enters it in the table and the tree, then sends WM_NCCREATE,
// WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE, tells a child's parent, and shows the window
// last. Any of these calls may destroy the window, so the handle is looked up again after each one
// and creation ends with nullptr once it is gone.
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    WindowClass* cls = find_class(class_name, instance);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent_window = nullptr;
    if (parent && parent != HWND_DESKTOP) {
        parent_window = find(parent);
        if (!parent_window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    if ((style & WS_CHILD) && !parent_window) {
        SetLastError(1406); // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }
    dw::session::ensure_started();

    auto owned = std::make_unique<Window>();
    // Stays valid after owned is moved into the table, because only the ownership moves, not the
    // Window itself.
    Window* w = owned.get();
    w->cls = cls;
    w->proc = cls->proc;
    w->instance = instance;
    // Win32 gives every overlapped window a caption and clips siblings.
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    // WS_VISIBLE is held back in the window but kept in the local style, so that ShowWindow at the
    // end finds a hidden window and does the showing.
    w->style = style & ~WS_VISIBLE;
    w->ex_style = ex_style;
    if ((style & WS_CAPTION) == WS_CAPTION || (ex_style & WS_EX_DLGMODALFRAME))
        w->ex_style |= WS_EX_WINDOWEDGE;
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child the menu argument carries its control id.
        w->id = reinterpret_cast<UINT_PTR>(menu);
    } else if (parent_window) {
        // The owner of a top-level window is always a top-level window.
        w->owner = top_level_of(parent_window)->handle;
    }
    w->extra.assign(static_cast<size_t>(cls->wnd_extra), 0);
    // Only overlapped windows get a default place and size; for pop-up and
    // child windows CW_USEDEFAULT means 0, as in Win32.
    const bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    // A default x decides y as well, and a default width decides the height. An overlapped window
    // with x = CW_USEDEFAULT and a size of 300 by 200 gets the rectangle (100,100)-(400,300),
    // whatever y was passed.
    if (x == CW_USEDEFAULT) {
        x = overlapped ? kDefaultX : 0;
        y = overlapped ? kDefaultY : 0;
    }
    if (width == CW_USEDEFAULT) {
        width = overlapped ? kDefaultWidth : 0;
        height = overlapped ? kDefaultHeight : 0;
    }
    // Negative sizes become 0, so the rectangle never has its right edge left of its left edge.
    width = std::max(width, 0);
    height = std::max(height, 0);
    w->rect = {x, y, x + width, y + height};
    // Provisional: the answer to WM_NCCALCSIZE replaces it, but messages sent before that already
    // find a client area.
    w->client = client_rect_for(w->style, w->ex_style, width, height);

    // From here on the window can be found by its handle. If no slot is left, the Window has
    // already been freed with the argument, and neither the class count nor any list has been
    // touched.
    HWND hwnd = allocate(std::move(owned));
    if (!hwnd) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Balanced by the decrement in send_ncdestroy, which failed creations also reach through
    // DestroyWindow.
    ++cls->windows;
    // An owned popup is its owner's only by GW_OWNER, never one of its children.
    if (parent_window && (style & WS_CHILD))
        find(parent)->children.push_back(hwnd); // new children go to the bottom
    note_tree_changed();
    if (!(style & WS_CHILD)) {
        // A new top-level window goes to the front of the list, the top of the z-order, and so the
        // opposite end from a new child.
        top_level_order().insert(top_level_order().begin(), hwnd);
        realise_top_level(*w);
    }
    DW_TRACE(user, "create %s %p", cls->name.c_str(), static_cast<void*>(hwnd));

    // Filled by position, in the order of the Win32 structure: height before width and y before x.
    // The place and size are the resolved ones, and the style still has WS_VISIBLE if the caller
    // asked for it.
    CREATESTRUCTA cs{param,
                     instance,
                     menu,
                     parent,
                     height,
                     width,
                     y,
                     x,
                     static_cast<LONG>(style),
                     window_name,
                     IS_INTRESOURCE(class_name) ? nullptr : class_name,
                     ex_style};
    // FALSE from WM_NCCREATE refuses the window. It is already in the table and the tree, so it
    // goes through the full DestroyWindow and its procedure sees the destroy messages.
    if (!call_proc(*w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = find(hwnd)))
        return nullptr;
    // Goes out as the window rectangle and comes back as the client rectangle in the same
    // coordinates. Taking off the window's corner makes it relative: a window at (100,100) with
    // calc.left 104 and calc.top 123 has its client area at (4,23).
    RECT calc = w->rect;
    call_proc(*w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
    if (!(w = find(hwnd)))
        return nullptr;
    w->client = {calc.left - w->rect.left, calc.top - w->rect.top, calc.right - w->rect.left,
                 calc.bottom - w->rect.top};
    note_tree_changed();
    if (call_proc(*w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = find(hwnd)))
        return nullptr;
    // WM_SIZE carries the client size, not the window's.
    call_proc(*w, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    if (!(w = find(hwnd)))
        return nullptr;
    // WM_MOVE carries the client area's corner in the coordinates of w->rect: the parent's client
    // area for a child, the screen for a top-level window.
    call_proc(*w, WM_MOVE, 0,
              MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    if (!(w = find(hwnd)))
        return nullptr;
    if ((style & WS_CHILD) && !(ex_style & WS_EX_NOPARENTNOTIFY))
        if (Window* p = find(parent))
            call_proc(*p, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w->id),
                      reinterpret_cast<LPARAM>(hwnd));
    if ((w = find(hwnd)) && (style & WS_VISIBLE))
        ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    // Showing the window runs procedures too, so the handle is returned only if it still stands.
    return find(hwnd) ? hwnd : nullptr;
}

// Takes down owned windows, hides this one, tells a child's parent, and then sends the two rounds
// of destroy messages. A window already being destroyed gives TRUE and is left to the call in
// progress. Descendants go through send_destroy and send_ncdestroy directly, so their parents get
// no WM_PARENTNOTIFY for them.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = find_or_fail(hwnd);
    if (!w || w->destroying)
        return w ? TRUE : FALSE;
    // Owned windows go first, as in Win32.
    if (!is_child(*w)) {
        // Collected first, because each DestroyWindow below erases from top_level_order, which
        // would upset a loop running over it.
        std::vector<HWND> owned;
        for (HWND other : top_level_order())
            if (Window* o = find(other); o && o->owner == hwnd)
                owned.push_back(other);
        for (HWND o : owned)
            DestroyWindow(o);
        if (!(w = find(hwnd)))
            return TRUE;
    }
    if (w->style & WS_VISIBLE)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(w = find(hwnd)))
        return TRUE;
    if (is_child(*w) && !(w->ex_style & WS_EX_NOPARENTNOTIFY))
        if (Window* p = find(w->parent))
            call_proc(*p, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id),
                      reinterpret_cast<LPARAM>(hwnd));
    if (!(w = find(hwnd)))
        return TRUE;
    // Runs while the window is still in the table and linked into the tree, before its procedure
    // hears of the destruction.
    on_window_destroyed(*w);
    send_destroy(hwnd);
    send_ncdestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    if (dw::session::is_foreign(hwnd))
        return dw::session::foreign_is_window(hwnd);
    return find(hwnd) != nullptr;
}

// Follows WS_CHILD parents only, so an owned pop-up is not a child of its owner and a window is
// not its own child. Handles that find does not know give FALSE.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = find(hwnd);
    while (w && is_child(*w)) {
        if (w->parent == parent)
            return TRUE;
        w = find(w->parent);
    }
    return FALSE;
}

// For a top-level window this is the owner, or nullptr without one; GetAncestor with GA_PARENT
// gives the true parent only.
HWND GetParent(HWND hwnd) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return nullptr;
    return is_child(*w) ? w->parent : w->owner;
}

// Moves a child window to another parent. Its rectangle is left as it is, so it keeps the same
// offset, now within the new parent's client area. Top-level windows and a null parent are
// refused.
HWND SetParent(HWND hwnd, HWND parent) {
    Window* w = find_or_fail(hwnd);
    Window* p = parent ? find_or_fail(parent) : nullptr;
    if (!w || (parent && !p) || !is_child(*w) || !p)
        return nullptr;
    // Climbs from the new parent to its top-level window. Meeting w on the way means the parent is
    // w itself or lies inside it, and the move would close a loop that the upward walks never
    // leave.
    for (Window* up = p; up; up = is_child(*up) ? find(up->parent) : nullptr)
        if (up == w)
            return nullptr; // a window cannot become its own descendant
    HWND old = w->parent;
    // Must come before unlink, while the window still has its old place under the old parent.
    invalidate_behind(*w);
    unlink(*w);
    w->parent = parent;
    // The moved window goes on top of its new siblings, whereas a created child starts at the
    // bottom.
    p->children.insert(p->children.begin(), hwnd);
    note_tree_changed();
    invalidate(*w, nullptr, true, true, true);
    return old;
}

// The desktop has no Window of its own and nullptr stands for it: CreateWindowExA takes a null
// parent as none, and GetTopWindow(nullptr) gives the topmost top-level window.
HWND GetDesktopWindow() {
    return nullptr;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return nullptr;
    // Siblings are the parent's children, or every top-level window for one that is not a child.
    // Both lists run from top to bottom, so with A, B, C in the list GW_HWNDNEXT from B gives C,
    // the one below, and GW_HWNDPREV gives A.
    const std::vector<HWND>* siblings = &top_level_order();
    if (is_child(*w)) {
        Window* p = find(w->parent);
        if (!p)
            return nullptr;
        siblings = &p->children;
    }
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST:
        return siblings->empty() ? nullptr : siblings->front();
    case GW_HWNDLAST:
        return siblings->empty() ? nullptr : siblings->back();
    case GW_HWNDNEXT:
        return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
    case GW_OWNER:
        return is_child(*w) ? nullptr : w->owner;
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front();
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return is_child(*w) ? w->parent : nullptr;
    case GA_ROOT:
        return top_level_of(w)->handle;
    case GA_ROOTOWNER: {
        // Owners are stored as top-level windows by CreateWindowExA, so climbing from owner to
        // owner needs no further walk through parents.
        Window* root = top_level_of(w);
        while (Window* owner = find(root->owner))
            root = owner;
        return root->handle;
    }
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd)
        return top_level_order().empty() ? nullptr : top_level_order().front();
    return GetWindow(hwnd, GW_CHILD);
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = find_or_fail(hwnd);
    return w && is_child(*w) ? static_cast<int>(w->id) : 0;
}

// Searches direct children only, from the top of the z-order, so of two children with the same id
// the upper one is found.
HWND GetDlgItem(HWND dialog, int id) {
    Window* d = find_or_fail(dialog);
    if (!d)
        return nullptr;
    for (HWND child : d->children)
        if (Window* c = find(child); c && static_cast<int>(c->id) == id)
            return child;
    SetLastError(1421); // ERROR_CONTROL_ID_NOT_FOUND
    return nullptr;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
    if (!proc)
        return FALSE;
    dw::session::ensure_started();
    // Copy first: the callback may create or destroy windows.
    std::vector<HWND> list = top_level_order();
    // A window destroyed by an earlier callback is still in the copy, and find skips it. Our own
    // windows are listed before the foreign ones.
    for (HWND h : list)
        if (find(h) && !proc(h, param))
            return TRUE;
    for (HWND h : dw::session::foreign_windows())
        if (!proc(h, param))
            return TRUE;
    return TRUE;
}

namespace {
// Visits each child before its own children, so a parent with A (holding A1) and B gives A, A1, B.
// False means the callback asked to stop, and it passes up through every level to end the whole
// walk.
bool enum_children(HWND parent, WNDENUMPROC proc, LPARAM param) {
    Window* p = find(parent);
    if (!p)
        return true;
    std::vector<HWND> kids = p->children;
    for (HWND child : kids) {
        if (!find(child))
            continue;
        if (!proc(child, param))
            return false;
        // If the callback destroyed child, this call finds no window, returns true, and the walk
        // goes on with the next sibling.
        if (!enum_children(child, proc, param))
            return false;
    }
    return true;
}
} // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
    if (!proc || !find_or_fail(parent))
        return FALSE;
    enum_children(parent, proc, param);
    return TRUE;
}

// ---- Window longs ----

namespace {
// The whole value must fit in the extra bytes. With 8 of them a 4-byte LONG fits at index 4, as 4
// + 4 = 8, but an 8-byte value there does not. The sign is tested first because the cast would
// turn a negative index into a huge one.
bool extra_range(const Window& w, int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) + size <= w.extra.size();
}

void set_style(Window& w, int index, DWORD value) {
    HWND h = w.handle;
    // Laid out like Win32's STYLESTRUCT. The procedure may change new_style during
    // WM_STYLECHANGING, and what it leaves there is what gets applied.
    struct {
        DWORD old_style, new_style;
    } ss{index == GWL_STYLE ? w.style : w.ex_style, value};
    call_proc(w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    // The procedure may have destroyed the window, so w must not be used past this point.
    Window* again = find(h);
    if (!again)
        return;
    // WS_VISIBLE and WS_CHILD change only through their own functions.
    if (index == GWL_STYLE)
        again->style =
            (ss.new_style & ~(WS_VISIBLE | WS_CHILD)) | (again->style & (WS_VISIBLE | WS_CHILD));
    else
        again->ex_style = ss.new_style;
    note_tree_changed();
    call_proc(*again, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
}
} // namespace

// The named indexes are negative and anything else is a byte offset into the class's extra window
// bytes. An index that is neither sets ERROR_INVALID_INDEX and gives 0.
LONG GetWindowLongA(HWND hwnd, int index) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->ex_style);
    case GWL_ID:
        return static_cast<LONG>(w->id);
    default:
        if (extra_range(*w, index, sizeof(LONG))) {
            LONG v;
            // Copied bytewise, since a program may pick an offset that is not aligned for the
            // type.
            std::memcpy(&v, w->extra.data() + index, sizeof v);
            return v;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return 0;
    // Read before the change, because set_style may end with the window destroyed; after it only
    // this value is used.
    LONG old = GetWindowLongA(hwnd, index);
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
        set_style(*w, index, static_cast<DWORD>(value));
        return old;
    case GWL_ID:
        w->id = static_cast<UINT_PTR>(value);
        return old;
    default:
        if (extra_range(*w, index, sizeof(LONG))) {
            std::memcpy(w->extra.data() + index, &value, sizeof value);
            return old;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA:
        return w->user_data;
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(is_child(*w) ? w->parent : w->owner);
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWLP_ID:
        return GetWindowLongA(hwnd, index);
    default:
        if (extra_range(*w, index, sizeof(LONG_PTR))) {
            LONG_PTR v;
            std::memcpy(&v, w->extra.data() + index, sizeof v);
            return v;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        // Refusing null keeps the current procedure in place; call_proc answers 0 without calling
        // anything when a window has none.
        if (!value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // Replaces the procedure for this window only, not for its class. The old one is returned
        // so that the new one can pass messages on through CallWindowProcA.
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_USERDATA:
        w->user_data = value;
        return old;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWLP_ID:
        return SetWindowLongA(hwnd, index, static_cast<LONG>(value));
    default:
        if (extra_range(*w, index, sizeof(LONG_PTR))) {
            std::memcpy(w->extra.data() + index, &value, sizeof value);
            return old;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

// Runs the given procedure, typically the one a subclass replaced, rather than the window's
// current one. A handle that find does not know is still passed on, just without the hold on the
// window.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!proc)
        return 0;
    Window* w = find(hwnd);
    if (!w)
        return proc(hwnd, msg, wp, lp);
    // Keep the window allocated for the whole call, like call_proc.
    ++w->in_send;
    LRESULT r = proc(hwnd, msg, wp, lp);
    if (--w->in_send == 0 && w->dead)
        release(hwnd);
    return r;
}

// Setting a name again replaces its value. Names are compared with case, and integer atoms are
// refused because the name is used as a string key.
BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = find_or_fail(hwnd);
    if (!w || !name || IS_INTRESOURCE(name))
        return FALSE;
    w->props[name] = data;
    return TRUE;
}

// Uses find rather than find_or_fail, so asking about a dead window leaves the last error alone.
HANDLE GetPropA(HWND hwnd, LPCSTR name) {
    Window* w = find(hwnd);
    if (!w || !name || IS_INTRESOURCE(name))
        return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}

// Gives the stored handle back to the caller. The property map never frees what its handles refer
// to, so a window destroyed with properties left just drops the values.
HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
    Window* w = find(hwnd);
    if (!w || !name || IS_INTRESOURCE(name))
        return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end())
        return nullptr;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

// ---- Window text ----

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!find_or_fail(hwnd))
        return FALSE;
    // The text travels as a message, so a procedure can keep or draw it in its own way. A null
    // text is sent as an empty string.
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                         : FALSE;
}

// find_or_fail knows only our own windows, so a foreign handle gives 0 here, although SendMessageA
// itself could reach it.
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0 || !find_or_fail(hwnd))
        return 0;
    // Leaves the caller an empty string if the procedure writes nothing.
    buffer[0] = 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (!find_or_fail(hwnd))
        return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
