/*
 * Wraps a single registry key handle that Open or Create obtains, the query and set methods use,
 * and Close or the destructor gives back. Registry status codes are returned unchanged, so callers
 * compare them with ERROR_SUCCESS.
 */
#include "settings/settings_key.h"

CSettingsKey::~CSettingsKey() {
    Close();
}

LONG CSettingsKey::Open(HKEY hKeyParent, LPCSTR lpszKeyName, REGSAM samDesired) {
    HKEY key = nullptr;
    const LONG result = ::RegOpenKeyExA(hKeyParent, lpszKeyName, 0, samDesired, &key);
    if (result == ERROR_SUCCESS) {
        // The old key is closed only after the new one has opened, so a failed call leaves the
        // object as it was, and hKeyParent may even be the key held here.
        Close();
        m_hKey = key;
    }
    return result;
}

LONG CSettingsKey::Create(HKEY hKeyParent, LPCSTR lpszKeyName, LPSTR lpszClass, DWORD dwOptions,
                          REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecAttr,
                          LPDWORD lpdwDisposition) {
    HKEY key = nullptr;
    const LONG result = ::RegCreateKeyExA(hKeyParent, lpszKeyName, 0, lpszClass, dwOptions,
                                          samDesired, lpSecAttr, &key, lpdwDisposition);
    if (result == ERROR_SUCCESS) {
        Close();
        m_hKey = key;
    }
    return result;
}

// On entry *pdwCount must hold the buffer size in bytes; on success it holds the bytes stored. The
// value's type is not asked for, so it is not checked.
LONG CSettingsKey::Query(void* pValue, LPCSTR lpszValueName, LPDWORD pdwCount) {
    return ::RegQueryValueExA(m_hKey, lpszValueName, nullptr, nullptr, static_cast<LPBYTE>(pValue),
                              pdwCount);
}

LONG CSettingsKey::QueryDword(DWORD& dwValue, LPCSTR lpszValueName) {
    // Limits the copy to the variable; a longer value returns ERROR_MORE_DATA.
    DWORD count = sizeof dwValue;
    return Query(&dwValue, lpszValueName, &count);
}

LONG CSettingsKey::QueryDword(int& nValue, LPCSTR lpszValueName) {
    static_assert(sizeof(int) == sizeof(DWORD));
    DWORD count = sizeof nValue;
    return Query(&nValue, lpszValueName, &count);
}

LONG CSettingsKey::QueryString(LPSTR szValue, LPCSTR lpszValueName, LPDWORD pdwCount) {
    return Query(szValue, lpszValueName, pdwCount);
}

LONG CSettingsKey::QueryBinary(void* pValue, LPCSTR lpszValueName, LPDWORD pdwCount) {
    return Query(pValue, lpszValueName, pdwCount);
}

LONG CSettingsKey::SetDword(DWORD dwValue, LPCSTR lpszValueName) {
    return ::RegSetValueExA(m_hKey, lpszValueName, 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue);
}

LONG CSettingsKey::SetString(LPCSTR lpszValue, LPCSTR lpszValueName) {
    // The size includes the terminating NUL: "abc" is stored as 4 bytes.
    return ::RegSetValueExA(m_hKey, lpszValueName, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(lpszValue),
                            static_cast<DWORD>(::lstrlenA(lpszValue)) + 1);
}

LONG CSettingsKey::SetBinary(const void* pValue, DWORD dwCount, LPCSTR lpszValueName) {
    return ::RegSetValueExA(m_hKey, lpszValueName, 0, REG_BINARY, static_cast<const BYTE*>(pValue),
                            dwCount);
}

LONG CSettingsKey::Close() {
    if (!m_hKey)
        return ERROR_SUCCESS;
    const LONG result = ::RegCloseKey(m_hKey);
    // Cleared whatever RegCloseKey returned, so a later Close or the destructor does not close the
    // handle twice.
    m_hKey = nullptr;
    return result;
}
