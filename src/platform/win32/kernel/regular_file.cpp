#include "regular_file.h"

#include <cerrno>
#include <cstring>

namespace dw::kernel {

namespace {

const char* kind_name(mode_t kind) {
    switch (kind) {
    case S_IFDIR:
        return "a directory";
    case S_IFIFO:
        return "a FIFO";
    case S_IFSOCK:
        return "a socket";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFLNK:
        return "a symbolic link";
    default:
        return "not a file";
    }
}

} // namespace

std::string OpenedFile::problem() const {
    if (error == 0 && refused_kind != 0)
        return std::string("it is ") + kind_name(refused_kind) + ", not a regular file";
    // What open(2) answers for a socket, and for a FIFO or device that
    // nobody serves.
    if (error == ENXIO)
        return "it is not a regular file (a socket, FIFO or device)";
    return std::strerror(error);
}

OpenedFile open_regular(int dir, const char* name, int flags, Links links, mode_t mode) {
    OpenedFile out;
    // What is there already is looked at before it is opened, so that a
    // device's driver never sees an open of ours.
    struct stat before {};
    if (::fstatat(dir, name, &before, links == Links::Refuse ? AT_SYMLINK_NOFOLLOW : 0) == 0 &&
        !S_ISREG(before.st_mode)) {
        out.refused_kind = before.st_mode & S_IFMT;
        return out;
    }
    // It may be replaced meanwhile. Opening a FIFO for reading would wait
    // for a writer, and a device may wait for its hardware: O_NONBLOCK makes
    // both return at once, and the descriptor is checked again.
    flags |= O_NONBLOCK | O_CLOEXEC;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    out.fd.reset(::openat(dir, name, flags, mode));
    if (!out.fd) {
        // O_NOFOLLOW reports a link in the last component as a loop.
        if (errno == ELOOP && links == Links::Refuse)
            out.refused_kind = S_IFLNK;
        else
            out.error = errno;
        return out;
    }
    if (::fstat(out.fd.get(), &out.st) != 0) {
        out.error = errno;
        out.fd.reset();
        return out;
    }
    if (!S_ISREG(out.st.st_mode)) {
        out.refused_kind = out.st.st_mode & S_IFMT;
        out.fd.reset();
        return out;
    }
    const int status = ::fcntl(out.fd.get(), F_GETFL);
    if (status >= 0)
        ::fcntl(out.fd.get(), F_SETFL, status & ~O_NONBLOCK);
    return out;
}

} // namespace dw::kernel
