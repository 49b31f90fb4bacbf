/*
 * Turns a LOGFONTA into a shared FreeType face at a fixed pixel size, with Win32-style metrics and
 * glyphs rendered on demand. realise() turns the face name into a list of families, gets a font
 * file from resolve_face, works out the sizes, and then returns a live instance with the same
 * settings or builds one. The metrics are filled in last, because the average width may have to
 * measure a glyph through the finished instance. Afterwards width() and advance() go through the
 * glyph table, and load() fills a slot the first time its byte is asked for.
 */
#include "font_instance.h"

#include "display/display.h"
#include "win32/internal/cp1252.h"
#include "win32/internal/font_match.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

namespace dw::gdi {

namespace {

// FreeType is started on the first call and shared by all faces. A failed start leaves a null
// handle that is not tried again, so realise() tests it on each call.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return lib;
}

std::string lower(const char* s) {
    std::string out;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 0x7F would be where char is signed.
    for (; *s; ++s)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(*s)));
    return out;
}

// The Windows user-interface faces map to metric-compatible free faces:
// Liberation first (the same widths as Arial, Times New Roman and Courier
// New), then the families that fontconfig knows as their aliases, then
// DejaVu as the last resort that every desktop has.
const std::vector<std::string> kSans{"Liberation Sans", "Arimo", "DejaVu Sans"};
const std::vector<std::string> kSerif{"Liberation Serif", "Tinos", "DejaVu Serif"};
const std::vector<std::string> kMono{"Liberation Mono", "Cousine", "DejaVu Sans Mono"};

