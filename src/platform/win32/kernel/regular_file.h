// Opening the files of our own directories (the configuration and the
// desktop session). Whatever stands there under a known name, a FIFO, a
// device, a directory or a link, must neither stall the program nor lead it
// elsewhere: such a file is refused as an unreadable one would be.
#pragma once

#include "unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace dw::kernel {

enum class Links {
    Refuse, // a symbolic link in the last component is refused
    Follow, // the file may be a link (a hive that a dotfile manager keeps elsewhere)
};

struct OpenedFile {
    UniqueFd fd;
    struct stat st {}; // of the open descriptor, when it is open
    int error = 0;     // errno of the failed call; 0 when the file was refused for its kind
    mode_t refused_kind = 0;

    explicit operator bool() const { return static_cast<bool>(fd); }
    bool missing() const { return error == ENOENT; }
    // Why it could not be used, as the end of a sentence ("it is a FIFO").
    std::string problem() const;
};

// open(2) relative to dir (AT_FDCWD for a plain path) with O_CLOEXEC, never
// blocking in the open itself, and checked on the open descriptor: only a
// regular file is kept. O_NONBLOCK is cleared again before returning.
OpenedFile open_regular(int dir, const char* name, int flags, Links links, mode_t mode = 0600);

} // namespace dw::kernel
