// Loading bitmaps, icons and cursors from a module's resources.
#include "bitmap.h"
#include "icons.h"

#include "win32/internal/gdi_support.h"
#include "win32/internal/resources.h"
#include "win32/user.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <tuple>

using namespace dw;
using namespace dw::gdi;

namespace {

// Finds bitmap, icon and cursor resources by module and name and turns their bytes into GDI
// handles. Icons and cursors are read as .ico or .cur files: icon_entries parses the directory,
// icon_from_file_impl picks the closest image, and icon_from_image decodes it. Shared loads go
// through load_shared_icon, which keeps one permanent handle per module, name, type and requested
// size; other loads make a new object each time. A null instance selects the built-in icons and
// cursors instead.
uint32_t rd16(const uint8_t* p) {
    return p[0] | p[1] << 8;
}
uint32_t rd32(const uint8_t* p) {
    // The top byte is made unsigned before its shift, because 0x80 or more moved up 24 bits does
    // not fit a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Resource names compare without case, numbers as numbers.
std::string name_key(LPCSTR name) {
    std::string s;
    // A number such as 101 becomes "#101", the same key that the string "#101" gives.
    if (IS_INTRESOURCE(name)) {
        s = std::to_string(reinterpret_cast<uintptr_t>(name));
        s.insert(s.begin(), '#');
        return s;
    }
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char above 127 may be.
    for (const char* p = name; *p; ++p)
        s += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return s;
}

struct SharedKey {
    HINSTANCE module;
    std::string name;
    UINT type;
    int cx, cy;
    // The order must cover all five fields; leaving out the size, for example, would make the map
    // treat a 16-pixel and a 32-pixel icon as one entry.
    bool operator<(const SharedKey& o) const {
        return std::tie(module, name, type, cx, cy) <
               std::tie(o.module, o.name, o.type, o.cx, o.cy);
    }
};

// Handles of shared resource images, one per resource and size, living as
// long as the program (LR_SHARED, LoadIconA, LoadCursorA).
std::map<SharedKey, HANDLE>& shared() {
    // Allocated once and never deleted, so the map stays usable while other static objects are
    // destroyed at exit.
    static auto* m = new std::map<SharedKey, HANDLE>;
    return *m;
}

HANDLE find_shared(const SharedKey& key, Kind kind) {
    auto it = shared().find(key);
    if (it == shared().end())
        return nullptr;
    // The handle is checked against the table again. If it no longer names an object of this kind,
    // the result is null and load_shared_icon loads the image anew and replaces the entry.
    return table_get(it->second, kind) ? it->second : nullptr;
}

// A cursor from a module maps to the display shape it most likely shows:
// hotspots at the top-left corner are arrows, anything else (a pointing
// finger has its hotspot at the fingertip) the hand.
display::Cursor guess_shape(POINT hotspot) {
    return hotspot.x <= 2 && hotspot.y <= 2 ? display::Cursor::Arrow : display::Cursor::Hand;
}

HICON icon_from_file_impl(std::span<const uint8_t> file, bool is_icon, int cx, int cy, bool resize,
                          bool permanent) {
    const std::vector<IconEntry> entries = icon_entries(file, is_icon);
    if (entries.empty())
        return nullptr;
    // The closest size wins; of two as close, the larger (a picture loses
    // less shrunk than blown up: at 120 DPI a 20-pixel icon comes from 24
    // pixels, not 16); among equal sizes the most colours.
    long long best_score = 0;
    const IconEntry* best = nullptr;
    for (const IconEntry& e : entries) {
        // Worked example for 20 x 20 at 32 bits: 16 and 24 pixels are both 8 away, but the smaller
        // one gets the extra 1 and scores 17 * 1000 - 32 = 16968 against 16 * 1000 - 32 = 15968,
        // so 24 wins. On equal scores the earlier entry stays.
        const long long distance = std::abs(e.width - cx) + std::abs(e.height - cy);
        const long long score =
            (distance * 2 + (e.width + e.height < cx + cy ? 1 : 0)) * 1000LL - e.bpp;
        if (!best || score < best_score) {
            best_score = score;
            best = &e;
        }
    }
    if (best->image.empty())
        return nullptr;
    // The shape is guessed from the hotspot as the file gives it, before any scaling. Icons pass
    // none.
    std::optional<display::Cursor> shape;
    if (!is_icon)
        shape = guess_shape(best->hotspot);
    // Zero sizes tell make_icon to keep the chosen image's own size.
    return icon_from_image(best->image, is_icon, best->hotspot, resize ? cx : 0, resize ? cy : 0,
                           permanent, shape);
}

} // namespace

namespace dw::gdi {

std::vector<IconEntry> icon_entries(std::span<const uint8_t> file, bool is_icon) {
    std::vector<IconEntry> out;
    // The six-byte header holds a zero word, the type (1 for icons, 2 for cursors) and the number
    // of entries.
    if (file.size() < 6 || rd16(file.data()) != 0 || rd16(file.data() + 2) != (is_icon ? 1u : 2u))
        return out;
    const size_t count = rd16(file.data() + 4);
    // The whole directory, 16 bytes an entry, must lie in the file before any entry is read: three
    // entries need 54 bytes.
    if (count == 0 || 6 + 16 * count > file.size())
        return out;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = file.data() + 6 + 16 * i;
        IconEntry entry;
        // The size is stored in one byte, where 0 stands for 256.
        entry.width = e[0] ? e[0] : 256;
        entry.height = e[1] ? e[1] : 256;
        // The same words mean different things by type: bytes 6 and 7 are an icon's colour depth
        // but a cursor's vertical hotspot.
        if (is_icon)
            entry.bpp = static_cast<int>(rd16(e + 6));
        else
            entry.hotspot = {static_cast<LONG>(rd16(e + 4)), static_cast<LONG>(rd16(e + 6))};
        const uint32_t size = rd32(e + 8), offset = rd32(e + 12);
        // Subtracting after the first test avoids offset + size, which could wrap in 32 bits. The
        // image is a view into file, so the bytes must outlive the entries.
        if (offset <= file.size() && size <= file.size() - offset)
            entry.image = file.subspan(offset, size);
        out.push_back(entry);
    }
    return out;
}

HICON icon_from_file(std::span<const uint8_t> file, bool is_icon, int cx, int cy, bool resize,
                     bool permanent) {
    return icon_from_file_impl(file, is_icon, cx, cy, resize, permanent);
}

HBITMAP bitmap_from_bytes(std::span<const uint8_t> bmp, int cx, int cy, UINT flags) {
    DibImage img;
    if (!decode_bmp(bmp, (flags & LR_LOADMAP3DCOLORS) ? unsigned{kDibMap3dColors} : 0u, img))
        return nullptr;
    if (cx > 0 || cy > 0) {
        // A size left at zero keeps the bitmap's own, so giving just a width stretches the picture
        // in that direction alone.
        const int w = cx > 0 ? cx : img.pixels.width, h = cy > 0 ? cy : img.pixels.height;
        if (static_cast<long long>(w) * h > kMaxBitmapPixels)
            return nullptr;
        if (w != img.pixels.width || h != img.pixels.height)
            img.pixels = resize_nearest(img.pixels, w, h);
    }
    // Loaded bitmaps are device-dependent, so they report the screen's depth.
    return make_bitmap(std::move(img.pixels), 32);
}

HICON icon_from_bytes(std::span<const uint8_t> file, bool is_icon, int cx, int cy, UINT flags) {
    const bool defaults = flags & LR_DEFAULTSIZE;
    const int sys_cx = GetSystemMetrics(is_icon ? SM_CXICON : SM_CXCURSOR);
    const int sys_cy = GetSystemMetrics(is_icon ? SM_CYICON : SM_CYCURSOR);
    // With no size and no LR_DEFAULTSIZE, the system size still picks the closest image, but the
    // icon keeps that image's own size.
    const bool resize = cx > 0 || cy > 0 || defaults;
    const int want_x = cx > 0 ? cx : sys_cx, want_y = cy > 0 ? cy : sys_cy;
    return icon_from_file_impl(file, is_icon, want_x, want_y, resize, false);
}

} // namespace dw::gdi

