// The editing model of the single-line edit control.
#include "win32/internal/edit_text.h"

#include <algorithm>

namespace dw::controls {

namespace {
// Only space and tab separate words, so punctuation belongs to the word it touches.
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

void EditText::set_text(std::string_view text) {
    m_text.assign(text);
    m_anchor = m_caret = 0;
}

void EditText::set_selection(unsigned start, unsigned end) {
    // A start of -1 drops the selection where the caret stands and ignores end.
    if (start == static_cast<unsigned>(-1)) {
        m_anchor = m_caret;
        return;
    }
    // An end of -1 converts to the largest unsigned value and clamps to the length, so (0, -1)
    // selects everything.
    m_anchor = std::min<size_t>(start, m_text.size());
    m_caret = std::min<size_t>(end, m_text.size());
}

void EditText::move_to(size_t pos, bool extend) {
    m_caret = std::min(pos, m_text.size());
    if (!extend)
        m_anchor = m_caret;
}

void EditText::move_left(bool extend, bool by_word) {
    // A plain move collapses the selection to its left edge; a word move starts from the caret
    // instead.
    if (!extend && has_selection() && !by_word) {
        move_to(sel_start(), false);
        return;
    }
    move_to(by_word ? word_left(m_caret) : (m_caret ? m_caret - 1 : 0), extend);
}

void EditText::move_right(bool extend, bool by_word) {
    if (!extend && has_selection() && !by_word) {
        move_to(sel_end(), false);
        return;
    }
    move_to(by_word ? word_right(m_caret) : m_caret + 1, extend);
}

size_t EditText::word_left(size_t pos) const {
    pos = std::min(pos, m_text.size());
    // Blanks go first, so the result is a word's start: in "ab cd", 5 gives 3 and 3 gives 0.
    while (pos > 0 && is_blank(m_text[pos - 1]))
        --pos;
    while (pos > 0 && !is_blank(m_text[pos - 1]))
        --pos;
    return pos;
}

size_t EditText::word_right(size_t pos) const {
    const size_t n = m_text.size();
    pos = std::min(pos, n);
    while (pos < n && !is_blank(m_text[pos]))
        ++pos;
    while (pos < n && is_blank(m_text[pos]))
        ++pos;
    return pos;
}

void EditText::select_word_at(size_t pos) {
    pos = std::min(pos, m_text.size());
    size_t start = pos;
    if (pos < m_text.size() && is_blank(m_text[pos])) {
        // On a run of blanks: the blanks themselves, as a word of their own.
        while (start > 0 && is_blank(m_text[start - 1]))
            --start;
    } else {
        while (start > 0 && !is_blank(m_text[start - 1]))
            --start;
    }
    m_anchor = start;
    // word_right also takes the blanks after the word: position 1 in "ab  cd" selects 0 to 4.
    m_caret = word_right(pos);
}

EditText::Change EditText::replace_selection(std::string_view s, size_t limit) {
    const size_t start = sel_start(), end = sel_end();
    const size_t kept = m_text.size() - (end - start);
    // The selection's own length counts as free: 8 characters with 3 selected and a limit of 10
    // leave room for 5. Text already over the limit gives 0 instead of wrapping around.
    const size_t room = limit > kept ? limit - kept : 0;
    Change c;
    if (s.size() > room) {
        s = s.substr(0, room);
        c.truncated = true;
    }
    // Tested after the cut: with no room left, a selection is still deleted and counts as a
    // change.
    c.changed = end > start || !s.empty();
    m_text.replace(start, end - start, s);
    m_anchor = m_caret = start + s.size();
    return c;
}

bool EditText::delete_backward() {
    if (has_selection())
        return replace_selection({}, kMaxLimit).changed;
    if (m_caret == 0)
        return false;
    m_text.erase(m_caret - 1, 1);
    m_anchor = --m_caret;
    return true;
}

bool EditText::delete_forward() {
    if (has_selection())
        return replace_selection({}, kMaxLimit).changed;
    if (m_caret >= m_text.size())
        return false;
    m_text.erase(m_caret, 1);
    m_anchor = m_caret;
    return true;
}

std::string_view first_line(std::string_view s) {
    // The result is a view into s, so the caller's buffer must outlive it.
    const size_t brk = s.find_first_of("\r\n");
    return brk == std::string_view::npos ? s : s.substr(0, brk);
}

} // namespace dw::controls
