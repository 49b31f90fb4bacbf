// The CLIPBOARD and PRIMARY selections (ICCCM 2): owning them, answering
// requests for our text, reading another owner's text, and handing the
// clipboard's to a clipboard manager at exit so that it outlives the
// program. PRIMARY is the text last selected, which a middle click pastes.
#include "x11_display.h"

#include "errors.h"
#include "text_property.h"

#include <algorithm>

namespace dw::display::x11 {

namespace {
constexpr int kReadTimeoutMs = 1000;
constexpr int kManagerTimeoutMs = 2000;
constexpr uint64_t kIncrIdleMs = 5000;

// Reads a whole property in pieces; `remove` deletes it once read.
bool read_property(::Display* dpy, Window w, Atom property, bool remove, Atom& type, int& format,
                   std::string& out) {
    out.clear();
    type = None;
    format = 0;
    long offset = 0;
    for (;;) {
        Atom actual = None;
        int fmt = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ErrorTrap trap(dpy);
        const int status =
            XGetWindowProperty(dpy, w, property, offset, 1 << 16, remove ? True : False,
                               AnyPropertyType, &actual, &fmt, &count, &after, &data);
        if (status != Success || trap.failed()) {
            if (data)
                XFree(data);
            return false;
        }
        type = actual;
        format = fmt;
        if (data) {
            // Format-32 data arrives as longs; text is format 8.
            const size_t unit = fmt == 32 ? sizeof(long) : fmt == 16 ? sizeof(short) : 1;
            out.append(reinterpret_cast<const char*>(data), count * unit);
            XFree(data);
        }
        if (actual == None || after == 0)
            return true;
        offset += static_cast<long>(count * (fmt == 8 ? 1 : fmt == 16 ? 2 : 4) / 4);
    }
}

// Another owner's text in UTF-8. UTF-8 comes as it was sent, malformed or
// not: what such bytes mean is the reader's rule, not ours to drop.
std::optional<std::string> decode_text(::Display* dpy, Atom type, const Atoms& atoms,
                                       const std::string& data) {
    if (type == atoms.UTF8_STRING)
        return data;
    if (type == XA_STRING || type == atoms.COMPOUND_TEXT)
        return from_property_text(dpy, type, data);
    return std::nullopt;
}
} // namespace

X11Display::OwnedSelection* X11Display::owned_selection(Atom selection) {
    if (selection == m_atoms.CLIPBOARD)
        return &m_clipboard;
    if (selection == XA_PRIMARY)
        return &m_primary;
    return nullptr;
}

void X11Display::publish_clipboard(const std::string& text) {
    if (!alive())
        return;
    m_clipboard.text = text;
    const Time t = server_time();
    XSetSelectionOwner(m_dpy, m_atoms.CLIPBOARD, m_clip_window, t);
    m_clipboard.owned = XGetSelectionOwner(m_dpy, m_atoms.CLIPBOARD) == m_clip_window;
    if (m_clipboard.owned)
        m_clipboard.time = t;
}

// A selection follows the user's pointer or keys, so while it is ours
// only its text changes; taking it is stamped with the user's input that
// made it (ICCCM), which costs no round trip for a server time.
void X11Display::publish_primary(const std::string& text) {
    if (!alive())
        return;
    m_primary.text = text;
    if (m_primary.owned)
        return;
    const Time t = m_user_time != CurrentTime ? m_user_time : server_time();
    XSetSelectionOwner(m_dpy, XA_PRIMARY, m_clip_window, t);
    m_primary.owned = XGetSelectionOwner(m_dpy, XA_PRIMARY) == m_clip_window;
    if (m_primary.owned)
        m_primary.time = t;
}

void X11Display::withdraw_primary() {
    if (!alive() || !m_primary.owned)
        return;
    m_primary.owned = false;
    m_primary.text.clear();
    XSetSelectionOwner(m_dpy, XA_PRIMARY, None, m_primary.time);
    XFlush(m_dpy);
}

std::optional<std::string> X11Display::read_clipboard() {
    return read_selection(m_atoms.CLIPBOARD);
}

std::optional<std::string> X11Display::read_primary() {
    return read_selection(XA_PRIMARY);
}

std::optional<std::string> X11Display::read_selection(Atom selection) {
    if (!alive())
        return std::nullopt;
    const OwnedSelection& sel = *owned_selection(selection);
    const Window owner = XGetSelectionOwner(m_dpy, selection);
    if (owner == m_clip_window && sel.owned)
        return sel.text;
    if (owner == None)
        return std::nullopt;
    // The best type first; an owner that does not answer at all is not
    // asked again.
    for (const Atom target : {m_atoms.UTF8_STRING, m_atoms.COMPOUND_TEXT, Atom(XA_STRING)}) {
        bool answered = false;
        if (auto text = fetch_selection(selection, target, answered))
            return text;
        if (!answered)
            break;
    }
    return std::nullopt;
}

// Asks the owner for the text as `target` and waits (bounded) for it,
// following an INCR transfer when the owner sends it in pieces. `answered`
// tells a refusal from silence.
std::optional<std::string> X11Display::fetch_selection(Atom selection, Atom target,
                                                       bool& answered) {
    XDeleteProperty(m_dpy, m_clip_window, m_atoms.DW_SELECTION);
    XConvertSelection(m_dpy, selection, target, m_atoms.DW_SELECTION, m_clip_window, CurrentTime);
    XEvent ev;
    m_fetching = selection;
    auto notified = [](const XEvent& e, const X11Display& d) {
        return e.type == SelectionNotify && e.xselection.requestor == d.m_clip_window &&
               e.xselection.selection == d.m_fetching;
    };
    const uint64_t deadline = now_ms() + kReadTimeoutMs;
    answered = wait_for(ev, kReadTimeoutMs, notified);
    if (!answered || ev.xselection.property == None)
        return std::nullopt;

    Atom type = None;
    int format = 0;
    std::string data;
    if (!read_property(m_dpy, m_clip_window, m_atoms.DW_SELECTION, true, type, format, data))
        return std::nullopt;
    if (type != m_atoms.INCR)
        return decode_text(m_dpy, type, m_atoms, data);

    // Deleting the INCR property (done by the read) asks for the first
    // piece; each piece is a new value, and an empty one ends the transfer.
    auto new_piece = [](const XEvent& e, const X11Display& d) {
        return e.type == PropertyNotify && e.xproperty.window == d.m_clip_window &&
               e.xproperty.atom == d.m_atoms.DW_SELECTION && e.xproperty.state == PropertyNewValue;
    };
    std::string text;
    Atom text_type = None;
    for (;;) {
        const uint64_t now = now_ms();
        if (now >= deadline || !wait_for(ev, static_cast<int>(deadline - now), new_piece))
            return std::nullopt;
        std::string piece;
        if (!read_property(m_dpy, m_clip_window, m_atoms.DW_SELECTION, true, type, format, piece))
            return std::nullopt;
        if (type == None)
            continue; // a stale notification; the piece is still to come
        if (piece.empty())
            break;
        text_type = type;
        text += piece;
    }
    return decode_text(m_dpy, text_type, m_atoms, text);
}

// Writes one conversion of the selection's text on the requestor's
// property. False when the target is not one we offer.
bool X11Display::convert_selection(const OwnedSelection& sel, Window requestor, Atom target,
                                   Atom property, Atom& type_out) {
    if (target == m_atoms.TARGETS) {
        const Atom targets[] = {
            m_atoms.TARGETS,   m_atoms.TIMESTAMP, m_atoms.MULTIPLE,      m_atoms.UTF8_STRING,
            XA_STRING,         m_atoms.TEXT,      m_atoms.COMPOUND_TEXT, m_atoms.text_plain_utf8,
            m_atoms.text_plain};
        XChangeProperty(m_dpy, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets),
                        static_cast<int>(std::size(targets)));
        type_out = XA_ATOM;
        return true;
    }
    if (target == m_atoms.TIMESTAMP) {
        const long t = static_cast<long>(sel.time);
        XChangeProperty(m_dpy, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&t), 1);
        type_out = XA_INTEGER;
        return true;
    }
    std::string data;
    if (target == m_atoms.UTF8_STRING || target == m_atoms.text_plain_utf8) {
        data = sel.text;
        type_out = target;
    } else if (target == m_atoms.text_plain) {
        // Plain text names no character set: ASCII, as the toolkits send
        // it, with '?' for the rest (Latin-1's '?' for each character first).
        auto latin1 = to_property_text(m_dpy, sel.text, XStringStyle);
        if (!latin1)
            return false;
        data = std::move(latin1->bytes);
        for (char& c : data)
            if (static_cast<unsigned char>(c) >= 0x80)
                c = '?';
        type_out = target;
    } else if (target == XA_STRING || target == m_atoms.TEXT || target == m_atoms.COMPOUND_TEXT) {
        auto converted = to_property_text(
            m_dpy, sel.text, target == m_atoms.COMPOUND_TEXT ? XCompoundTextStyle : XStringStyle);
        // TEXT lets the owner choose: Latin-1 when it holds the text exactly,
        // else UTF-8.
        if (target == m_atoms.TEXT && (!converted || !converted->exact))
            converted = PropertyText{.type = m_atoms.UTF8_STRING, .bytes = sel.text};
        if (!converted)
            return false;
        data = std::move(converted->bytes);
        type_out = converted->type;
    } else {
        return false;
    }
    if (data.size() <= m_max_property_bytes) {
        XChangeProperty(m_dpy, requestor, property, type_out, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
        return true;
    }
    // Too large for one request: announce the size, then send a piece each
    // time the requestor deletes the property.
    XSelectInput(m_dpy, requestor, PropertyChangeMask);
    const long size = static_cast<long>(data.size());
    XChangeProperty(m_dpy, requestor, property, m_atoms.INCR, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    std::erase_if(m_transfers, [&](const IncrTransfer& t) {
        return t.requestor == requestor && t.property == property;
    });
    m_transfers.push_back({.requestor = requestor,
                           .property = property,
                           .type = type_out,
                           .data = std::move(data),
                           .deadline_ms = now_ms() + kIncrIdleMs});
    return true;
}

void X11Display::handle_selection_request(const XSelectionRequestEvent& req) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = m_dpy;
    reply.requestor = req.requestor;
    reply.selection = req.selection;
    reply.target = req.target;
    reply.time = req.time;
    reply.property = None;
    // Obsolete requestors name no property; ICCCM says use the target.
    const Atom property = req.property != None ? req.property : req.target;
    const OwnedSelection* sel = owned_selection(req.selection);
    const bool ours = sel && sel->owned && req.owner == m_clip_window &&
                      (req.time == CurrentTime || req.time >= sel->time);
    if (ours && req.target == m_atoms.MULTIPLE && req.property != None) {
        // A list of (target, property) pairs; failed ones become None.
        Atom type = None;
        int format = 0;
        std::string pairs;
        if (read_property(m_dpy, req.requestor, req.property, false, type, format, pairs) &&
            format == 32) {
            auto* atoms = reinterpret_cast<long*>(pairs.data());
            const size_t n = pairs.size() / sizeof(long) / 2;
            for (size_t i = 0; i < n; ++i) {
                Atom converted = None;
                const Atom t = static_cast<Atom>(atoms[2 * i]);
                const Atom p = static_cast<Atom>(atoms[2 * i + 1]);
                if (t == m_atoms.MULTIPLE ||
                    !convert_selection(*sel, req.requestor, t, p, converted))
                    atoms[2 * i + 1] = None;
            }
            XChangeProperty(m_dpy, req.requestor, req.property, m_atoms.ATOM_PAIR, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(atoms),
                            static_cast<int>(2 * n));
            reply.property = req.property;
        }
    } else if (ours) {
        Atom type = None;
        if (convert_selection(*sel, req.requestor, req.target, property, type))
            reply.property = property;
    }
    XEvent ev;
    ev.xselection = reply;
    XSendEvent(m_dpy, req.requestor, False, NoEventMask, &ev);
    XFlush(m_dpy);
}

