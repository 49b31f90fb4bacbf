// A realised font: the face fontconfig chose for a LOGFONTA, set to its
// pixel size, with its Win32-style metrics and a cache of rendered glyphs.
// Text is Windows-1252, so the cache is a table of the 256 byte values.
#pragma once

#include "win32/gdi.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace dw::gdi {

struct Glyph {
    bool loaded = false;
    int left = 0, top = 0; // bitmap offset from the pen position; top is rows above the baseline
    int width = 0, height = 0;
    int advance = 0;
    std::vector<uint8_t> coverage; // width * height, 0..255 (monochrome glyphs: 0 or 255)
};

struct FontMetrics {
    int height = 0, ascent = 0, descent = 0;
    int internal_leading = 0, external_leading = 0;
    int ave_char_width = 0, max_char_width = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool fixed_pitch = false;
    int underline_offset = 1; // first underline row below the baseline row
    int underline_thickness = 1;
    int strikeout_offset = 3; // rows above the baseline
    int strikeout_thickness = 1;
};

class FontInstance {
  public:
    // The shared realisation of lf; nullptr when no face can be loaded.
    static std::shared_ptr<FontInstance> realise(const LOGFONTA& lf);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    const FontMetrics& metrics() const { return m_metrics; }
    // The name of the face's family, in ANSI.
    const std::string& family() const { return m_family; }
    bool monochrome() const { return m_mono; }
    // The face's file, and what besides its content the glyphs' hinted
    // advances depend on (the face in it, the sizes, the simulations, the
    // rendering target and the FreeType that hints), as one string: a
    // measure kept under it holds while the file is unchanged.
    const std::string& file() const { return m_file; }
    const std::string& identity() const { return m_identity; }
    const Glyph& glyph(unsigned char ch) {
        Glyph& g = m_glyphs[ch];
        if (!g.loaded)
            load(ch, g);
        return g;
    }
    // Text is measured where it is drawn (a label, an edit's visible
    // characters): a measured glyph is rendered at once, so that drawing
    // it next does not hint it a second time.
    int advance(unsigned char ch) { return glyph(ch).advance; }
    // Sum of the advances of text[0, n).
    int width(const char* text, size_t n);

  private:
    FontInstance() = default;
    void load(unsigned char ch, Glyph& g);
    // The loaded glyph's advance in 26.6 pixels, bold simulation included.
    long long advance_of_loaded() const;

    FT_FaceRec_* m_face = nullptr;
    std::string m_family;
    std::string m_file, m_identity;
    FontMetrics m_metrics;
    bool m_mono = true;
    bool m_embolden = false;
    bool m_oblique = false;
    std::array<Glyph, 256> m_glyphs;
};

} // namespace dw::gdi
