// The e2e probe: a small program on the display interface that end-to-end
// tests drive. It reads one command per line on stdin, answers each with
// exactly one line on stdout, and reports display events as lines starting
// with "event". Text is UTF-8, as the display speaks it, and travels as hex
// so that any bytes (malformed ones too) survive; key characters are code
// points, also in hex.
//
//   create X Y W H RRGGBB [topmost] [popup|dialog|tooltip|menu] [owner=ID] [title=HEX]
//                                                                   -> created ID
//   show ID 0|1 | move ID X Y W H | raise ID | topmost ID 0|1 | activate ID
//   below ID OTHER TOPMOST | icon ID | moves ID W H X1 Y1 X2 Y2... | iconify-restore ID
//   iconify ID | restore ID | destroy ID | title ID HEX | cursor ID NAME
//   grab ID -> grab ok|fail        ungrab
//   begin-move ID X Y -> begin-move ok|fail (the button pressed at X Y)
//   pixel X Y -> pixel RRGGBB|none rect X Y W H -> rect RRGGBB...
//   snapshot -> snapshot RRGGBB... (the whole screen)   prepare 0|1
//   warp X Y | pointer -> pointer X Y
//   screen | workarea -> L T R B   dpi -> dpi N
//   hotkey ID MODS VK -> hotkey ok|fail      unhotkey ID
//   clip-set HEX | clip-fill N | clip-get -> clip HEX|none
//   clip-save PATH -> clip-save N|none
//   primary-set HEX | primary-drop | primary-get -> primary HEX|none
//   sync | beep | quit
//
// A surface is its colour with a one-pixel border of the inverse colour, so
// that a screenshot shows exactly where its edges are.
#include "display/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace dw::display;

