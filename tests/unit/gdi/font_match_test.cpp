// The cache of resolved fonts: it answers as fontconfig does, forgets its
// answers when anything they depend on changes, and survives a damaged file.
#include "win32/internal/font_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using dw::gdi::FaceMatch;
using dw::gdi::FaceMatchCache;

// A stored answer is found only under the context it was stored with. store() and find_anew()
// share this one by default, and the invalidation test appends a line to it to show that another
// context finds nothing.
const std::string kContext = "fontconfig test\nLANG=C";

// A private directory with a stand-in font file, a font directory and a
// configuration file, named as the dependencies of one stored answer.
class FaceMatchCacheTest : public ::testing::Test {
  protected:
    FaceMatchCacheTest() {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/dw-font-cache.XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "fonts");
        fs::create_directories(root / "conf.d");
        write(root / "fonts" / "Face.ttf", "glyphs");
        write(root / "conf.d" / "10-face.conf", "<fontconfig/>");
        match.file = (root / "fonts" / "Face.ttf").string();
        // The tab, backslash and newline must come back unchanged, since the first test compares
        // the whole FaceMatch after a trip through the file.
        match.family = "Face\tWith \\ odd\nname";
        match.index = 1;
        match.weight = 200;
        match.slant = 100;
        match.ok = true;
        // The last entry, user.conf, is not created here: an absent file is a dependency too, and
        // its appearance must count as a change. Face.ttf itself is not listed, so a rewrite of it
        // can be noticed only through match.file.
        deps = {(root / "fonts").string(), (root / "conf.d").string(),
                (root / "conf.d" / "10-face.conf").string(), (root / "user.conf").string()};
        // Must follow the writes above, because creating a file also renews the time of its
        // directory.
        date_fixture();
    }
    ~FaceMatchCacheTest() override {
        // With an error code remove_all reports failure instead of throwing, and an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Static, so that the captureless lambdas in the case tables can call it. Writing to an
    // existing file truncates it in place, which leaves the time of its directory as it was.
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    // The constructor makes neither "cache" nor "dyewell", so storing has to create both
    // directories.
    std::string cache_path() const { return (root / "cache" / "dyewell" / "fonts").string(); }
    // What a later process finds.
    std::optional<FaceMatch> find_anew(const std::string& key = "Face,400r",
                                       const std::string& context = kContext) const {
        FaceMatchCache later(cache_path(), context);
        return later.find(key);
    }
    // Every fixture file dated long ago, so that a change made next shows
    // in the modification times however coarse the file system's clock.
    void date_fixture() {
        // user.conf is left out because last_write_time throws for a file that does not exist.
        for (const auto& p : {root / "fonts", root / "conf.d", root / "conf.d" / "10-face.conf",
                              root / "fonts" / "Face.ttf"})
            fs::last_write_time(p, long_ago);
    }
    void store(const std::string& key = "Face,400r") {
        FaceMatchCache cache(cache_path(), kContext);
        cache.store(key, match, deps);
    }

    fs::path root;
    // Fixed once per fixture, so repeated calls of date_fixture() restore exactly the same times.
    const fs::file_time_type long_ago =
        fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    FaceMatch match;
    std::vector<std::string> deps;
};

