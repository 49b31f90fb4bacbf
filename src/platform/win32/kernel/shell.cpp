// ShellExecuteA and WinExec: programs start through posix_spawnp with an
// argument vector, never through a shell, so a target or command line can
// never become more than the arguments it stands for. Their ANSI text
// reaches the system as UTF-8.
#include "win32/internal/shell.h"
#include "spawn.h"
#include "win32/internal/cp1252.h"
#include "win32/kernel.h"
#include "win32/trace.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <strings.h>

namespace dw::shell {

namespace {

std::atomic<unsigned> g_opener_wait_ms{kDefaultOpenerWaitMs};

// Win32 gives an instance handle above 32 on success; its value means nothing.
constexpr INT_PTR kShellSuccess = 42;
// WinExec's success value is above 31.
constexpr UINT kExecSuccess = 33;

// xdg-open's exit codes: 1 syntax, 2 a file is missing, 3 no tool for it,
// 4 the action failed (what GNOME and KDE report when nothing handles the
// target), 5 no permission to read the file.
INT_PTR from_opener_status(int status) {
    if (!WIFEXITED(status))
        return SE_ERR_NOASSOC;
    switch (WEXITSTATUS(status)) {
    case 0:
        return kShellSuccess;
    case 2:
        return SE_ERR_FNF;
    case 5:
        return SE_ERR_ACCESSDENIED;
    default:
        return SE_ERR_NOASSOC;
    }
}

INT_PTR from_spawn_errno(int e) {
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        // No opener installed: nothing is associated with anything.
        return SE_ERR_NOASSOC;
    case EACCES:
    case EPERM:
        return SE_ERR_ACCESSDENIED;
    case ENOMEM:
        return SE_ERR_OOM;
    default:
        return 0; // out of resources
    }
}

bool is_directory(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

UINT from_exec_errno(int e, const std::string& program) {
    switch (e) {
    case ENOENT: {
        // A path whose directory does not exist is a missing path.
        const size_t slash = program.rfind('/');
        if (slash != std::string::npos && slash > 0 &&
            !is_directory(program.substr(0, slash).c_str()))
            return ERROR_PATH_NOT_FOUND;
        return ERROR_FILE_NOT_FOUND;
    }
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOEXEC:
    case EISDIR:
        return ERROR_BAD_FORMAT;
    default:
        return 0; // out of resources
    }
}

} // namespace

void set_opener_wait_ms(unsigned ms) {
    g_opener_wait_ms.store(ms);
}

} // namespace dw::shell

using namespace dw::shell;

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT) {
    auto result = [](INT_PTR r) { return reinterpret_cast<HINSTANCE>(r); };
    if (verb && *verb && strcasecmp(verb, "open") != 0) {
        DW_TRACE(kernel, "ShellExecuteA: verb \"%s\" is not supported", verb);
        return result(SE_ERR_NOASSOC);
    }
    if (!file || !*file)
        return result(SE_ERR_FNF);
    // The opener takes one target; parameters for a program it would start
    // cannot be passed on, and are refused rather than dropped.
    if (parameters && *parameters) {
        DW_TRACE(kernel, "ShellExecuteA: parameters are not supported");
        return result(SE_ERR_NOASSOC);
    }
    dw::kernel::SpawnOptions options;
    options.null_stdin = true;
    if (directory && *directory) {
        options.directory = dw::cp1252::to_utf8(directory);
        if (!is_directory(options.directory.c_str()))
            return result(SE_ERR_PNF);
    }
    // A target that starts with '-' would read as an option of the opener;
    // as a relative file name it means the same file.
    std::string target = dw::cp1252::to_utf8(file);
    if (target[0] == '-')
        target = "./" + target;
    pid_t pid = 0;
    if (int e = dw::kernel::spawn({"xdg-open", target}, options, &pid); e != 0) {
        DW_TRACE(kernel, "ShellExecuteA: cannot start xdg-open: %s", std::strerror(e));
        return result(from_spawn_errno(e));
    }
    auto status = dw::kernel::wait_for_exit(pid, g_opener_wait_ms.load());
    // Still running after the wait: it is showing the target.
    return result(status ? from_opener_status(*status) : kShellSuccess);
}

UINT WinExec(LPCSTR command_line, UINT) {
    if (!command_line)
        return ERROR_FILE_NOT_FOUND;
    std::vector<std::string> argv = split_command_line(command_line);
    if (argv.empty() || argv[0].empty())
        return ERROR_FILE_NOT_FOUND;
    for (std::string& arg : argv)
        arg = dw::cp1252::to_utf8(arg);
    pid_t pid = 0;
    if (int e = dw::kernel::spawn(argv, {}, &pid); e != 0) {
        DW_TRACE(kernel, "WinExec: cannot start %s: %s", argv[0].c_str(), std::strerror(e));
        return from_exec_errno(e, argv[0]);
    }
    dw::kernel::reap_in_background(pid);
    return kExecSuccess;
}
