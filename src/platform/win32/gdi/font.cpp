// Font objects, text metrics and dialog base units.
#include "text.h"

#include "win32/internal/dpi.h"
#include "win32/internal/font_match.h"
#include "win32/internal/gdi_support.h"

#include <algorithm>
#include <cstring>

using namespace dw;
using namespace dw::gdi;

HFONT CreateFontIndirectA(const LOGFONTA* logfont) {
    if (!logfont)
        return nullptr;
    auto f = std::make_unique<Font>();
    f->logfont = *logfont;
    f->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    return add_object<HFONT>(std::move(f));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strike_out);
    lf.lfCharSet = static_cast<BYTE>(charset);
    lf.lfOutPrecision = static_cast<BYTE>(out_precision);
    lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
    Dc* dc = get_dc(hdc);
    if (!dc || !tm)
        return FALSE;
    Font* font = nullptr;
    FontInstance* f = dc_font(*dc, &font);
    if (!f)
        return FALSE;
    const FontMetrics& m = f->metrics();
    *tm = TEXTMETRICA{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internal_leading;
    tm->tmExternalLeading = m.external_leading;
    tm->tmAveCharWidth = m.ave_char_width;
    tm->tmMaxCharWidth = m.max_char_width;
    tm->tmWeight = m.weight;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x1E;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = font->logfont.lfItalic ? 0xFF : 0;
    tm->tmUnderlined = font->logfont.lfUnderline ? 0xFF : 0;
    tm->tmStruckOut = font->logfont.lfStrikeOut ? 0xFF : 0;
    // TMPF_FIXED_PITCH set means a variable-pitch font, as Win32 has it.
    tm->tmPitchAndFamily =
        static_cast<BYTE>((font->logfont.lfPitchAndFamily & 0xF0) | TMPF_VECTOR | TMPF_TRUETYPE |
                          (m.fixed_pitch ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet =
        font->logfont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : font->logfont.lfCharSet;
    return TRUE;
}

int GetTextFaceA(HDC hdc, int count, LPSTR face) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return 0;
    Font* font = nullptr;
    FontInstance* f = dc_font(*dc, &font);
    if (!font)
        return 0;
    // The face the program asked for, so that names round-trip through
    // LOGFONTs; the real family only when none was named.
    std::string name(font->logfont.lfFaceName, strnlen(font->logfont.lfFaceName, LF_FACESIZE));
    if (name.empty() && f)
        name = f->family();
    if (!face)
        return static_cast<int>(name.size()) + 1;
    if (count <= 0)
        return 0;
    const size_t n = std::min(name.size(), static_cast<size_t>(count - 1));
    std::memcpy(face, name.data(), n);
    face[n] = 0;
    return static_cast<int>(n) + 1;
}

namespace dw::gdi {

namespace {

// Win32's rule: the width of the 52 letters, halved per letter pair and
// rounded: (width / 26 + 1) / 2; the height is the cell's.
// Measuring the letters hints each of them, a good part of a start: the
// width is kept with the font answers and read back while the font file is
// unchanged.
SIZE base_units_of(FontInstance& f) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const std::string key = "dialog letters\t" + f.identity();
    int width = 0;
    if (const std::optional<int> kept = stored_measure(key, f.file())) {
        width = *kept;
    } else {
        width = f.width(kLetters, 52);
        keep_measure(key, f.file(), width);
    }
    return {(width / 26 + 1) / 2, f.metrics().height};
}

} // namespace

bool dialog_base_units(HFONT hfont, SIZE& units) {
    Font* font = lookup<Font>(hfont);
    FontInstance* f = font ? font_instance(*font) : nullptr;
    if (!f)
        return false;
    units = base_units_of(*f);
    return true;
}

bool standard_dialog_base_units(HFONT hfont, SIZE& units) {
    const int dpi = dpi::logical();
    if (dpi == dpi::kStandard)
        return dialog_base_units(hfont, units);
    Font* font = lookup<Font>(hfont);
    if (!font)
        return false;
    // The font's size goes back to 96 DPI the way it came from points:
    // 8 points are -21 pixels at 192 DPI and -11 at 96.
    LOGFONTA lf = font->logfont;
    // A height of 0 is 12 points at whatever DPI the font is realised.
    lf.lfHeight = lf.lfHeight ? MulDiv(lf.lfHeight, dpi::kStandard, dpi) : -16;
    lf.lfWidth = MulDiv(lf.lfWidth, dpi::kStandard, dpi);
    const std::shared_ptr<FontInstance> f = FontInstance::realise(lf);
    if (!f)
        return false;
    units = base_units_of(*f);
    return true;
}

bool system_dialog_base_units(SIZE& units) {
    return standard_dialog_base_units(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), units);
}

} // namespace dw::gdi
