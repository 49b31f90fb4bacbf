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

    // $XDG_CACHE_HOME/dyewell/fonts, or ~/.cache/dyewell/fonts; empty
    // without an absolute place.
    static std::string default_path();

  private:
    struct Entry {
        FaceMatch match;
        std::string stamp; // of match.file when stored
    };
    void load();

    std::string m_path, m_context;
    bool m_loaded = false;
    bool m_valid = false; // header intact and every dependency unchanged
    std::vector<std::pair<std::string, std::string>> m_deps; // path and stamp, as stored
    std::map<std::string, Entry> m_entries;
};

// What identifies a file's present content, or its absence: compared, never
// parsed.
std::string file_stamp(const std::string& path);

} // namespace dw::gdi
