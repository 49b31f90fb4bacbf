// The families of the font dialog, from fontconfig.
#include "choose_font.h"

#include "win32/internal/cp1252.h"
#include "win32/internal/font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <set>

namespace dw::user::choose_font {

std::vector<std::string> screen_families() {
    std::vector<std::string> out;
    // Started the one way, so that its memory goes back at exit.
    if (!gdi::fontconfig_ready())
        return out;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    std::set<std::string, bool (*)(const std::string&, const std::string&)> seen(
        [](const std::string& a, const std::string& b) {
            return cp1252::compare_no_case(a, b) < 0;
        });
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        // The first name is the family's own; the others are its localised
        // or width-variant names.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family)
            continue;
        // A family whose name ANSI cannot spell cannot be named in a LOGFONT.
        bool lost = false;
        std::string ansi = cp1252::from_utf8(reinterpret_cast<const char*>(family), &lost);
        if (lost || ansi.empty() || ansi.size() >= LF_FACESIZE || ansi[0] == '.')
            continue;
        seen.insert(std::move(ansi));
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    out.assign(seen.begin(), seen.end());
    return out;
}

} // namespace dw::user::choose_font
