// The clipboard: CF_TEXT over the display's clipboard, whose text is UTF-8
// (converted through the code page on the way in and out). Opening it takes
// session/clipboard.lock (an exclusive flock, dropped when the process
// ends), so that only one window of the whole session has it open at a time.
#include "global_memory.h"
#include "session_core.h"
#include "unique_fd.h"
#include "win32/internal/cp1252.h"
#include "win32/kernel.h"
#include "win32/trace.h"

#include "display/display.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>

#include <mutex>
#include <vector>

namespace dw::kernel {

namespace {

struct Clipboard {
    bool open = false;
    HWND opener = nullptr;
    UniqueFd lock;
    bool emptied = false;        // emptied while open, nothing set since
    HGLOBAL owned = nullptr;     // the block this process put on the clipboard
    std::vector<HGLOBAL> handed; // blocks given out by GetClipboardData
};

Clipboard& clipboard() {
    static Clipboard c;
    return c;
}

void forget_inherited() {
    Clipboard& c = clipboard();
    c.lock.reset();
    c.open = false;
    c.opener = nullptr;
}

void free_handed(Clipboard& c) {
    for (HGLOBAL h : c.handed)
        global::free_adopted(h);
    c.handed.clear();
}

// The session's lock; without a session the clipboard is guarded in this
// process only.
bool take_session_lock(Clipboard& c) {
    const int dir = session::directory_fd();
    if (dir < 0)
        return true;
    kernel::OpenedFile file = session::open_session_file(dir, "clipboard.lock", O_RDWR | O_CREAT);
    if (!file) {
        DW_TRACE(kernel, "cannot use the clipboard lock: %s", file.problem().c_str());
        return false;
    }
    if (::flock(file.fd.get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    c.lock = std::move(file.fd);
    return true;
}

bool require_open(const Clipboard& c) {
    if (!c.open)
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return c.open;
}

} // namespace

} // namespace dw::kernel

using namespace dw::kernel;

BOOL OpenClipboard(HWND owner) {
    static std::once_flag at_fork;
    std::call_once(at_fork, [] { ::pthread_atfork(nullptr, nullptr, forget_inherited); });
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Clipboard& c = clipboard();
    if (c.open) {
        // The window that has it open may open it again.
        if (c.opener == owner)
            return TRUE;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!take_session_lock(c)) {
        DW_TRACE(kernel, "the clipboard is open in another process");
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.open = true;
    c.opener = owner;
    c.emptied = false;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& c = clipboard();
    if (!require_open(c))
        return FALSE;
    free_handed(c);
    c.lock.reset();
    c.open = false;
    c.opener = nullptr;
    c.emptied = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = clipboard();
    if (!require_open(c))
        return FALSE;
    free_handed(c);
    if (c.owned)
        global::free_adopted(c.owned);
    c.owned = nullptr;
    c.emptied = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem) {
    Clipboard& c = clipboard();
    if (!require_open(c))
        return nullptr;
    // The desktop clipboard carries text only, and a block must come with
    // the call (no delayed rendering).
    if (format != CF_TEXT) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (!mem) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (mem == c.owned)
        return mem;
    auto text = global::read_text(mem);
    if (!text || !global::adopt(mem)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (c.owned)
        global::free_adopted(c.owned);
    c.owned = mem;
    c.emptied = false;
    dw::display::current().publish_clipboard(dw::cp1252::to_utf8(*text));
    return mem;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& c = clipboard();
    if (!require_open(c))
        return nullptr;
    if (format != CF_TEXT || c.emptied)
        return nullptr;
    const auto utf8 = dw::display::current().read_clipboard();
    if (!utf8)
        return nullptr;
    const std::string text = dw::cp1252::from_utf8(*utf8);
    if (c.owned && global::read_text(c.owned) == text)
        return c.owned;
    HGLOBAL h = global::make_adopted_text(text);
    if (h)
        c.handed.push_back(h);
    return h;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    const Clipboard& c = clipboard();
    if (format != CF_TEXT || (c.open && c.emptied))
        return FALSE;
    return dw::display::current().read_clipboard().has_value() ? TRUE : FALSE;
}
