// The file of stored font answers: reading it, checking it, writing it.
//
//   dyewell font matches 1
//   context <fontconfig's version and the matching environment>
//   dep <stamp> <path>                 one a dependency
//   match <key> <file> <index> <family> <weight> <slant> <stamp of file>
//   measure <key> <file> <value> <stamp of file>
//   checksum <FNV-1a 64 of every byte above, in hex>
//
// Fields are separated by tabs, with backslash, tab and newline escaped. A
// file whose checksum, header or any line does not read is taken for empty.
#include "win32/internal/font_match.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace dw::gdi {

namespace {

// The newline is part of the header, so a longer version number does not pass as this one.
constexpr std::string_view kHeader = "dyewell font matches 1\n";
// 1 MiB; read_private_file gives nothing for a larger file.
constexpr off_t kMaxFileBytes = 1 << 20;

// Detects damage, not tampering. The multiplication is meant to wrap modulo 2^64, and the bytes
// are taken as unsigned so that the sum does not depend on the signedness of char.
uint64_t fnv1a(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Leaves no raw tab or newline in a field, so lines and fields can be split before anything is
// unescaped. A tab becomes the two characters backslash and t.
std::string escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// The strict inverse of escape(): an unknown sequence, or a backslash with nothing after it, gives
// nothing instead of a guess.
std::optional<std::string> unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // Steps to the character after the backslash; reaching the end here means the sequence is
        // cut short.
        if (++i == s.size())
            return std::nullopt;
        if (s[i] == '\\')
            out += '\\';
        else if (s[i] == 't')
            out += '\t';
        else if (s[i] == 'n')
            out += '\n';
        else
            return std::nullopt;
    }
    return out;
}

// A line's tab-separated fields, unescaped; nothing when one is malformed.
std::optional<std::vector<std::string>> fields_of(std::string_view line) {
    // Empty fields count: two tabs in a row enclose one, and an empty line gives a single empty
    // field. A successful result therefore has at least one element, which load() relies on when
    // it reads the first.
    std::vector<std::string> out;
    for (;;) {
        const size_t tab = line.find('\t');
        auto field = unescape(line.substr(0, tab));
        if (!field)
            return std::nullopt;
        out.push_back(std::move(*field));
        if (tab == std::string_view::npos)
            return out;
        line.remove_prefix(tab + 1);
    }
}

// Accepts a whole decimal number from -100000 to 100000 and leaves out untouched on failure. "12x"
// fails because strtol stops before the end of the string.
bool to_int(const std::string& s, int& out) {
    if (s.empty() || s.size() > 10)
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < -100000 || v > 100000)
        return false;
    out = static_cast<int>(v);
    return true;
}

std::string read_private_file(const std::string& path) {
    // O_NOFOLLOW makes the open fail when the path's last component is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    std::string data;
    // The checks use fstat on the open descriptor, so they apply to the very file that is read,
    // even if the path is replaced meanwhile. The 022 mask refuses files that group or others may
    // write: mode 0644 passes, 0664 does not.
    struct stat st {};
    // Only the user's own file is believed: its answers name files to open.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 022) == 0 && st.st_size <= kMaxFileBytes) {
        data.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        // Cuts the buffer to what arrived, in case the file shrank or a read failed; load() then
        // finds the checksum wrong.
        data.resize(got);
    }
    ::close(fd);
    return data;
}

// Succeeds when the directory was made or is already there. lstat does not follow links, so a
// symbolic link in its place counts as a failure.
bool make_private_dir(const std::string& dir) {
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat st {};
        return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

// Readers see either the old file or the complete new one, because the data goes to a temporary
// file that is then renamed over the target.
bool write_file_atomically(const std::string& path, const std::string& data) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return false;
    const std::string dir = path.substr(0, slash);
    // For /a/b/fonts this tries /a, then the next step needs /a/b. The first result is ignored,
    // since a missing parent makes the second call fail anyway. Directories further up are not
    // created.
    if (const size_t up = dir.rfind('/'); up != std::string::npos && up > 0)
        make_private_dir(dir.substr(0, up)); // the cache home itself, when missing
    if (!make_private_dir(dir))
        return false;
    // The temporary file lies beside the target because rename works only within one file system.
    // mkostemp replaces the X characters in place, so temp then holds the real name.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return false;
    size_t put = 0;
    // write may take only part of the data, so the loop goes on from where it stopped and repeats
    // interrupted calls.
    while (put < data.size()) {
        const ssize_t n = ::write(fd, data.data() + put, data.size() - put);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        put += static_cast<size_t>(n);
    }
    // No fsync: a file torn by a crash fails its checksum and costs one
    // start through fontconfig, nothing more.
    const bool ok =
        ::close(fd) == 0 && put == data.size() && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

} // namespace