void X11Display::handle_incr_property(const XPropertyEvent& ev) {
    if (ev.state != PropertyDelete)
        return;
    for (auto it = m_transfers.begin(); it != m_transfers.end(); ++it) {
        if (it->requestor != ev.window || it->property != ev.atom)
            continue;
        const size_t n = std::min(m_max_property_bytes, it->data.size() - it->offset);
        XChangeProperty(m_dpy, it->requestor, it->property, it->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(it->data.data() + it->offset),
                        static_cast<int>(n));
        it->offset += n;
        it->deadline_ms = now_ms() + kIncrIdleMs;
        if (n == 0) {
            const Window requestor = it->requestor;
            m_transfers.erase(it);
            if (std::none_of(m_transfers.begin(), m_transfers.end(),
                             [&](const IncrTransfer& t) { return t.requestor == requestor; }))
                XSelectInput(m_dpy, requestor, NoEventMask);
        }
        XFlush(m_dpy);
        return;
    }
}

// A requestor that stopped reading (or died) does not hold its data forever.
void X11Display::expire_transfers() {
    const uint64_t now = now_ms();
    std::erase_if(m_transfers, [&](const IncrTransfer& t) { return now > t.deadline_ms; });
}

// freedesktop.org's clipboard manager protocol: ask the manager to convert
// CLIPBOARD_MANAGER to SAVE_TARGETS; it then reads our text the usual way,
// which we answer while waiting for its reply.
void X11Display::hand_clipboard_to_manager() {
    if (!m_clipboard.owned || XGetSelectionOwner(m_dpy, m_atoms.CLIPBOARD) != m_clip_window ||
        XGetSelectionOwner(m_dpy, m_atoms.CLIPBOARD_MANAGER) == None)
        return;
    const Atom targets[] = {m_atoms.UTF8_STRING, XA_STRING};
    XChangeProperty(m_dpy, m_clip_window, m_atoms.DW_SAVE_TARGETS, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets), 2);
    XConvertSelection(m_dpy, m_atoms.CLIPBOARD_MANAGER, m_atoms.SAVE_TARGETS,
                      m_atoms.DW_SAVE_TARGETS, m_clip_window, CurrentTime);
    XEvent ev;
    auto saved = [](const XEvent& e, const X11Display& d) {
        return e.type == SelectionNotify && e.xselection.requestor == d.m_clip_window &&
               e.xselection.selection == d.m_atoms.CLIPBOARD_MANAGER;
    };
    wait_for(ev, kManagerTimeoutMs, saved);
    // Pieces of a large text may still be in flight to the manager.
    const uint64_t deadline = now_ms() + kManagerTimeoutMs;
    auto never = [](const XEvent&, const X11Display&) { return false; };
    while (!m_transfers.empty() && now_ms() < deadline && alive())
        wait_for(ev, 50, never);
}

} // namespace dw::display::x11
