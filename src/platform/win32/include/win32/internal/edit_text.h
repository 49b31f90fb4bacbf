// The text of a single-line edit control and its selection: the editing
// model without windows, fonts or notifications, so that typing, deleting
// and selecting can be tested (and fuzzed) on their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dw::controls {

class EditText {
  public:
    // Win32's largest text of a single-line edit (EM_LIMITTEXT with 0).
    static constexpr size_t kMaxLimit = 0x7FFFFFFE;

    const std::string& text() const { return m_text; }
    size_t length() const { return m_text.size(); }
    // The fixed end of the selection and the end where the caret stands.
    size_t anchor() const { return m_anchor; }
    size_t caret() const { return m_caret; }
    size_t sel_start() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    size_t sel_end() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool has_selection() const { return m_anchor != m_caret; }
    std::string selected_text() const {
        return m_text.substr(sel_start(), sel_end() - sel_start());
    }

    // Replaces the whole text; the selection becomes (0, 0) as WM_SETTEXT leaves it.
    void set_text(std::string_view text);
    // EM_SETSEL: start is the anchor, end the caret, both as unsigned values
    // so that -1 and anything past the text mean its end; a start of -1
    // removes the selection and leaves the caret where it was.
    void set_selection(unsigned start, unsigned end);
    // Puts the caret at pos (clamped); extend keeps the anchor (Shift held).
    void move_to(size_t pos, bool extend);
    void select_all() { set_selection(0, static_cast<unsigned>(-1)); }
    // Left and Right without Shift collapse a selection to its near end
    // first, as the edit controls of current Windows do.
    void move_left(bool extend, bool by_word);
    void move_right(bool extend, bool by_word);
    // Selects the word at pos with the blanks after it (a double-click).
    void select_word_at(size_t pos);

    // Where Ctrl+Left and Ctrl+Right go from pos: the start of the word
    // before or after it; words are separated by blanks.
    size_t word_left(size_t pos) const;
    size_t word_right(size_t pos) const;

    struct Change {
        bool changed = false;   // the text is different now
        bool truncated = false; // the limit cut the inserted text short
    };
    // Replaces the selection with s, inserting no more than the limit lets
    // the text grow to; the caret ends after the inserted text.
    Change replace_selection(std::string_view s, size_t limit);
    // Backspace: the selection, else the character before the caret.
    bool delete_backward();
    // Delete: the selection, else the character after the caret.
    bool delete_forward();

  private:
    std::string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
};

// Win32's single-line edits keep pasted text up to its first line break.
std::string_view first_line(std::string_view s);

} // namespace dw::controls
