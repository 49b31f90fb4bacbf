// GlobalAlloc and friends over the heap. Moveable and fixed blocks behave
// alike here since nothing ever moves; only the lock count tells them apart.
#include "global_memory.h"

#include "win32/internal/handle_table.h"
#include "win32/kernel.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace dw::kernel::global {

namespace {

struct Block {
    void* data = nullptr;
    SIZE_T size = 0;
    bool moveable = false;
    unsigned locks = 0;
    bool system_owned = false;
};

struct Heap {
    std::mutex lock;
    HandleTable<Block> blocks{HandleTag::Global};
};

// Never destroyed: blocks may still be in use (the clipboard's, say) while
// other objects are torn down at exit.
Heap& heap() {
    static Heap* h = new Heap;
    return *h;
}

uintptr_t value_of(HGLOBAL mem) {
    return reinterpret_cast<uintptr_t>(mem);
}
HGLOBAL handle_of(uintptr_t v) {
    return reinterpret_cast<HGLOBAL>(v);
}

// Win32 keeps the lock count in a byte.
constexpr unsigned kMaxLocks = 255;

} // namespace

bool adopt(HGLOBAL mem) {
    Heap& h = heap();
    std::lock_guard guard(h.lock);
    Block* b = h.blocks.find(value_of(mem));
    if (!b || b->system_owned)
        return false;
    b->system_owned = true;
    return true;
}

void free_adopted(HGLOBAL mem) {
    Heap& h = heap();
    std::lock_guard guard(h.lock);
    Block* b = h.blocks.find(value_of(mem));
    if (!b || !b->system_owned)
        return;
    std::free(b->data);
    h.blocks.take(value_of(mem));
}

HGLOBAL make_adopted_text(const std::string& text) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!mem)
        return nullptr;
    void* p = GlobalLock(mem);
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(mem);
    adopt(mem);
    return mem;
}

std::optional<std::string> read_text(HGLOBAL mem) {
    Heap& h = heap();
    std::lock_guard guard(h.lock);
    Block* b = h.blocks.find(value_of(mem));
    if (!b)
        return std::nullopt;
    const char* p = static_cast<const char*>(b->data);
    return std::string(p, strnlen(p, b->size));
}

} // namespace dw::kernel::global

using namespace dw::kernel;
using namespace dw::kernel::global;

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    // One spare byte keeps a zero-sized block distinct from a failed
    // allocation; blocks always start zeroed, which GMEM_ZEROINIT asks for
    // and which does no harm otherwise.
    void* data = bytes == SIZE_T(-1) ? nullptr : std::calloc(1, bytes + 1);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Heap& h = heap();
    std::lock_guard guard(h.lock);
    uintptr_t v = h.blocks.add(Block{data, bytes, (flags & GMEM_MOVEABLE) != 0, 0, false});
    if (!v) {
        std::free(data);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return handle_of(v);
}

LPVOID GlobalLock(HGLOBAL mem) {
    Heap& h = heap();
    std::lock_guard guard(h.lock);
    Block* b = h.blocks.find(value_of(mem));
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (b->moveable && b->locks < kMaxLocks)
        ++b->locks;
    return b->data;
}

BOOL GlobalUnlock(HGLOBAL mem) {
    Heap& h = heap();
    std::lock_guard guard(h.lock);
    Block* b = h.blocks.find(value_of(mem));
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A fixed block has no lock count; Win32 reports it as still locked.
    if (!b->moveable)
        return TRUE;
    if (b->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--b->locks == 0) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    Heap& h = heap();
    std::lock_guard guard(h.lock);
    Block* b = h.blocks.find(value_of(mem));
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    // A block handed to the clipboard belongs to it: freeing it here would
    // leave the clipboard reading freed memory.
    if (b->system_owned) {
        SetLastError(ERROR_ACCESS_DENIED);
        return mem;
    }
    std::free(b->data);
    h.blocks.take(value_of(mem));
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL mem) {
    Heap& h = heap();
    std::lock_guard guard(h.lock);
    Block* b = h.blocks.find(value_of(mem));
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return b->size;
}