TEST_F(FaceMatchCacheTest, AStoredAnswerComesBackWhileNothingChanged) {
    // Nothing has been stored yet: a missing cache file means no answer, not an error.
    EXPECT_FALSE(find_anew().has_value());
    store();
    const auto found = find_anew();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, match);
    EXPECT_FALSE(find_anew("Other,400r").has_value());
    // Private to the user: the answers name files the program opens.
    struct stat st {};
    ASSERT_EQ(::stat(cache_path().c_str(), &st), 0);
    // st_mode also carries the file type, and the mask 0777 leaves just the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(fs::path(cache_path()).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(FaceMatchCacheTest, AnyChangeOfWhatTheAnswerDependsOnForgetsIt) {
    const struct {
        const char* what;
        std::function<void(const fs::path& root)> change;
    } cases[] = {
        {"a font added to a font directory",
         [](const fs::path& root) { write(root / "fonts" / "New.ttf", "more"); }},
        {"the font file rewritten in place",
         [](const fs::path& root) { write(root / "fonts" / "Face.ttf", "other glyphs"); }},
        {"the font file removed",
         [](const fs::path& root) { fs::remove(root / "fonts" / "Face.ttf"); }},
        {"a configuration file edited",
         [](const fs::path& root) {
             // An edit in place does not touch the time of conf.d, so it shows only through the
             // file's own entry in deps.
             write(root / "conf.d" / "10-face.conf", "<fontconfig></fontconfig>");
         }},
        {"a configuration file added beside the others",
         [](const fs::path& root) { write(root / "conf.d" / "20-more.conf", "<fontconfig/>"); }},
        {"a configuration that was absent made",
         [](const fs::path& root) { write(root / "user.conf", "<fontconfig/>"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The changes of earlier rounds stay on disk. Dating the files back before storing makes
        // the recorded times old, so the next change differs from them even on a coarse clock.
        date_fixture();
        store();
        // Without this check the expectation after the change could pass merely because nothing
        // had been stored.
        ASSERT_TRUE(find_anew().has_value());
        c.change(root);
        EXPECT_FALSE(find_anew().has_value());
        // Learnt again, it holds again.
        match.file = (root / "fonts" / "Face.ttf").string();
        // Puts back the font file that the removal case deletes; date_fixture() would throw in the
        // next round without it.
        write(match.file, "glyphs");
        store();
        EXPECT_TRUE(find_anew().has_value());
    }
    // The last round left an answer that holds, so the context alone makes this lookup fail.
    EXPECT_FALSE(find_anew("Face,400r", kContext + "\nFONTCONFIG_FILE=/elsewhere").has_value());
}

TEST_F(FaceMatchCacheTest, ADamagedFileIsIgnoredAndWrittenAnew) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"emptied", [](const std::string& p) { write(p, ""); }},
        {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"one byte changed",
         [](const std::string& p) {
             // Opening for both reading and writing keeps the contents. One byte at offset 30 is
             // replaced and the length stays the same, so a check of the size would not notice.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(30);
             f.put('#');
         }},
        {"not ours to trust: writable by others",
         [](const std::string& p) {
             // The mode goes from 0600 to 0602 while the contents stay intact, so the refusal has
             // to come from the permissions.
             fs::permissions(p, fs::perms::others_write, fs::perm_options::add);
         }},
        {"replaced by a link",
         [](const std::string& p) {
             // The link leads to the intact file, so what is refused is the link itself and not
             // the contents behind it.
             fs::rename(p, p + ".real");
             fs::create_symlink(p + ".real", p);
         }},
        {"garbage", [](const std::string& p) { write(p, std::string(5000, '\t') + "\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store();
        c.damage(cache_path());
        EXPECT_FALSE(find_anew().has_value());
        // The object that met the damage must also recover from it: its find returns nothing, and
        // its store then writes a file that a fresh cache accepts.
        FaceMatchCache cache(cache_path(), kContext);
        EXPECT_FALSE(cache.find("Face,400r").has_value());
        cache.store("Face,400r", match, deps);
        EXPECT_TRUE(find_anew().has_value());
        // Only the link case leaves this file; for the others remove just returns false.
        fs::remove(cache_path() + ".real");
    }
}

TEST_F(FaceMatchCacheTest, OtherAnswersStayOnlyWhileTheDependenciesDo) {
    store("A,400r");
    store("B,400r");
    EXPECT_TRUE(find_anew("A,400r").has_value());
    EXPECT_TRUE(find_anew("B,400r").has_value());
    write(root / "fonts" / "New.ttf", "more");
    // A and B were learnt before New.ttf came. Kept beside C, they would pass as current under the
    // newly recorded dependencies, so this store has to drop them.
    store("C,400r");
    EXPECT_FALSE(find_anew("A,400r").has_value());
    EXPECT_TRUE(find_anew("C,400r").has_value());
}

// A measure of a font file is kept only in a file that holds (beside the
// stored answers), comes back in a later process while the font file is
// unchanged, and goes with the answers when their dependencies change.
TEST_F(FaceMatchCacheTest, AMeasureOfAFontFileHoldsWhileTheFileDoes) {
    const std::string face = match.file;
    auto measure_anew = [&](const std::string& key = "letters") {
        FaceMatchCache later(cache_path(), kContext);
        return later.find_measure(key, face);
    };
    {
        FaceMatchCache cache(cache_path(), kContext);
        cache.store_measure("letters", face, 123);
    }
    EXPECT_FALSE(measure_anew().has_value()) << "no file of answers to keep it in";

    store();
    {
        FaceMatchCache cache(cache_path(), kContext);
        cache.store_measure("letters", face, 123);
    }
    EXPECT_EQ(measure_anew(), 123);
    EXPECT_FALSE(measure_anew("other").has_value());
    {
        FaceMatchCache later(cache_path(), kContext);
        EXPECT_FALSE(later.find_measure("letters", face + ".other").has_value())
            << "another file under the same key";
    }
    // Stored through a new cache object, so the measure survives only if it is read from the file
    // and written back with the new answer.
    store("B,400r");
    EXPECT_EQ(measure_anew(), 123) << "a later answer keeps it";
    EXPECT_TRUE(find_anew().has_value()) << "and the measure keeps the answers";

    write(face, "other glyphs");
    EXPECT_FALSE(measure_anew().has_value()) << "the font file rewritten";

    write(face, "glyphs");
    date_fixture();
    store();
    {
        FaceMatchCache cache(cache_path(), kContext);
        // A value other than 123, so that a leftover of the earlier measure could not pass for
        // this one.
        cache.store_measure("letters", face, 99);
    }
    EXPECT_EQ(measure_anew(), 99);
    write(root / "fonts" / "New.ttf", "more");
    // Storing C makes the file valid again for the changed directory. The font file itself is
    // unchanged, so the measure is missing only if it was dropped along with the old answers.
    store("C,400r");
    EXPECT_FALSE(measure_anew().has_value()) << "the dependencies changed";
}

// The real thing: answers through the cache are fontconfig's, and what
// fontconfig reports as their dependencies covers the tests' configuration
// and the directories of their fonts.
TEST(FaceMatch, TheCachedAnswerIsFontconfigs) {
    char pattern[] = "/tmp/dw-font-cache.XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const std::string path = (root / "fonts").string();
    // Fetched once, so the six answers are stored with the same dependencies.
    const std::vector<std::string> deps = dw::gdi::fontconfig_dependencies();
    const struct {
        std::vector<std::string> families;
        int weight;
        bool italic;
    } requests[] = {
        {{"Liberation Sans", "Arimo", "DejaVu Sans"}, 400, false},
        {{"Liberation Sans", "Arimo", "DejaVu Sans"}, 700, false},
        {{"Liberation Serif", "Tinos", "DejaVu Serif"}, 400, true},
        {{"Liberation Mono", "Cousine", "DejaVu Sans Mono"}, 700, true},
        {{"DejaVu Sans", "Liberation Sans"}, 400, false},
        {{"No Such Family", "Liberation Sans"}, 400, false},
    };
    for (const auto& r : requests) {
        const std::string key = dw::gdi::face_key(r.families, r.weight, r.italic);
        SCOPED_TRACE(key);
        const FaceMatch fc = dw::gdi::match_with_fontconfig(r.families, r.weight, r.italic);
        // Holds for the last request too, whose first family does not exist.
        ASSERT_TRUE(fc.ok);
        // Each temporary cache ends with its statement, so the find below works from what reached
        // the file.
        FaceMatchCache(path, dw::gdi::matching_context()).store(key, fc, deps);
        const auto cached = FaceMatchCache(path, dw::gdi::matching_context()).find(key);
        ASSERT_TRUE(cached.has_value());
        EXPECT_EQ(*cached, fc);
    }
    const char* config = std::getenv("FONTCONFIG_FILE");
    // The environment of the test run has to set FONTCONFIG_FILE. The assertion stops the test
    // before a path is built from a null pointer.
    ASSERT_NE(config, nullptr);
    auto has = [&](const fs::path& p) {
        // Compares the text of the paths, so a dependency spelled differently would not be found.
        return std::find(deps.begin(), deps.end(), p.string()) != deps.end();
    };
    EXPECT_TRUE(has(config));
    EXPECT_TRUE(has(fs::path(config).parent_path()));
    const FaceMatch sans = dw::gdi::match_with_fontconfig({"Liberation Sans"}, 400, false);
    EXPECT_TRUE(has(fs::path(sans.file).parent_path()));
    // Another configuration is another context.
    const std::string before = dw::gdi::matching_context();
    setenv("FONTCONFIG_PATH", "/elsewhere", 1);
    // This requires the environment to be read at each call; a context remembered from the first
    // call would compare equal.
    EXPECT_NE(dw::gdi::matching_context(), before);
    // The environment belongs to the whole process, so the variable must not reach later tests.
    unsetenv("FONTCONFIG_PATH");
    std::error_code ec;
    fs::remove_all(root, ec);
}

} // namespace