struct ProbeSurface {
    SurfaceId id;
    uint32_t colour;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

std::map<SurfaceId, ProbeSurface> g_surfaces;

std::string hex_of(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string bytes_of(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

void paint(Display& d, ProbeSurface& s, int w, int h) {
    s.width = w;
    s.height = h;
    s.pixels.assign(static_cast<size_t>(w) * h, s.colour);
    const uint32_t border = s.colour ^ 0xFFFFFF;
    for (int x = 0; x < w; ++x)
        s.pixels[x] = s.pixels[static_cast<size_t>(h - 1) * w + x] = border;
    for (int y = 0; y < h; ++y)
        s.pixels[static_cast<size_t>(y) * w] = s.pixels[static_cast<size_t>(y) * w + w - 1] =
            border;
    d.present(s.id, {s.pixels.data(), w, h, w}, {0, 0, w, h});
}

const char* event_name(EventType t) {
    switch (t) {
    case EventType::None:
        return "none";
    case EventType::PointerMove:
        return "pointer-move";
    case EventType::ButtonDown:
        return "button-down";
    case EventType::ButtonUp:
        return "button-up";
    case EventType::Wheel:
        return "wheel";
    case EventType::KeyDown:
        return "key-down";
    case EventType::KeyUp:
        return "key-up";
    case EventType::Hotkey:
        return "hotkey";
    case EventType::CloseRequest:
        return "close";
    case EventType::Activated:
        return "activated";
    case EventType::Deactivated:
        return "deactivated";
    case EventType::Moved:
        return "moved";
    case EventType::Iconified:
        return "iconified";
    case EventType::Restored:
        return "restored";
    case EventType::Exposed:
        return "exposed";
    case EventType::ClipboardLost:
        return "clipboard-lost";
    case EventType::DisplayLost:
        return "display-lost";
    }
    return "?";
}

// Prints an event; returns false when the program should end.
bool report(const Event& e) {
    std::printf("event %s", event_name(e.type));
    switch (e.type) {
    case EventType::PointerMove:
    case EventType::ButtonDown:
    case EventType::ButtonUp:
    case EventType::Wheel:
        std::printf(" surface=%u x=%d y=%d button=%d delta=%d mods=%x", e.surface, e.x, e.y,
                    e.button, e.delta, e.modifiers);
        break;
    case EventType::KeyDown:
    case EventType::KeyUp:
        std::printf(" surface=%u vk=%02x ch=%02x mods=%x repeat=%d", e.surface, e.vk,
                    static_cast<unsigned>(e.ch), e.modifiers, e.repeat ? 1 : 0);
        break;
    case EventType::Hotkey:
        std::printf(" %d", e.hotkey_id);
        break;
    case EventType::Moved:
        std::printf(" %u %d %d %d %d", e.surface, e.rect.left, e.rect.top, e.rect.right,
                    e.rect.bottom);
        break;
    default:
        if (e.surface)
            std::printf(" %u", e.surface);
    }
    std::printf("\n");
    return e.type != EventType::DisplayLost;
}

Cursor cursor_named(const std::string& name) {
    static const std::map<std::string, Cursor> names = {
        {"arrow", Cursor::Arrow}, {"hand", Cursor::Hand}, {"ibeam", Cursor::IBeam},
        {"cross", Cursor::Cross}, {"wait", Cursor::Wait}, {"sizeall", Cursor::SizeAll},
        {"no", Cursor::No}};
    auto it = names.find(name);
    return it == names.end() ? Cursor::Arrow : it->second;
}

// Runs one command; returns false for quit.
bool run(Display& d, const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    unsigned id = 0;
    if (cmd == "create") {
        SurfaceParams p;
        int x, y, w, h;
        std::string colour, opt;
        in >> x >> y >> w >> h >> colour;
        p.rect = {x, y, x + w, y + h};
        while (in >> opt) {
            if (opt == "topmost")
                p.topmost = true;
            else if (opt == "popup")
                p.kind = SurfaceKind::Popup;
            else if (opt == "dialog")
                p.kind = SurfaceKind::Dialog;
            else if (opt == "tooltip")
                p.kind = SurfaceKind::Tooltip;
            else if (opt == "menu")
                p.kind = SurfaceKind::Menu;
            else if (opt.rfind("owner=", 0) == 0)
                p.owner = static_cast<SurfaceId>(std::stoul(opt.substr(6)));
            else if (opt.rfind("title=", 0) == 0)
                p.title = bytes_of(opt.substr(6));
        }
        ProbeSurface s{d.create_surface(p), static_cast<uint32_t>(std::stoul(colour, nullptr, 16))};
        if (!s.id) {
            std::printf("created 0\n");
            return true;
        }
        // The window system's order: show, restack, then paint.
        d.show_surface(s.id, true);
        d.restack_surface(s.id, p.topmost, kNoSurface);
        auto& stored = g_surfaces[s.id] = std::move(s);
        paint(d, stored, w, h);
        std::printf("created %u\n", stored.id);
    } else if (cmd == "show") {
        int v = 1;
        in >> id >> v;
        d.show_surface(id, v != 0);
        std::printf("show\n");
    } else if (cmd == "move") {
        int x, y, w, h;
        in >> id >> x >> y >> w >> h;
        d.move_surface(id, {x, y, x + w, y + h});
        if (auto it = g_surfaces.find(id); it != g_surfaces.end())
            paint(d, it->second, w, h);
        std::printf("move\n");
    } else if (cmd == "moves") {
        // Several moves at once, as a window system's handler may make them,
        // with no event handled in between.
        int w, h, x, y;
        in >> id >> w >> h;
        auto it = g_surfaces.find(id);
        while (in >> x >> y) {
            d.move_surface(id, {x, y, x + w, y + h});
            if (it != g_surfaces.end())
                paint(d, it->second, w, h);
        }
        std::printf("moves\n");
    } else if (cmd == "iconify-restore") {
        in >> id;
        d.iconify_surface(id);
        d.restore_surface(id);
        std::printf("iconify-restore\n");
    } else if (cmd == "raise") {
        in >> id;
        d.restack_surface(id, false, kNoSurface);
        std::printf("raise\n");
    } else if (cmd == "below") {
        // Restacks ID directly below OTHER, within ID's band.
        unsigned other = 0;
        int top = 0;
        in >> id >> other >> top;
        d.restack_surface(id, top != 0, other);
        std::printf("below\n");
    } else if (cmd == "icon") {
        // A 2x2 icon: opaque red, green, blue, and half-transparent white.
        const uint32_t argb[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
        in >> id;
        d.set_icon(id, 2, 2, argb);
        std::printf("icon\n");
    } else if (cmd == "topmost") {
        int v = 1;
        in >> id >> v;
        d.restack_surface(id, v != 0, kNoSurface);
        std::printf("topmost\n");
    } else if (cmd == "activate") {
        in >> id;
        d.activate_surface(id);
        std::printf("activate\n");
    } else if (cmd == "iconify") {
        in >> id;
        d.iconify_surface(id);
        std::printf("iconify\n");
    } else if (cmd == "restore") {
        in >> id;
        d.restore_surface(id);
        std::printf("restore\n");
    } else if (cmd == "destroy") {
        in >> id;
        d.destroy_surface(id);
        g_surfaces.erase(id);
        std::printf("destroy\n");
    } else if (cmd == "title") {
        std::string hex;
        in >> id >> hex;
        d.set_title(id, bytes_of(hex));
        std::printf("title\n");
    } else if (cmd == "cursor") {
        std::string name;
        in >> id >> name;
        d.set_cursor(id, cursor_named(name));
        std::printf("cursor\n");
    } else if (cmd == "grab") {
        in >> id;
        std::printf("grab %s\n", d.grab_pointer(id) ? "ok" : "fail");
    } else if (cmd == "begin-move") {
        int x, y;
        in >> id >> x >> y;
        std::printf("begin-move %s\n", d.begin_move(id, {x, y}, 1) ? "ok" : "fail");
    } else if (cmd == "ungrab") {
        d.ungrab_pointer();
        std::printf("ungrab\n");
    } else if (cmd == "pixel") {
        int x, y;
        in >> x >> y;
        const uint32_t p = d.read_pixel({x, y});
        if (p == dw::display::kNoPixel)
            std::printf("pixel none\n");
        else
            std::printf("pixel %06x\n", p);
    } else if (cmd == "snapshot") {
        const auto snap = d.snapshot_screen();
        if (!snap) {
            std::printf("snapshot fail\n");
        } else {
            std::printf("snapshot");
            const dw::display::PixelView& v = snap->pixels;
            for (int y = 0; y < v.height; ++y)
                for (int x = 0; x < v.width; ++x)
                    std::printf(" %06x",
                                v.pixels[static_cast<size_t>(y) * v.stride + x] & 0xFFFFFF);
            std::printf("\n");
        }
    } else if (cmd == "prepare") {
        int wanted = 0;
        in >> wanted;
        d.prepare_snapshots(wanted != 0);
        std::printf("prepare\n");
    } else if (cmd == "rect") {
        int x, y, w, h;
        in >> x >> y >> w >> h;
        std::vector<uint32_t> px(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0));
        if (!d.read_rect({x, y, x + w, y + h}, px.data(), w)) {
            std::printf("rect fail\n");
        } else {
            std::printf("rect");
            for (uint32_t p : px)
                std::printf(" %06x", p);
            std::printf("\n");
        }
    } else if (cmd == "warp") {
        int x, y;
        in >> x >> y;
        d.warp_pointer({x, y});
        std::printf("warp\n");
    } else if (cmd == "pointer") {
        const Point p = d.pointer_position();
        std::printf("pointer %d %d\n", p.x, p.y);
    } else if (cmd == "screen" || cmd == "workarea") {
        const Rect r = cmd == "screen" ? d.screen_rect() : d.work_area();
        std::printf("%s %d %d %d %d\n", cmd.c_str(), r.left, r.top, r.right, r.bottom);
    } else if (cmd == "dpi") {
        std::printf("dpi %d\n", d.dpi());
    } else if (cmd == "hotkey") {
        int hid;
        unsigned mods, vk;
        in >> hid >> std::hex >> mods >> vk;
        std::printf("hotkey %s\n", d.register_hotkey(hid, mods, vk) ? "ok" : "fail");
    } else if (cmd == "unhotkey") {
        int hid;
        in >> hid;
        d.unregister_hotkey(hid);
        std::printf("unhotkey\n");
    } else if (cmd == "clip-set") {
        std::string hex;
        in >> hex;
        d.publish_clipboard(bytes_of(hex));
        std::printf("clip-set\n");
    } else if (cmd == "clip-fill") {
        // A large text, the lines that `yes` would print, for INCR transfers.
        size_t n = 0;
        in >> n;
        static const std::string line = "abcdefghijklmnopqrstuvwxyz0123456789\n";
        std::string text;
        while (text.size() < n)
            text += line;
        text.resize(n);
        d.publish_clipboard(text);
        std::printf("clip-fill\n");
    } else if (cmd == "clip-get") {
        const auto text = d.read_clipboard();
        std::printf("clip %s\n", text ? hex_of(*text).c_str() : "none");
    } else if (cmd == "clip-save") {
        std::string path;
        in >> path;
        const auto text = d.read_clipboard();
        if (FILE* f = text ? std::fopen(path.c_str(), "wb") : nullptr) {
            std::fwrite(text->data(), 1, text->size(), f);
            std::fclose(f);
            std::printf("clip-save %zu\n", text->size());
        } else {
            std::printf("clip-save none\n");
        }
    } else if (cmd == "primary-set") {
        std::string hex;
        in >> hex;
        d.publish_primary(bytes_of(hex));
        std::printf("primary-set\n");
    } else if (cmd == "primary-drop") {
        d.withdraw_primary();
        std::printf("primary-drop\n");
    } else if (cmd == "primary-get") {
        const auto text = d.read_primary();
        std::printf("primary %s\n", text ? hex_of(*text).c_str() : "none");
    } else if (cmd == "sync") {
        // A screen read is a round trip: after it, the server has handled
        // everything sent so far, and the events it caused are here.
        d.read_pixel({0, 0});
        std::printf("sync\n");
    } else if (cmd == "beep") {
        d.beep();
        std::printf("beep\n");
    } else if (cmd == "quit") {
        return false;
    } else {
        std::printf("error unknown command %s\n", cmd.c_str());
    }
    return true;
}

} // namespace

int main() {
    Display& d = current();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    std::string pending;
    bool running = true;
    bool input_open = true;
    while (running) {
        Event e;
        while (d.next_event(e))
            if (!report(e))
                return 0; // the display is gone: end cleanly
        char buf[65536];
        ssize_t n = -1;
        while (input_open && (n = read(0, buf, sizeof buf)) != 0) {
            if (n < 0)
                break;
            pending.append(buf, static_cast<size_t>(n));
        }
        if (input_open && n == 0)
            input_open = false;
        size_t nl;
        while (running && (nl = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            running = run(d, line);
            while (d.next_event(e))
                if (!report(e))
                    return 0;
        }
        if (!input_open)
            running = false;
        if (running) {
            const int fds[] = {0};
            d.wait(-1, fds);
        }
    }
    d.shutdown();
    std::printf("quit\n");
    return 0;
}
