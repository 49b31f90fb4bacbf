/*
 * Records the messages sent to chosen windows and compares them with an expected sequence.
 * Watching a window replaces its procedure with a shared hook, which finds the current log through
 * a global pointer, stores the message and passes it to the procedure that was there before.
 * Storing comes first, so messages sent from within a handler follow the one that caused them. A
 * check consumes the log, so each covers what arrived since the last.
 */
#include "msg_sequence.h"

#include "win32/controls.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace dw::test {

namespace {
// A window procedure has no argument for the log, so the hook finds it here. The log constructed
// last is the one that records.
MsgLog* g_active = nullptr;

// Lists messages about painting, hovering, timers and queries, which would clutter a sequence. It
// applies only while no explicit filter is set.
bool noisy(UINT m) {
    switch (m) {
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETDLGCODE:
    case WM_GETICON:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_GETFONT:
    case WM_TIMER:
    case WM_ENTERIDLE:
    case WM_QUERYUISTATE:
    case WM_DRAWITEM:
        return true;
    default:
        return false;
    }
}

// Zero prints as plain "0" and other values with a 0x prefix; a line is cut at 159 characters.
std::string describe(const std::string& window, UINT m, WPARAM wp, LPARAM lp) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-8s %-20s wp=%#llx lp=%#llx", window.c_str(),
                  MsgLog::name_of(m), static_cast<unsigned long long>(wp),
                  static_cast<unsigned long long>(lp));
    return buf;
}
} // namespace

MsgLog::MsgLog() {
    g_active = this;
}

MsgLog::~MsgLog() {
    // The old procedure goes back only if the hook is still the outermost one. If another subclass
    // was put on top, restoring would cut that one out too.
    for (const Watched& w : m_watched)
        if (IsWindow(w.hwnd) &&
            GetWindowLongPtrA(w.hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&hook))
            SetWindowLongPtrA(w.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(w.old));
    // A newer log may have taken over, and its pointer must survive the end of an older one.
    if (g_active == this)
        g_active = nullptr;
}

// Watch a window once per log: a second call would save the hook as its own predecessor, and the
// hook would call itself without end.
void MsgLog::watch(HWND hwnd, const std::string& name) {
    WNDPROC old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&hook)));
    m_watched.push_back({hwnd, name, old});
}

LRESULT CALLBACK MsgLog::hook(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    MsgLog* self = g_active;
    WNDPROC old = DefWindowProcA;
    std::string name = "?";
    if (self)
        for (const Watched& w : self->m_watched)
            if (w.hwnd == hwnd) {
                old = w.old;
                name = w.name;
            }
    if (self) {
        // A filter in m_only replaces the noise list, so naming WM_PAINT there records it.
        const bool wanted =
            self->m_only.empty()
                ? !noisy(msg)
                : std::find(self->m_only.begin(), self->m_only.end(), msg) != self->m_only.end();
        if (wanted)
            self->m_log.push_back({name, msg, wp, lp});
    }
    return CallWindowProcA(old, hwnd, msg, wp, lp);
}

std::vector<Recorded> MsgLog::of(UINT message) const {
    std::vector<Recorded> out;
    for (const Recorded& r : m_log)
        if (r.message == message)
            out.push_back(r);
    return out;
}

// Walks both lists once without looking ahead. For a log of A, C against A, optional B, C, the B
// is skipped and C matches. An optional entry that matches takes the message, so optional A then
// required A needs two of them.
void MsgLog::check(std::span<const Expected> expected, const char* file, int line) {
    size_t a = 0;
    bool ok = true;
    std::ostringstream report;
    for (size_t e = 0; e < expected.size(); ++e) {
        const Expected& x = expected[e];
        // Window and message always count; the parameters count only when their flag is set,
        // though the report prints them regardless. The bounds test comes first, so an exhausted
        // log is simply no match.
        const bool hit = a < m_log.size() && m_log[a].window == x.window &&
                         m_log[a].message == x.message &&
                         (!(x.flags & kWparam) || m_log[a].wparam == x.wparam) &&
                         (!(x.flags & kLparam) || m_log[a].lparam == x.lparam);
        if (hit) {
            ++a;
            continue;
        }
        if (x.flags & kOptional)
            continue;
        ok = false;
        break;
    }
    // Recorded messages beyond the expected ones are a failure as well.
    if (a != m_log.size())
        ok = false;
    if (!ok) {
        report << "message sequence differs\n  expected:\n";
        for (const Expected& x : expected)
            report << "    " << describe(x.window, x.message, x.wparam, x.lparam)
                   << ((x.flags & kOptional) ? " (optional)" : "") << "\n";
        report << "  actual:\n";
        for (const Recorded& r : m_log)
            report << "    " << describe(r.window, r.message, r.wparam, r.lparam) << "\n";
        ADD_FAILURE_AT(file, line) << report.str();
    }
    // Emptied on success and failure alike, so one mismatch does not spill into the next check.
    m_log.clear();
}

