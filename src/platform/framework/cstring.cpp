// CString's storage, search and resource loading.
#include "framework/cstring.h"

#include "framework/module_state.h"
#include "win32/resources.h"
#include "win32/trace.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Holds text in one std::string, m_text, and gives it an interface of int lengths and indexes
// counted in bytes. Null pointers mostly count as empty text, and out-of-range counts are clamped.
// Direct writing goes through GetBuffer or GetBufferSetLength, with ReleaseBuffer afterwards to
// settle the length. Text can also come from string resources by way of LoadString, which the
// pointer constructor uses as well.
CString::CString(LPCSTR text) {
    // A pointer whose value fits in 16 bits is a resource id, as made by MAKEINTRESOURCE, and must
    // not be read as text. If the load fails the string is empty.
    if (text && IS_INTRESOURCE(text))
        LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(text)));
    else if (text)
        m_text = text;
}

CString::CString(LPCSTR text, int length) {
    // Copying stops at length or at the first NUL: ("abcdef", 3) gives "abc" and ("ab", 10) gives
    // "ab".
    if (text && length > 0)
        m_text.assign(text, strnlen(text, static_cast<size_t>(length)));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(LPCSTR text) {
    // Assigning a string's own characters (or a part of them) must work.
    std::string copy = text ? text : "";
    // The old characters move into copy and are freed on return, after text has been read.
    m_text.swap(copy);
    return *this;
}

CString& CString::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

// Grows the string when needed but never shrinks it, and keeps the present text. After
// GetBuffer(10) on "abc" the length is 10, padded with NULs, until ReleaseBuffer sets it. The
// pointer lasts until the string next changes its storage.
LPSTR CString::GetBuffer(int min_length) {
    if (min_length > GetLength())
        m_text.resize(static_cast<size_t>(min_length));
    return m_text.data();
}

LPSTR CString::GetBufferSetLength(int length) {
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int length) {
    // A negative length means the caller wrote NUL-terminated text, so the length is counted up to
    // the first NUL.
    if (length < 0)
        length = static_cast<int>(std::strlen(m_text.c_str()));
    // The minimum means this can cut the string but not extend it.
    m_text.resize(std::min(static_cast<size_t>(length), m_text.size()));
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(LPCSTR text) {
    // The temporary copy lets text point into this same string even if appending moves its
    // storage. Null appends nothing.
    if (text)
        m_text += std::string(text);
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, LPCSTR b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(LPCSTR a, const CString& b) {
    CString r(a ? a : "");
    r += b;
    return r;
}

CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

int CString::Compare(LPCSTR other) const {
    return std::strcmp(m_text.c_str(), other ? other : "");
}

int CString::CompareNoCase(LPCSTR other) const {
    return strcasecmp(m_text.c_str(), other ? other : "");
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    // The start is clamped first, so the room left for count can't be negative and substr can't
    // throw. On "hello", Mid(3, 10) becomes start 3, count 2 and gives "lo".
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    CString r;
    r.m_text = m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count));
    return r;
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    // Clamping before the subtraction keeps the start at zero or above: Right(9) of "hello" takes
    // all 5 characters.
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start > GetLength())
        return -1;
    const size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR text, int start) const {
    // A start equal to the length is allowed; there an empty text is found and any other is not.
    if (!text || start < 0 || start > GetLength())
        return -1;
    const size_t at = m_text.find(text, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
    const size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// Changes only the ASCII letters, whatever the locale; other bytes stay as they are.
void CString::MakeUpper() {
    for (char& c : m_text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

void CString::MakeLower() {
    for (char& c : m_text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

void CString::TrimLeft() {
    const size_t at = m_text.find_first_not_of(" \t\r\n");
    // When all the characters are blanks nothing is found, and the whole string is erased.
    m_text.erase(0, at == std::string::npos ? m_text.size() : at);
}

void CString::TrimRight() {
    const size_t at = m_text.find_last_not_of(" \t\r\n");
    m_text.erase(at == std::string::npos ? 0 : at + 1);
}

BOOL CString::LoadString(UINT id) {
    // LoadStringA with no buffer lends a pointer to the string itself.
    const char* text = nullptr;
    // With a size of 0 the call stores a pointer in text, hence the cast of its address. The
    // string there need not end in NUL, so the returned length decides how much is copied.
    const int length = ::LoadStringA(AfxGetResourceHandle(), id, reinterpret_cast<LPSTR>(&text), 0);
    if (length <= 0 || !text) {
        // A failed load empties the string, so earlier text does not remain.
        m_text.clear();
        return FALSE;
    }
    m_text.assign(text, static_cast<size_t>(length));
    return TRUE;
}

void CString::format_checked(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs a copy of its own.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        // The extra byte is for the terminator, which lands on the NUL that std::string already
        // keeps past its end.
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    // The result is built apart and swapped in last, so arguments may point into this string. An
    // empty result or a formatting error leaves it empty.
    m_text.swap(text);
}

void CString::format_rejected(UINT format_id, LPCSTR format) {
    DW_TRACE(framework, "CString::Format: string %u \"%s\" does not match its arguments", format_id,
             format);
    m_text.clear();
}