namespace {

HANDLE load_shared_icon(HINSTANCE module, LPCSTR name, bool is_icon, int cx, int cy, bool resize) {
    const SharedKey key{module, name_key(name), is_icon ? UINT{IMAGE_ICON} : UINT{IMAGE_CURSOR}, cx,
                        cy};
    if (HANDLE h = find_shared(key, Kind::Icon))
        return h;
    auto bytes = res::find_binary(module, is_icon ? res::Type::Icon : res::Type::Cursor, name);
    if (bytes.empty())
        return nullptr;
    // Made permanent, so that DestroyIcon from one caller leaves the handle valid for the others.
    // A failed load is not stored and is tried again next time.
    HICON h = icon_from_file_impl(bytes, is_icon, cx, cy, resize, true);
    if (!h)
        return nullptr;
    shared()[key] = h;
    Icon* icon = lookup<Icon>(h);
    // Recording the module and resource lets resource_icon_at find this icon's other sizes later.
    // The key's name is stored because name itself may be a number and not a string.
    icon->module = module;
    icon->resource = key.name;
    return h;
}

} // namespace

namespace dw::gdi {

HICON resource_icon_at(const Icon& icon, int cx, int cy) {
    if (icon.resource.empty())
        return nullptr;
    // The stored name is already in key form and passes through name_key unchanged, so this shares
    // cache entries with LoadIconA and LoadImageA.
    return static_cast<HICON>(
        load_shared_icon(icon.module, icon.resource.c_str(), icon.is_icon, cx, cy, true));
}

} // namespace dw::gdi

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!name)
        return nullptr;
    // Without a module only numeric names can be resolved, to the built-in pictures.
    if (!instance)
        return IS_INTRESOURCE(name) ? builtin_icon(reinterpret_cast<uintptr_t>(name)) : nullptr;
    // LoadIconA gives the system icon size and the same handle every time.
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    return static_cast<HICON>(load_shared_icon(instance, name, true, cx, cy, true));
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!name)
        return nullptr;
    if (!instance)
        return IS_INTRESOURCE(name) ? builtin_cursor(reinterpret_cast<uintptr_t>(name)) : nullptr;
    const int cx = GetSystemMetrics(SM_CXCURSOR), cy = GetSystemMetrics(SM_CYCURSOR);
    return static_cast<HCURSOR>(load_shared_icon(instance, name, false, cx, cy, true));
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    // Loading from a file on disk is not supported here, and negative sizes are refused, so below
    // a size is either zero or a real request.
    if (!name || cx < 0 || cy < 0 || (flags & LR_LOADFROMFILE))
        return nullptr;
    switch (type) {
    case IMAGE_BITMAP: {
        if (!instance)
            return nullptr;
        // Bitmaps are loaded afresh even with LR_SHARED, as Win32 does: a
        // caller may draw on its copy (a greyed-out button does) and frees
        // it with DeleteObject.
        auto bytes = res::find_binary(instance, res::Type::Bitmap, name);
        if (bytes.empty())
            return nullptr;
        return bitmap_from_bytes(bytes, cx, cy, flags);
    }
    case IMAGE_ICON:
    case IMAGE_CURSOR: {
        const bool is_icon = type == IMAGE_ICON;
        if (!instance) {
            if (!IS_INTRESOURCE(name))
                return nullptr;
            const uintptr_t id = reinterpret_cast<uintptr_t>(name);
            return is_icon ? static_cast<HANDLE>(builtin_icon(id))
                           : static_cast<HANDLE>(builtin_cursor(id));
        }
        const bool defaults = flags & LR_DEFAULTSIZE;
        const int sys_cx = GetSystemMetrics(is_icon ? SM_CXICON : SM_CXCURSOR);
        const int sys_cy = GetSystemMetrics(is_icon ? SM_CYICON : SM_CYCURSOR);
        // The same size rule as in icon_from_bytes, worked out here because the shared cache is
        // keyed by the final size. The unshared path passes the raw cx and cy on.
        const bool resize = cx > 0 || cy > 0 || defaults;
        const int want_x = cx > 0 ? cx : sys_cx, want_y = cy > 0 ? cy : sys_cy;
        if (flags & LR_SHARED)
            return load_shared_icon(instance, name, is_icon, want_x, want_y, resize);
        return icon_from_bytes(
            res::find_binary(instance, is_icon ? res::Type::Icon : res::Type::Cursor, name),
            is_icon, cx, cy, flags);
    }
    default:
        return nullptr;
    }
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    // Zero sizes keep the bitmap's own dimensions. Each call makes a new bitmap, which the caller
    // must delete.
    return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, 0));
}
