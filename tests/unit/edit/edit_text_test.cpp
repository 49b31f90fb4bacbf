// The editing model alone: words, limits and the ends of the text.
#include "win32/internal/edit_text.h"

#include <gtest/gtest.h>

using dw::controls::EditText;

namespace {
EditText with(const char* text, size_t anchor, size_t caret) {
    EditText t;
    t.set_text(text);
    t.set_selection(static_cast<unsigned>(anchor), static_cast<unsigned>(caret));
    return t;
}
} // namespace

TEST(EditText, WordBoundaries) {
    EditText t = with("  ab  cd\tef ", 0, 0);
    struct Case {
        size_t from, left, right;
    };
    // Ctrl+Left and Ctrl+Right from each position: the start of the word
    // before, and the start of the next word (after the blanks).
    const Case cases[] = {{0, 0, 2}, {1, 0, 2}, {2, 0, 6},  {3, 2, 6},   {5, 2, 6},
                          {6, 2, 9}, {8, 6, 9}, {9, 6, 12}, {12, 9, 12}, {40, 9, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.word_left(c.from), c.left) << c.from;
        EXPECT_EQ(t.word_right(c.from), c.right) << c.from;
    }
}

TEST(EditText, DoubleClickSelection) {
    struct Case {
        size_t at, anchor, caret;
    };
    // select_word_at on "ab  cd": the word with its blanks, or a run of blanks.
    const Case cases[] = {{0, 0, 4}, {1, 0, 4}, {2, 2, 4}, {3, 2, 4}, {4, 4, 6}, {6, 4, 6}};
    for (const Case& c : cases) {
        EditText t = with("ab  cd", 0, 0);
        t.select_word_at(c.at);
        EXPECT_EQ(t.anchor(), c.anchor) << c.at;
        EXPECT_EQ(t.caret(), c.caret) << c.at;
    }
}

TEST(EditText, ReplaceWithinTheLimit) {
    EditText t = with("abcdef", 1, 3);
    EditText::Change c = t.replace_selection("WXYZ", 7);
    EXPECT_TRUE(c.changed);
    EXPECT_TRUE(c.truncated);
    EXPECT_EQ(t.text(), "aWXYdef");
    EXPECT_EQ(t.caret(), 4u);

    // A text already over the limit (WM_SETTEXT may do that) takes nothing
    // more, but a selection can still be deleted.
    t = with("abcdef", 2, 2);
    c = t.replace_selection("x", 3);
    EXPECT_FALSE(c.changed);
    EXPECT_TRUE(c.truncated);
    t = with("abcdef", 2, 4);
    c = t.replace_selection("xyz", 3);
    EXPECT_TRUE(c.changed);
    EXPECT_EQ(t.text(), "abef");

    t = with("abc", 1, 1);
    EXPECT_FALSE(t.replace_selection("", 10).changed) << "nothing in, nothing out";
}

TEST(EditText, DeletingAtTheEnds) {
    EditText t = with("ab", 0, 0);
    EXPECT_FALSE(t.delete_backward());
    EXPECT_TRUE(t.delete_forward());
    EXPECT_EQ(t.text(), "b");
    t.move_to(99, false);
    EXPECT_EQ(t.caret(), 1u);
    EXPECT_FALSE(t.delete_forward());
    EXPECT_TRUE(t.delete_backward());
    EXPECT_EQ(t.text(), "");
    EXPECT_EQ(t.caret(), 0u);
}

TEST(EditText, FirstLine) {
    EXPECT_EQ(dw::controls::first_line("ab\r\ncd"), "ab");
    EXPECT_EQ(dw::controls::first_line("ab\ncd"), "ab");
    EXPECT_EQ(dw::controls::first_line("\rx"), "");
    EXPECT_EQ(dw::controls::first_line("plain"), "plain");
}
