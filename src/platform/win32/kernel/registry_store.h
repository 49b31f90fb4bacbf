// One hive file as this process sees it: what is on disk plus this
// process's changes that are not saved yet, and the merge-and-replace that
// writes them.
#pragma once

#include "win32/internal/registry_hive.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dw::registry {

class HiveFile {
  public:
    HiveFile(std::string root_name, std::string path);

    const std::string& path() const { return m_path; }
    const std::string& root() const { return m_root; }
    // Re-reads the file when another process has replaced it since.
    void refresh();
    // What a reader of this process sees: the disk, then the unsaved changes.
    const Hive& view() const { return m_view; }

    // Changes are kept per owner (an open key) until that owner saves them.
    void create_key(uint64_t owner, const std::string& key);
    void set_value(uint64_t owner, const std::string& key, const std::string& name, Value value);
    bool has_changes(uint64_t owner) const;
    bool has_any_changes() const { return !m_changes.empty(); }

    // Merges the owner's changes (and any left over by an earlier failed
    // save) into the file as it is on disk now, under the lock, and replaces
    // the file atomically. kEveryOwner saves all changes. Returns a Win32
    // error code; on failure the changes stay pending for the next save.
    static constexpr uint64_t kEveryOwner = ~uint64_t{0};
    long save(uint64_t owner);

  private:
    struct Change {
        uint64_t owner;
        std::string key;
        std::optional<std::string> name; // none: the key is created
        Value value;
    };
    struct Stamp {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = -1;
        int64_t mtime_ns = 0;
        bool operator==(const Stamp&) const = default;
    };

    bool saves(const Change& c, uint64_t owner) const;
    void rebuild_view();
    long lock_and_write(uint64_t owner, Hive& merged);
    long write_locked(uint64_t owner, const std::string& target, Hive& merged);
    std::optional<Stamp> stamp_of_file() const;

    std::string m_root;
    std::string m_path;
    Hive m_disk;
    Hive m_view;
    std::optional<Stamp> m_stamp; // of the file m_disk was read from
    bool m_loaded = false;
    std::vector<Change> m_changes; // in the order they were made
};

} // namespace dw::registry