const char* MsgLog::name_of(UINT m) {
    switch (m) {
        // clang-format cannot settle on a layout for a run of case macros.
        // clang-format off
#define NAME(x) case x: return #x;
    // Every entry becomes a case label, so two names with the same value cannot both be listed.
    NAME(WM_CREATE) NAME(WM_DESTROY) NAME(WM_MOVE) NAME(WM_SIZE) NAME(WM_ACTIVATE) NAME(WM_SETFOCUS)
    NAME(WM_KILLFOCUS) NAME(WM_ENABLE) NAME(WM_SETTEXT) NAME(WM_GETTEXT) NAME(WM_PAINT) NAME(WM_CLOSE)
    NAME(WM_ERASEBKGND) NAME(WM_SHOWWINDOW) NAME(WM_SETCURSOR) NAME(WM_MOUSEACTIVATE) NAME(WM_DRAWITEM)
    NAME(WM_SETFONT) NAME(WM_WINDOWPOSCHANGING) NAME(WM_WINDOWPOSCHANGED) NAME(WM_NOTIFY) NAME(WM_HELP)
    NAME(WM_CONTEXTMENU) NAME(WM_NCCREATE) NAME(WM_NCDESTROY) NAME(WM_NCCALCSIZE) NAME(WM_NCHITTEST)
    NAME(WM_NCPAINT) NAME(WM_NCACTIVATE) NAME(WM_GETDLGCODE) NAME(WM_KEYDOWN) NAME(WM_KEYUP) NAME(WM_CHAR)
    NAME(WM_SYSKEYDOWN) NAME(WM_SYSKEYUP) NAME(WM_SYSCHAR) NAME(WM_INITDIALOG) NAME(WM_COMMAND)
    NAME(WM_SYSCOMMAND) NAME(WM_TIMER) NAME(WM_HSCROLL) NAME(WM_VSCROLL) NAME(WM_CTLCOLOREDIT)
    NAME(WM_CTLCOLORBTN) NAME(WM_CTLCOLORSTATIC) NAME(WM_MOUSEMOVE) NAME(WM_LBUTTONDOWN) NAME(WM_LBUTTONUP)
    NAME(WM_LBUTTONDBLCLK) NAME(WM_RBUTTONDOWN) NAME(WM_RBUTTONUP) NAME(WM_PARENTNOTIFY)
    NAME(WM_CAPTURECHANGED) NAME(WM_CUT) NAME(WM_COPY) NAME(WM_PASTE) NAME(WM_HOTKEY) NAME(WM_STYLECHANGING)
    NAME(WM_STYLECHANGED) NAME(WM_NCLBUTTONDOWN) NAME(WM_NCLBUTTONUP) NAME(WM_MOUSEWHEEL)
    NAME(WM_ENTERSIZEMOVE) NAME(WM_EXITSIZEMOVE) NAME(WM_SETICON) NAME(WM_QUERYDRAGICON)
    NAME(WM_ICONERASEBKGND) NAME(WM_ACTIVATEAPP) NAME(WM_GETMINMAXINFO) NAME(WM_USER)
    NAME(WM_ENTERMENULOOP) NAME(WM_EXITMENULOOP) NAME(WM_INITMENU) NAME(WM_INITMENUPOPUP)
    NAME(WM_MENUSELECT) NAME(WM_MENUCHAR) NAME(WM_NCRBUTTONUP) NAME(WM_NCRBUTTONDOWN)
    NAME(WM_NEXTDLGCTL) NAME(WM_ENTERIDLE) NAME(WM_NULL) NAME(EM_SETSEL) NAME(BM_GETCHECK)
    NAME(BM_SETCHECK) NAME(BM_GETSTATE) NAME(BM_SETSTATE) NAME(BM_SETSTYLE) NAME(BM_CLICK)
#undef NAME
            // clang-format on
            default : {
            // Static so that the pointer outlives the call, but shared: the next unlisted message
            // overwrites it. The longest text, "msg 0x" and eight digits, takes 15 of the 16 bytes
            // with its terminator.
            static char buf[16];
            std::snprintf(buf, sizeof buf, "msg %#x", m);
            return buf;
        }
    }
}

} // namespace dw::test