// Gives the families in order of preference. A known Windows face returns its free substitutes
// alone; another name is put in front of a fallback list chosen by the pitch and family bits. An
// unknown name with FF_ROMAN, for example, yields that name, then Liberation Serif, Tinos and
// DejaVu Serif.
std::vector<std::string> families_for(const LOGFONTA& lf) {
    // One byte longer than lfFaceName, so a name that fills the whole field still ends in a zero.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    const std::string name = lower(face);
    static const char* const sans[] = {
        "ms sans serif",        "ms shell dlg", "ms shell dlg 2", "arial",    "tahoma",
        "microsoft sans serif", "helvetica",    "system",         "segoe ui", "verdana"};
    static const char* const serif[] = {"times new roman", "times", "ms serif"};
    static const char* const mono[] = {"courier new", "courier",        "fixedsys",
                                       "terminal",    "lucida console", "consolas"};
    for (const char* n : sans)
        if (name == n)
            return kSans;
    for (const char* n : serif)
        if (name == n)
            return kSerif;
    for (const char* n : mono)
        if (name == n)
            return kMono;
    const int family = lf.lfPitchAndFamily & 0xF0;
    // The low two bits hold the pitch and the high four the family. Either can ask for a
    // fixed-width face, but FF_ROMAN is tested first below and wins over a fixed pitch.
    const bool fixed = (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH || family == FF_MODERN;
    std::vector<std::string> out;
    if (!name.empty())
        out.push_back(cp1252::to_utf8(face)); // fontconfig's names are UTF-8
    const auto& fallback = family == FF_ROMAN ? kSerif : (fixed ? kMono : kSans);
    out.insert(out.end(), fallback.begin(), fallback.end());
    return out;
}

// Rounds to the nearest integer, halves away from zero, for a positive b: 7 / 2 gives 4 and -7 / 2
// gives -4. Negative values are negated first because integer division truncates towards zero.
long long div_round(long long a, long long b) {
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}
// Rounds up for a positive b: 7 / 2 gives 4 and -7 / 2 gives -3, where plain truncation is already
// the ceiling.
long long div_ceil(long long a, long long b) {
    return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

} // namespace

// The face is null only if the instance never received one; otherwise the instance is its sole
// owner.
FontInstance::~FontInstance() {
    if (m_face)
        FT_Done_Face(m_face);
}

// Every return before the instance takes the face over must close it with FT_Done_Face, or it
// leaks.
std::shared_ptr<FontInstance> FontInstance::realise(const LOGFONTA& lf) {
    FT_Library lib = library();
    if (!lib)
        return nullptr;
    // A weight of 0 means "don't care" and becomes 400; values above 1000 are cut to 1000.
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf.lfWeight, 1000);
    const bool italic = lf.lfItalic != 0;
    const FaceMatch m = resolve_face(families_for(lf), weight, italic);
    if (!m.ok)
        return nullptr;
    // The two weights are on different scales, LOGFONT's and fontconfig's, so each is compared
    // with its own semibold threshold. Bold is simulated only when it was asked for and the
    // matched face is lighter than that.
    const bool embolden = weight >= FW_SEMIBOLD && m.weight < kFcWeightDemibold;
    const bool oblique = italic && m.slant == kFcSlantRoman;

    FT_Face face = nullptr;
    if (FT_New_Face(lib, m.file.c_str(), m.index, &face) != 0)
        return nullptr;
    // The em size is a divisor in all the scaling below, so a face that reports none gets 2048.
    const long long upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    long long win_ascent = face->ascender, win_descent = -face->descender;
    long long avg_width = 0;
    // FreeType marks a missing OS/2 table with version 0xFFFF. The Windows ascent and descent are
    // preferred over the face's own, but only when they are not both zero.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            win_ascent = os2->usWinAscent;
            win_descent = os2->usWinDescent;
        }
        avg_width = os2->xAvgCharWidth;
    }
    // Keeps the divisor of the cell-height formula positive when the font gives no usable extents,
    // by splitting the em 4 to 1.
    if (win_ascent + win_descent <= 0) {
        win_ascent = upem * 4 / 5;
        win_descent = upem / 5;
    }
    // lfHeight < 0 is the character (em) height, > 0 the cell height, 0 a
    // default of 12 points; sizes are in logical units, pixels here.
    long long height = lf.lfHeight;
    // At 96 DPI this is -(12 * 96 / 72) = -16, negative because it is an em height and not a cell
    // height.
    if (height == 0)
        height = -div_round(12LL * display::current().dpi(), 72);
    height = std::clamp<long long>(height, -2048, 2048);
    const long long cell = height > 0 ? height : 0;
    // The em height in 1/64 pixel. A height of -11 gives 704. A cell height is scaled by em over
    // ascent plus descent: a cell of 12 with an em of 1000, ascent 900 and descent 300 gives 12 *
    // 64 * 1000 / 1200 = 640, a 10-pixel em.
    const long long em64 =
        height < 0 ? -height * 64
                   : std::max(64LL, div_round(cell * 64 * upem, win_ascent + win_descent));
    // The horizontal size follows the vertical one unless lfWidth asks for an average width. A
    // width of 5 with an em of 1000 and an average of 500 units gives 5 * 1000 * 64 / 500 = 640,
    // so an average character comes out 5 pixels wide.
    long long em64_x = em64;
    if (lf.lfWidth > 0 && avg_width > 0)
        em64_x = std::clamp<long long>(
            div_round(static_cast<long long>(lf.lfWidth) * upem * 64, avg_width), 64, 2048 * 64);

    // Small text is hinted and drawn in monochrome, like the classic
    // desktop's user-interface text: crisp at 8 points, and bit-exact from
    // run to run. From 16 pixels up, grey anti-aliasing looks better, and
    // the LOGFONT quality flags can force either.
    bool mono = em64 < 16 * 64;
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        mono = true;
    else if (lf.lfQuality == ANTIALIASED_QUALITY)
        mono = false;

    struct Key {
        std::string file;
        int index;
        long long em64, em64_x;
        bool embolden, oblique, mono;
        bool operator<(const Key& o) const {
            return std::tie(file, index, em64, em64_x, embolden, oblique, mono) <
                   std::tie(o.file, o.index, o.em64, o.em64_x, o.embolden, o.oblique, o.mono);
        }
    };
    // Weak pointers let an instance die with its last user; the map alone keeps no face open.
    static std::map<Key, std::weak_ptr<FontInstance>> instances;
    const Key key{m.file, m.index, em64, em64_x, embolden, oblique, mono};
    if (auto it = instances.find(key); it != instances.end())
        if (auto live = it->second.lock()) {
            // The live instance has its own face, so the one just opened to read the tables is
            // closed.
            FT_Done_Face(face);
            return live;
        }

    // At 72 DPI a point is a pixel, so the 26.6 sizes are pixel sizes: 640 means 10 pixels.
    if (FT_Set_Char_Size(face, em64_x, em64, 72, 72) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    // The constructor is private, which rules out make_shared. Once m_face is set, the destructor
    // closes the face.
    std::shared_ptr<FontInstance> inst(new FontInstance);
    inst->m_face = face;
    inst->m_family = cp1252::from_utf8(m.family);
    inst->m_file = m.file;
    {
        FT_Int major = 0, minor = 0, patch = 0;
        FT_Library_Version(lib, &major, &minor, &patch);
        const char* properties = std::getenv("FREETYPE_PROPERTIES");
        // Lists the settings that can change a hinted advance. An 11-pixel monochrome face without
        // simulations has the fields 704, 704 and "--m" after its file and index.
        // FREETYPE_PROPERTIES belongs here because it can change how the same FreeType hints.
        inst->m_identity = m.file + "\t" + std::to_string(m.index) + "\t" + std::to_string(em64) +
                           "\t" + std::to_string(em64_x) + "\t" + (embolden ? "b" : "-") +
                           (oblique ? "i" : "-") + (mono ? "m" : "g") + "\tfreetype " +
                           std::to_string(major) + "." + std::to_string(minor) + "." +
                           std::to_string(patch) + "\t" + (properties ? properties : "");
    }
    inst->m_mono = mono;
    inst->m_embolden = embolden;
    inst->m_oblique = oblique;

    FontMetrics& t = inst->m_metrics;
    // Font units times a 26.6 size, divided by this, are whole pixels.
    const long long den = upem * 64;
    if (cell > 0) {
        t.height = static_cast<int>(cell);
        t.ascent = static_cast<int>(div_round(cell * win_ascent, win_ascent + win_descent));
        // Taken as the remainder, so that ascent and descent add up to exactly the requested cell
        // height despite rounding.
        t.descent = t.height - t.ascent;
    } else {
        // The ascent and descent round outwards to whole pixels, as the
        // hinted extents that Win32 reports for TrueType faces do: Arial's
        // metrics at 11 pixels give the 13-pixel cell of the 8-point
        // dialog font.
        t.ascent = static_cast<int>(div_ceil(win_ascent * em64, den));
        t.descent = static_cast<int>(div_ceil(win_descent * em64, den));
        t.height = t.ascent + t.descent;
    }
    // The part of the cell beyond the em: a 14-pixel cell around an 11-pixel em has 3.
    t.internal_leading = std::max(0, t.height - static_cast<int>(div_round(em64, 64)));
    // Without an hhea table the gap is the line distance less ascent and descent. With one,
    // whatever the Windows extents already cover is subtracted: a gap of 150, extents of 1200 and
    // an hhea height of 1100 leave 50 units.
    long long line_gap = face->height - (face->ascender - face->descender);
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)))
        line_gap =
            hhea->Line_Gap - ((win_ascent + win_descent) - (hhea->Ascender - hhea->Descender));
    t.external_leading = static_cast<int>(std::max(0LL, div_round(line_gap * em64, den)));
    t.weight = embolden ? FW_BOLD : weight;
    t.italic = italic;
    t.fixed_pitch = FT_IS_FIXED_WIDTH(face);
    t.max_char_width =
        static_cast<int>(div_round((face->bbox.xMax - face->bbox.xMin) * em64_x, den)) +
        (embolden ? 1 : 0);
    t.ave_char_width = static_cast<int>(div_round(avg_width * em64_x, den));
    // advance() loads and hints a glyph, so the face, its size and the three rendering flags must
    // be set before this point.
    if (t.ave_char_width <= 0)
        t.ave_char_width = std::max(1, inst->advance('x'));
    // FreeType gives the position with up as positive and at the middle of the line. It is negated
    // to count downwards, half the thickness is taken off to reach the top row, and the clamp
    // keeps the line inside the descent.
    const long long ul_pos = -static_cast<long long>(face->underline_position);
    const long long ul_thick = std::max<long long>(1, face->underline_thickness);
    t.underline_thickness = static_cast<int>(std::max(1LL, div_round(ul_thick * em64, den)));
    t.underline_offset = static_cast<int>(
        std::clamp<long long>(div_round(ul_pos * em64, den) - t.underline_thickness / 2, 0,
                              std::max(0, t.descent - t.underline_thickness)));
    t.strikeout_thickness = t.underline_thickness;
    long long strike = win_ascent / 4; // about the middle of the lower-case letters
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0)
        strike = os2->yStrikeoutPosition;
    t.strikeout_offset = static_cast<int>(div_round(strike * em64, den));

    // Expired entries are swept out only once the map has grown past 64. Live ones stay, so this
    // is not a limit on its size.
    if (instances.size() > 64)
        for (auto it = instances.begin(); it != instances.end();)
            it = it->second.expired() ? instances.erase(it) : std::next(it);
    instances[key] = inst;
    return inst;
}

