// CString: the framework's ANSI string. It owns its characters, copies on
// assignment, converts to LPCSTR, and lends a writable buffer through
// GetBuffer/ReleaseBuffer. Format takes only formats that are checked
// against their arguments (see format_check.h).
#pragma once

#include "framework/format_check.h"
#include "win32/types.h"

#include <string>
#include <type_traits>

class CString {
  public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    // A null pointer gives the empty string; MAKEINTRESOURCE(id) loads string id.
    CString(LPCSTR text);
    CString(LPCSTR text, int length);
    CString(char ch, int repeat = 1);
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR text);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch) { m_text.at(static_cast<size_t>(index)) = ch; }
    operator LPCSTR() const { return m_text.c_str(); }

    // A buffer of at least min_length characters plus the terminator; the
    // text is what the caller leaves there once ReleaseBuffer is called.
    LPSTR GetBuffer(int min_length = 0);
    LPSTR GetBufferSetLength(int length);
    // length -1: the text ends at the first NUL of the buffer.
    void ReleaseBuffer(int length = -1);

    CString& operator+=(const CString& other);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // strcmp and its case-blind form (ASCII letters only): <0, 0, >0.
    int Compare(LPCSTR other) const;
    int CompareNoCase(LPCSTR other) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
    friend bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }
    friend bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
    friend bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
    friend bool operator<=(LPCSTR a, const CString& b) { return b.Compare(a) >= 0; }
    friend bool operator>=(LPCSTR a, const CString& b) { return b.Compare(a) <= 0; }

    // Substrings; counts and positions are clamped to the text.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    // Positions of a character or text, -1 when absent.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR text, int start = 0) const;
    int ReverseFind(char ch) const;
    void MakeUpper();
    void MakeLower();
    void TrimLeft();
    void TrimRight();

    // Loads string id of the resource module; FALSE (and an empty string)
    // when there is no such string or it is empty.
    BOOL LoadString(UINT id);

    // printf formatting with a literal format whose conversions the compiler
    // checks against the arguments.
    template <class... Args>
    void Format(dw::afx::CheckedFormat<std::type_identity_t<Args>...> format, const Args&... args) {
        format_checked(format.text(), printf_arg(args)...);
    }
    // printf formatting with format string id of the string table: the
    // format is checked against the arguments first, and a format that does
    // not match them gives the empty string.
    template <class... Args> void Format(UINT format_id, const Args&... args) {
        static constexpr dw::afx::ArgKind kinds[sizeof...(Args) + 1] = {
            dw::afx::arg_kind<Args>()..., dw::afx::ArgKind::Other};
        CString format;
        format.LoadString(format_id);
        if (!dw::afx::format_matches(format, kinds, sizeof...(Args))) {
            format_rejected(format_id, format);
            return;
        }
        format_checked(format, printf_arg(args)...);
    }

    const std::string& str() const { return m_text; }

  private:
    template <class T> static decltype(auto) printf_arg(const T& value) {
        if constexpr (std::is_same_v<T, CString>)
            return static_cast<LPCSTR>(value);
        else
            return (value);
    }
    // Only ever called with a format that matched its arguments.
    void format_checked(const char* format, ...);
    void format_rejected(UINT format_id, LPCSTR format);

    std::string m_text;
};
