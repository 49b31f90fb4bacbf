// System services that are not windows: the registry, named mutexes and
// handles, global memory, ANSI string helpers, the clipboard and the shell
// (the parts of kernel32, advapi32 and shell32 that the application uses).
// Error codes and GetLastError/SetLastError come with win32/user.h.
#pragma once

#include "win32/types.h"
#include "win32/user.h"

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// ---- Further error codes ----
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_BAD_FORMAT 11L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_DISK_FULL 112L
#define ERROR_NOT_LOCKED 158L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_NOACCESS 998L
#define ERROR_BADDB 1009L
#define ERROR_REGISTRY_IO_FAILED 1016L

// ---- Registry ----
// Each root key is a text file under $XDG_CONFIG_HOME/dyewell/registry/
// (win32/internal/registry_store.h tells the layout).
// The predefined keys are sign-extended 32-bit values, as on Win64.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_MULTI_SZ 7

#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

#define DELETE 0x00010000L
#define READ_CONTROL 0x00020000L
#define WRITE_DAC 0x00040000L
#define WRITE_OWNER 0x00080000L
#define SYNCHRONIZE 0x00100000L
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_EXECUTE READ_CONTROL
#define STANDARD_RIGHTS_ALL 0x001F0000L
#define MAXIMUM_ALLOWED 0x02000000L
#define GENERIC_ALL 0x10000000L
#define GENERIC_EXECUTE 0x20000000L
#define GENERIC_WRITE 0x40000000L
#define GENERIC_READ 0x80000000L

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ                                                                                   \
    ((STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) &              \
     (~SYNCHRONIZE))
#define KEY_WRITE ((STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & (~SYNCHRONIZE))
#define KEY_EXECUTE ((KEY_READ) & (~SYNCHRONIZE))
#define KEY_ALL_ACCESS                                                                             \
    ((STANDARD_RIGHTS_ALL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |                 \
      KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK) &                                     \
     (~SYNCHRONIZE))

// Opens an existing key; subkey NULL or "" gives a new handle to key itself.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subkey, DWORD options, REGSAM access, PHKEY result);
// Opens a key, creating it and every missing level first.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subkey, DWORD reserved, LPSTR class_name, DWORD options,
                        REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                        LPDWORD disposition);
// Reads a value; *size is the buffer size on entry and the value's size on return.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
// Sets a value; the data is stored byte for byte as given.
LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
// Reads the default (unnamed) value of key\subkey as a string.
LSTATUS RegQueryValueA(HKEY key, LPCSTR subkey, LPSTR data, LPLONG size);
// Closes a key; what was changed through it is on disk when this returns.
LSTATUS RegCloseKey(HKEY key);

// ---- Kernel objects ----
// Creates a mutex, or opens the session's existing one of that name; then
// GetLastError gives ERROR_ALREADY_EXISTS.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES security, BOOL initial_owner, LPCSTR name);
// Closes a kernel object handle; a named object disappears with its last handle.
BOOL CloseHandle(HANDLE handle);

// ---- Global memory ----
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_DDESHARE 0x2000
#define GMEM_SHARE 0x2000
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// Allocates a block; the handle is opaque also for GMEM_FIXED, so the block
// is reached only through GlobalLock.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Locks a block and returns its address; NULL for an invalid handle.
LPVOID GlobalLock(HGLOBAL mem);
// Unlocks a block; TRUE while it stays locked.
BOOL GlobalUnlock(HGLOBAL mem);
// Frees a block; NULL on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL mem);
// The size of a block in bytes, 0 for an invalid handle.
SIZE_T GlobalSize(HGLOBAL mem);

// ---- ANSI strings ----
// Length in bytes, 0 for NULL.
int lstrlenA(LPCSTR s);
// Copies src with its terminator; NULL when either pointer is NULL.
LPSTR lstrcpyA(LPSTR dst, LPCSTR src);
// Copies at most max - 1 bytes and always terminates (max > 0).
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int max);
// Appends src to dst.
LPSTR lstrcatA(LPSTR dst, LPCSTR src);

// ---- Clipboard ----
#define CF_TEXT 1
#define CF_OEMTEXT 7
#define CF_UNICODETEXT 13

// Opens the clipboard for a window; fails while another window of any
// process of the desktop session has it open.
BOOL OpenClipboard(HWND owner);
// Closes the clipboard opened by OpenClipboard.
BOOL CloseClipboard();
// Frees the clipboard's data and makes the opener its owner.
BOOL EmptyClipboard();
// Puts a block on the clipboard (CF_TEXT, ANSI text); the clipboard owns the
// block from then on. Returns the block, NULL on failure.
HANDLE SetClipboardData(UINT format, HANDLE mem);
// The clipboard's text as a block the clipboard owns; valid until the
// clipboard is emptied or closed.
HANDLE GetClipboardData(UINT format);
// Whether the clipboard holds data of a format; needs no OpenClipboard.
BOOL IsClipboardFormatAvailable(UINT format);

// ---- Shell ----
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

// Opens a document or address with the desktop's opener; the result, as a
// number, is above 32 on success and an SE_ERR_ code otherwise.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT show);
// Starts a program from a command line split by Win32's rules, without a
// shell; above 31 on success, else 0 or an ERROR_ code.
UINT WinExec(LPCSTR command_line, UINT show);
