// Startup notification (freedesktop.org): a launcher that starts us with
// DESKTOP_STARTUP_ID shows its feedback (a busy pointer, a task list entry)
// until we say that the launch is complete. The id goes on our first window,
// so that the manager gives it the focus the launch's time earns, and a
// "remove" message on the root window ends the feedback: after that window
// is mapped, or at the end when we never show one (a second start that
// hands over to the running copy).
#include "x11_display.h"

#include <cstdlib>
#include <string_view>

namespace dw::display::x11 {

namespace {

// Ids come from whatever launched us: text of a sane length without control
// characters, or none.
bool usable_id(std::string_view id) {
    if (id.empty() || id.size() > 1024)
        return false;
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// The launch's time is the number after the id's last "_TIME"; 0 without one.
Time time_of_id(std::string_view id) {
    const size_t at = id.rfind("_TIME");
    if (at == std::string_view::npos)
        return CurrentTime;
    uint64_t t = 0;
    size_t i = at + 5;
    for (; i < id.size() && id[i] >= '0' && id[i] <= '9' && t <= 0xFFFFFFFF; ++i)
        t = t * 10 + static_cast<uint64_t>(id[i] - '0');
    if (i == at + 5 || t > 0xFFFFFFFF)
        return CurrentTime;
    return static_cast<Time>(t);
}

// A value of the protocol's messages: as it is, or in double quotes with
// quotes and backslashes escaped when it holds a space or either of them.
std::string quoted(std::string_view value) {
    if (value.find_first_of(" \"\\") == std::string_view::npos)
        return std::string(value);
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

} // namespace

void X11Display::take_startup_id() {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    if (!id)
        return;
    std::string value = id;
    // The programs we start (a browser for a link) are not this launch.
    unsetenv("DESKTOP_STARTUP_ID");
    if (!usable_id(value))
        return;
    m_startup_id = std::move(value);
    m_user_time = time_of_id(m_startup_id);
}

// Before a managed window is mapped: the user's time, so that the manager
// can tell whether the window should take the focus, and on the launch's
// window (the first window of our own) its id.
void X11Display::prepare_map(Surface& s) {
    set_user_time_property(s);
    if (m_startup_id.empty() || s.params.owner != kNoSurface)
        return;
    XChangeProperty(m_dpy, s.window, m_atoms._NET_STARTUP_ID, m_atoms.UTF8_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(m_startup_id.data()),
                    static_cast<int>(m_startup_id.size()));
}

// The message goes to the root window in pieces of twenty bytes, the first
// as _NET_STARTUP_INFO_BEGIN, all from one window of ours, with the text's
// terminating zero.
void X11Display::complete_launch() {
    if (m_startup_id.empty() || !alive())
        return;
    std::string text = "remove: ID=" + quoted(m_startup_id);
    text += '\0';
    for (size_t at = 0; at < text.size(); at += 20) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = m_clip_window;
        ev.xclient.message_type =
            at == 0 ? m_atoms._NET_STARTUP_INFO_BEGIN : m_atoms._NET_STARTUP_INFO;
        ev.xclient.format = 8;
        text.copy(ev.xclient.data.b, 20, at);
        XSendEvent(m_dpy, m_root, False, PropertyChangeMask, &ev);
    }
    m_startup_id.clear();
    XFlush(m_dpy);
}

} // namespace dw::display::x11
