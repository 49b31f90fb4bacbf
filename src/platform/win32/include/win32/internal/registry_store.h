// Where the registry's hives live on disk, and the seam that lets a test
// stop a writer at each step of replacing a hive file.
//
// A hive is the file $XDG_CONFIG_HOME/dyewell/registry/<ROOT>.reg (with
// ~/.config when XDG_CONFIG_HOME is unset or not absolute), for example
// HKEY_CURRENT_USER.reg. Beside it: <ROOT>.reg.lock, which writers lock
// with flock while they merge and replace the file; <ROOT>.reg.tmp-<pid>,
// the new file while it is written; and <ROOT>.reg.damaged-<n>, the
// original of a file that did not parse, kept before it was first replaced.
//
// The hive may be a symbolic link (a dotfile manager keeps the real file
// elsewhere): a save then replaces the file at the end of the links, and the
// lock, temporary and damaged files are kept beside that file.
#pragma once

#include <string>
#include <string_view>

namespace dw::registry {

// The steps of one replacement, in order.
enum class SaveStep {
    Locked,      // the lock is held, nothing written yet
    TempCreated, // the temporary file exists, empty
    HalfWritten, // half of the new text is in the temporary file
    Written,     // all of it, not yet synced
    Synced,      // the temporary file is on disk
    Renamed,     // it has replaced the hive
    DirSynced,   // the rename is on disk; the lock is released next
};
inline constexpr int kSaveStepCount = 7;

using SaveHook = void (*)(SaveStep step);
// Called at each step (null: none). Only tests set it.
void set_save_hook(SaveHook hook);

// The file of a hive for the environment as it is now.
std::string hive_path(std::string_view root_name);

// Reading a hive file. Only a regular file is read (a FIFO, device or
// directory there is refused without waiting), and none larger than a hive
// may grow; problem says why a file could not be read.
enum class HiveReadStatus { Ok, Missing, Failed };
struct HiveRead {
    HiveReadStatus status = HiveReadStatus::Failed;
    std::string text;
    std::string problem;
};
HiveRead read_hive_file(const std::string& path);

} // namespace dw::registry