// Emboldening the outline leaves the slot's advance alone, so the extra pixel (64 units) is added
// here, and only for outlines, the one format that load() emboldens.
long long FontInstance::advance_of_loaded() const {
    const FT_GlyphSlot slot = m_face->glyph;
    return slot->advance.x + (m_embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE ? 64 : 0);
}

void FontInstance::load(unsigned char ch, Glyph& g) {
    g = Glyph{};
    // Set before anything can fail, so a glyph that does not load stays blank with a zero advance
    // and is not tried again on every use.
    g.loaded = true;
    const FT_UInt index = FT_Get_Char_Index(m_face, cp1252::to_unicode(ch));
    // The hinting target must agree with the render mode used below, since hinting for monochrome
    // and for grey gives different outlines. Embedded bitmaps are refused so that the simulations
    // have an outline to work on.
    const FT_Int32 flags = m_mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(m_face, index, flags | FT_LOAD_NO_BITMAP) != 0)
        return;
    FT_GlyphSlot slot = m_face->glyph;
    const long long advance = advance_of_loaded();
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Simulated bold widens strokes by one pixel (and each advance with
        // them); simulated italic slants by about 12 degrees.
        if (m_embolden)
            FT_Outline_EmboldenXY(&slot->outline, 64, 0);
        if (m_oblique) {
            // A 16.16 matrix: 0x366A / 0x10000 is about 0.21, so a point 10 pixels above the
            // baseline moves about 2 pixels to the right and the baseline stays put.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    // Rounds 26.6 to whole pixels: 352 (5.5 pixels) gives 6 and 350 gives 5. It is stored before
    // rendering, so a glyph that fails to render still takes its space.
    g.advance = static_cast<int>((advance + 32) >> 6);
    if (FT_Render_Glyph(slot, m_mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        // Rows are pitch bytes apart, which can be more than the pixels need, so the source cannot
        // be copied as one block.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        uint8_t* out = g.coverage.data() + static_cast<size_t>(y) * g.width;
        for (int x = 0; x < g.width; ++x) {
            // Monochrome rows hold eight pixels a byte, leftmost in the highest bit: x = 10 is bit
            // 5 of byte 1. Set bits become 255, so both modes give the same coverage format.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
            else
                out[x] = row[x];
        }
    }
}

// Adds advances already rounded to whole pixels, without kerning. Bytes are made unsigned because
// they index the 256-entry glyph table.
int FontInstance::width(const char* text, size_t n) {
    int w = 0;
    for (size_t i = 0; i < n; ++i)
        w += advance(static_cast<unsigned char>(text[i]));
    return w;
}

} // namespace dw::gdi
