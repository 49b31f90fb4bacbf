// The settings store's key: one open registry key, held for the length of a
// read or a write and closed with the object. Each operation returns the
// registry's error code, 0 for success.
#pragma once

#include "win32/windows.h"

class CSettingsKey {
  public:
    CSettingsKey() = default;
    ~CSettingsKey();
    CSettingsKey(const CSettingsKey&) = delete;
    CSettingsKey& operator=(const CSettingsKey&) = delete;

    // Opens an existing key. The key held before is closed only on success.
    LONG Open(HKEY hKeyParent, LPCSTR lpszKeyName, REGSAM samDesired);
    // Creates the key, or opens it when it exists.
    LONG Create(HKEY hKeyParent, LPCSTR lpszKeyName, LPSTR lpszClass, DWORD dwOptions,
                REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecAttr,
                LPDWORD lpdwDisposition = nullptr);

    // At most four bytes of the value, whatever its type; a value that
    // does not fit leaves the variable as it was.
    LONG QueryDword(DWORD& dwValue, LPCSTR lpszValueName);
    LONG QueryDword(int& nValue, LPCSTR lpszValueName);
    // The value's bytes, whatever its type; *pdwCount is the buffer's size on
    // entry and the bytes read on return.
    LONG QueryString(LPSTR szValue, LPCSTR lpszValueName, LPDWORD pdwCount);
    LONG QueryBinary(void* pValue, LPCSTR lpszValueName, LPDWORD pdwCount);

    LONG SetDword(DWORD dwValue, LPCSTR lpszValueName);
    // A REG_SZ of the string and its terminating NUL.
    LONG SetString(LPCSTR lpszValue, LPCSTR lpszValueName);
    LONG SetBinary(const void* pValue, DWORD dwCount, LPCSTR lpszValueName);

    // Success also when no key was held.
    LONG Close();

  private:
    LONG Query(void* pValue, LPCSTR lpszValueName, LPDWORD pdwCount);

    HKEY m_hKey = nullptr;
};
