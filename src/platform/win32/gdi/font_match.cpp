// fontconfig's side of font matching, and the answer a realisation uses:
// from this process's memory, else from the cache file, else from
// fontconfig (which the cache file then learns).
#include "win32/internal/font_match.h"

#include "win32/trace.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>

namespace dw::gdi {

// FontInstance::realise compares a match's weight and slant with the header's own constants. The
// build stops here if they ever differ from fontconfig's.
static_assert(kFcWeightRegular == FC_WEIGHT_REGULAR && kFcWeightDemibold == FC_WEIGHT_DEMIBOLD &&
              kFcSlantRoman == FC_SLANT_ROMAN);

namespace {

// The environment fontconfig read its configuration in.
std::string& context_at_init() {
    static std::string context;
    return context;
}

std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A value that is unset, empty or relative gives the fallback; only an absolute path is used.
    return v && *v == '/' ? std::string(v) : fallback;
}

} // namespace

// Starts fontconfig at most once, on first need, so a run whose answers all come from the cache
// file never pays for it. A failure is remembered as well.
bool fontconfig_ready() {
    static const bool ready = [] {
        // Recorded just before FcInit reads the environment. resolve_face compares it with the
        // context the cache file was opened under, to notice a variable changed in between.
        context_at_init() = matching_context();
        if (!FcInit())
            return false;
        // Hands fontconfig's caches back at exit, so leak checkers see none.
        std::atexit([] { FcFini(); });
        return true;
    }();
    return ready;
}

// Joins everything a match depends on into one string: Arimo and DejaVu Sans at 400 upright give
// "Arimo,DejaVu Sans,400r". The same key serves the in-process map and the cache file, so changing
// its form orphans the stored answers.
std::string face_key(const std::vector<std::string>& families, int weight, bool italic) {
    std::string key;
    for (const auto& f : families)
        key += f + ",";
    return key + std::to_string(weight) + (italic ? "i" : "r");
}

// Asks fontconfig for the closest face. The result's ok stays unset when fontconfig is not ready
// or the match names no file.
FaceMatch match_with_fontconfig(const std::vector<std::string>& families, int weight, bool italic) {
    FaceMatch m;
    if (!fontconfig_ready())
        return m;
    FcPattern* pat = FcPatternCreate();
    for (const auto& f : families)
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(f.c_str()));
    // Fontconfig has a weight scale of its own: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // FcFontMatch expects a pattern that has been through both substitutions: the configuration's
    // rules first, then defaults for what is still unset. The null configuration is the current
    // one.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    if (FcPattern* found = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
            // The strings belong to the found pattern, so they are copied before it is destroyed.
            m.file = reinterpret_cast<const char*>(file);
            m.ok = true;
        }
        if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch)
            m.family = reinterpret_cast<const char*>(family);
        FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
        FcPatternGetInteger(found, FC_WEIGHT, 0, &m.weight);
        FcPatternGetInteger(found, FC_SLANT, 0, &m.slant);
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pat);
    return m;
}

// Lists the paths whose change could alter an answer: the configuration files with their
// directories, the font directories and the user's own places. FaceMatchCache stamps each of them
// and drops its answers when a stamp differs.
std::vector<std::string> fontconfig_dependencies() {
    std::vector<std::string> deps;
    if (!fontconfig_ready())
        return deps;
    auto take = [&](FcStrList* list, bool with_parent) {
        if (!list)
            return;
        while (FcChar8* s = FcStrListNext(list)) {
            std::string path = reinterpret_cast<const char*>(s);
            // A configuration file added beside one that was read changes
            // the directory they share.
            if (with_parent)
                if (const size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0)
                    deps.push_back(path.substr(0, slash));
            deps.push_back(std::move(path));
        }
        FcStrListDone(list);
    };
    take(FcConfigGetConfigFiles(nullptr), true);
    // Adding a font changes its directory itself, so the parents are not needed here.
    take(FcConfigGetFontDirs(nullptr), false);
    // The user's places are read when they exist: one made later must
    // count as a change, so their absence is recorded too.
    const std::string home = env_or("HOME", "");
    if (!home.empty()) {
        const std::string config = env_or("XDG_CONFIG_HOME", home + "/.config") + "/fontconfig";
        const std::string data = env_or("XDG_DATA_HOME", home + "/.local/share");
        for (const std::string& p :
             {config, config + "/fonts.conf", config + "/conf.d", home + "/.fonts.conf",
              home + "/.fonts.conf.d", home + "/.fonts", data + "/fonts"})
            deps.push_back(p);
    }
    // Sorting and removing repeats gives the same list for the same setup. FaceMatchCache::store
    // compares the lists element by element, so a mere difference in order would throw away the
    // stored answers.
    std::sort(deps.begin(), deps.end());
    deps.erase(std::unique(deps.begin(), deps.end()), deps.end());
    return deps;
}

std::string matching_context() {
    // What fontconfig reads from the environment: where its configuration
    // is, the user's directories, and the languages that order its answers.
    static const char* const names[] = {"FONTCONFIG_FILE",
                                        "FONTCONFIG_PATH",
                                        "FONTCONFIG_SYSROOT",
                                        "FC_LANG",
                                        "LC_ALL",
                                        "LC_CTYPE",
                                        "LANG",
                                        "HOME",
                                        "XDG_CONFIG_HOME",
                                        "XDG_DATA_HOME",
                                        "XDG_DATA_DIRS"};
    std::string out = "fontconfig " + std::to_string(FcGetVersion());
    for (const char* n : names) {
        const char* v = std::getenv(n);
        // Unset and empty stay distinct: "LANG unset" against "LANG=".
        out += std::string("\n") + n + (v ? "=" + std::string(v) : std::string(" unset"));
    }
    return out;
}

namespace {

// Frozen at the first call, so later changes to the environment do not alter the context the cache
// file is read and written under.
const std::string& start_context() {
    static const std::string context = matching_context();
    return context;
}

// One cache object serves both matches and measures, so both go into the same file. Creating it
// reads nothing; the file is loaded at the first lookup or store.
FaceMatchCache& stored_cache() {
    static FaceMatchCache stored(FaceMatchCache::default_path(), start_context());
    return stored;
}

} // namespace

std::optional<int> stored_measure(const std::string& key, const std::string& file) {
    return stored_cache().find_measure(key, file);
}

void keep_measure(const std::string& key, const std::string& file, int value) {
    stored_cache().store_measure(key, file, value);
}

// Tries the map, then the file, then fontconfig, and remembers the outcome in the map for the rest
// of the process, a failed match included.
FaceMatch resolve_face(const std::vector<std::string>& families, int weight, bool italic) {
    static std::map<std::string, FaceMatch> known;
    const std::string key = face_key(families, weight, italic);
    if (auto it = known.find(key); it != known.end())
        return it->second;
    // Must be taken before match_with_fontconfig can start fontconfig, or the comparison below
    // could not show a change made in between.
    const std::string& context = start_context();
    FaceMatchCache& stored = stored_cache();
    FaceMatch m;
    if (auto hit = stored.find(key)) {
        m = *hit;
    } else {
        m = match_with_fontconfig(families, weight, italic);
        // An answer found under other settings than the file's is not kept.
        if (context_at_init() == context)
            stored.store(key, m, fontconfig_dependencies());
    }
    DW_TRACE(gdi, "font %s -> %s (%s)", key.c_str(), m.family.c_str(), m.file.c_str());
    known[key] = m;
    return m;
}

} // namespace dw::gdi
