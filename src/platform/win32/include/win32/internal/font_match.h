// Which font file a family list, weight and slant resolve to.
//
// fontconfig answers, but its initialisation (reading every configuration
// file and font cache) is the largest single cost of a start. So its
// answers are kept in a small file, $XDG_CACHE_HOME/dyewell/fonts
// (~/.cache without XDG_CACHE_HOME), together with what they depend on:
// the environment that steers matching, fontconfig's version, the
// configuration files it read and the directories they lie in, the user's
// configuration and font places whether they exist or not, every font
// directory, and each resolved font file. A stored answer is used only
// while all of these are as they were; anything changed, missing or
// unreadable sends the lookup to fontconfig, and the file is written anew.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dw::gdi {

// fontconfig's weight and slant scale, in which matches are given.
constexpr int kFcWeightRegular = 80, kFcWeightDemibold = 180, kFcSlantRoman = 0;

struct FaceMatch {
    std::string file;
    int index = 0;
    std::string family;
    int weight = kFcWeightRegular;
    int slant = kFcSlantRoman;
    bool ok = false;
    bool operator==(const FaceMatch&) const = default;
};

// The answer for a request: from this process's memory, else from the
// cache file when it still holds, else from fontconfig (the file learns it).
FaceMatch resolve_face(const std::vector<std::string>& families, int weight, bool italic);

// The lookup key of a request, as both the memory and the file store it.
std::string face_key(const std::vector<std::string>& families, int weight, bool italic);

// A number measured from a font file that a start would otherwise measure
// again (the width of a dialog font's letters, hinting each of them): kept
// in the same file, under a key that names everything the number depends
// on besides the file, and given back while the file stays as it was.
std::optional<int> stored_measure(const std::string& key, const std::string& file);
void keep_measure(const std::string& key, const std::string& file, int value);

// Initialises fontconfig on first use (a start whose fonts are all in the
// cache never does); false when it cannot.
bool fontconfig_ready();
// fontconfig's own answer, initialising it on first use.
FaceMatch match_with_fontconfig(const std::vector<std::string>& families, int weight, bool italic);
// The files and directories fontconfig's answers depend on, as it reports
// them now (it is initialised when it was not).
std::vector<std::string> fontconfig_dependencies();
// fontconfig's version and the variables that change what it matches.
std::string matching_context();

// The stored answers of one cache file.
class FaceMatchCache {
  public:
    FaceMatchCache(std::string path, std::string context);
    // The stored answer for key, when the file is intact and nothing it
    // depends on changed. The file is read and checked at the first call.
    std::optional<FaceMatch> find(const std::string& key);
    // Writes the file again (atomically) with match added: the stored
    // answers stay when deps are still the stored ones, and go otherwise.
    void store(const std::string& key, const FaceMatch& match,
               const std::vector<std::string>& deps);
    // A measure of file stored under key, while the file is unchanged.
    std::optional<int> find_measure(const std::string& key, const std::string& file);
    // Writes the file again with the measure added. Only a file that holds
    // takes one: its dependencies are what fontconfig reported when it was
    // written, and without them there is nothing to store it beside.
    void store_measure(const std::string& key, const std::string& file, int value);

    // $XDG_CACHE_HOME/dyewell/fonts, or ~/.cache/dyewell/fonts; empty
    // without an absolute place.
    static std::string default_path();

  private:
    struct Entry {
        FaceMatch match;
        std::string stamp; // of match.file when stored
    };
    struct Measure {
        std::string file, stamp;
        int value = 0;
    };
    void load();
    // Writes m_deps, m_entries and m_measures; false when it could not.
    bool write() const;

    std::string m_path, m_context;
    bool m_loaded = false;
    bool m_valid = false; // header intact and every dependency unchanged
    std::vector<std::pair<std::string, std::string>> m_deps; // path and stamp, as stored
    std::map<std::string, Entry> m_entries;
    std::map<std::string, Measure> m_measures;
};

// What identifies a file's present content, or its absence: compared, never
// parsed.
std::string file_stamp(const std::string& path);

} // namespace dw::gdi