// A text that changes when the file does: device, inode, mode in octal, size, modification time
// and change time. The change time also shows an edit whose modification time was set back. A
// missing path has the stamp "absent", so its later appearance counts as a change too.
std::string file_stamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "absent" : "error " + std::to_string(errno);
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "%" PRIuMAX ":%" PRIuMAX ":%o:%" PRIdMAX ":%" PRIdMAX ".%09ld:%" PRIdMAX ".%09ld",
                  static_cast<uintmax_t>(st.st_dev), static_cast<uintmax_t>(st.st_ino),
                  static_cast<unsigned>(st.st_mode), static_cast<intmax_t>(st.st_size),
                  static_cast<intmax_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                  static_cast<intmax_t>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
    return buf;
}

FaceMatchCache::FaceMatchCache(std::string path, std::string context)
    : m_path(std::move(path)), m_context(std::move(context)) {}

// An empty result, when neither variable holds an absolute path, turns the cache off: load() finds
// nothing and the store functions return at once.
std::string FaceMatchCache::default_path() {
    if (const char* v = std::getenv("XDG_CACHE_HOME"); v && *v == '/')
        return std::string(v) + "/dyewell/fonts";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.cache/dyewell/fonts";
    return {};
}

// Reads the file once and accepts it whole or not at all. Any mismatch returns early with m_valid
// false, and the next match stored starts a new set of answers.
void FaceMatchCache::load() {
    m_loaded = true;
    m_valid = false;
    m_deps.clear();
    m_entries.clear();
    if (m_path.empty())
        return;
    const std::string data = read_private_file(m_path);
    std::string_view text = data;
    if (!text.starts_with(kHeader) || !text.ends_with('\n'))
        return;
    // Searches from before the final newline, so it finds the end of the last line but one. A file
    // holding only the header has no such newline and is refused.
    const size_t last = text.rfind('\n', text.size() - 2);
    if (last == std::string_view::npos)
        return;
    // Runs up to and including that newline, exactly the bytes that write() hashed.
    const std::string_view body = text.substr(0, last + 1);
    char sum[32];
    std::snprintf(sum, sizeof sum, "checksum\t%016" PRIx64 "\n", fnv1a(body));
    if (text.substr(last + 1) != sum)
        return;

    // Collected in locals and moved to the members only after the last line has passed, so a file
    // that is refused halfway leaves no partial answers.
    std::vector<std::pair<std::string, std::string>> deps;
    std::map<std::string, Entry> entries;
    std::map<std::string, Measure> measures;
    bool context_seen = false;
    std::string_view rest = body.substr(kHeader.size());
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        const auto f = fields_of(rest.substr(0, nl));
        // The body ends in a newline, so each round finds one and nl is never npos here.
        rest.remove_prefix(nl + 1);
        if (!f)
            return;
        const std::string& kind = (*f)[0];
        // A second context line fails this test, matches no other kind and so rejects the file.
        if (kind == "context" && f->size() == 2 && !context_seen) {
            if ((*f)[1] != m_context)
                return; // another fontconfig, or another environment
            context_seen = true;
        } else if (kind == "dep" && f->size() == 3) {
            // The line has the stamp before the path, while the pairs kept are path first, the
            // same order that store() builds for its comparison.
            if (file_stamp((*f)[2]) != (*f)[1])
                return; // a configuration or a font directory changed
            deps.emplace_back((*f)[2], (*f)[1]);
        } else if (kind == "match" && f->size() == 8) {
            Entry e;
            e.match.file = (*f)[2];
            e.match.family = (*f)[4];
            e.stamp = (*f)[7];
            if (e.match.file.empty() || !to_int((*f)[3], e.match.index) ||
                !to_int((*f)[5], e.match.weight) || !to_int((*f)[6], e.match.slant))
                return;
            e.match.ok = true;
            entries[(*f)[1]] = std::move(e);
        } else if (kind == "measure" && f->size() == 5) {
            Measure m{(*f)[2], (*f)[4], 0};
            if (m.file.empty() || !to_int((*f)[3], m.value))
                return;
            measures[(*f)[1]] = std::move(m);
        } else {
            return;
        }
    }
    // Without a context line nothing has shown that the answers belong to this environment.
    if (!context_seen)
        return;
    m_valid = true;
    m_deps = std::move(deps);
    m_entries = std::move(entries);
    m_measures = std::move(measures);
}

// The dependencies were checked when the file was loaded; the font file is stamped anew at each
// lookup. A miss sends resolve_face to fontconfig.
std::optional<FaceMatch> FaceMatchCache::find(const std::string& key) {
    if (!m_loaded)
        load();
    if (!m_valid)
        return std::nullopt;
    const auto it = m_entries.find(key);
    // The font file itself may have been replaced where it lies.
    if (it == m_entries.end() || file_stamp(it->second.match.file) != it->second.stamp)
        return std::nullopt;
    return it->second.match;
}

// Adds one match and rewrites the whole file. Failed matches are not kept, so a later run asks
// fontconfig again.
void FaceMatchCache::store(const std::string& key, const FaceMatch& match,
                           const std::vector<std::string>& deps) {
    if (!match.ok || m_path.empty())
        return;
    if (!m_loaded)
        load();
    // The stored answers were checked against the stored dependencies; they
    // stay only while fontconfig still depends on exactly those, unchanged.
    std::vector<std::pair<std::string, std::string>> now;
    // Stamps are taken now, not copied from the loaded set, so a directory changed since loading
    // makes the lists differ and clears the old answers.
    for (const std::string& d : deps)
        now.emplace_back(d, file_stamp(d));
    if (!m_valid || now != m_deps) {
        m_entries.clear();
        m_measures.clear();
    }
    m_entries[key] = Entry{match, file_stamp(match.file)};
    m_deps = std::move(now);
    // If the write fails, find() and find_measure() give nothing, and the next store() clears the
    // entries and starts again.
    m_valid = write();
}

std::optional<int> FaceMatchCache::find_measure(const std::string& key, const std::string& file) {
    if (!m_loaded)
        load();
    if (!m_valid)
        return std::nullopt;
    const auto it = m_measures.find(key);
    // The key, the file and the file's present stamp must all agree, since a replaced font may
    // have other widths under the same name.
    if (it == m_measures.end() || it->second.file != file || file_stamp(file) != it->second.stamp)
        return std::nullopt;
    return it->second.value;
}

void FaceMatchCache::store_measure(const std::string& key, const std::string& file, int value) {
    if (m_path.empty() || file.empty())
        return;
    if (!m_loaded)
        load();
    // A measure brings no dependency list of its own, so it is kept only beside a valid set of
    // matches. The match has to be stored first, as happens when a font is realised before it is
    // measured.
    if (!m_valid)
        return;
    m_measures[key] = Measure{file, file_stamp(file), value};
    m_valid = write();
}

// The order and number of fields must stay in step with load(), which expects 2 for a context, 3
// for a dep, 8 for a match and 5 for a measure, the kind included.
bool FaceMatchCache::write() const {
    std::string out(kHeader);
    out += "context\t" + escape(m_context) + "\n";
    for (const auto& [path, stamp] : m_deps)
        out += "dep\t" + escape(stamp) + "\t" + escape(path) + "\n";
    for (const auto& [k, e] : m_entries)
        out += "match\t" + escape(k) + "\t" + escape(e.match.file) + "\t" +
               std::to_string(e.match.index) + "\t" + escape(e.match.family) + "\t" +
               std::to_string(e.match.weight) + "\t" + std::to_string(e.match.slant) + "\t" +
               escape(e.stamp) + "\n";
    for (const auto& [k, m] : m_measures)
        out += "measure\t" + escape(k) + "\t" + escape(m.file) + "\t" + std::to_string(m.value) +
               "\t" + escape(m.stamp) + "\n";
    char sum[32];
    // Computed before the checksum line is appended, so the line does not cover itself. The 16
    // padded hex digits must be formatted just as in load(), which compares the text and not the
    // number.
    std::snprintf(sum, sizeof sum, "checksum\t%016" PRIx64 "\n", fnv1a(out));
    out += sum;
    return write_file_atomically(m_path, out);
}

} // namespace dw::gdi
