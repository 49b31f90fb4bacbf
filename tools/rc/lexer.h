// Splits one file of a resource script into tokens. Backslash-newline pairs
// are spliced first, as the C preprocessor that the Windows resource compiler
// runs does, so a directive or a string may continue on the next line; every
// token keeps the line where it starts.
#pragma once

#include "token.h"

#include <optional>
#include <string_view>
#include <vector>

namespace rc {

class Lexer {
  public:
    Lexer(std::shared_ptr<const std::string> file, std::string_view text);

    // The next token, End at the end of the file. Lenient lexing (inside a
    // skipped #if block) never fails on text that is not a valid token.
    Token next(bool lenient = false);
    // The next token if it is on the current line (a directive's), else
    // nothing; the next line is not touched.
    std::optional<Token> next_in_line(bool lenient);
    // The raw rest of the current line (for #include's file name); the next
    // token then starts a line.
    std::string rest_of_line();

  private:
    Token lex(bool lenient);
    void skip_space_and_comments(bool stop_at_newline = false);
    Token make(TokenKind kind, size_t start);
    void lex_string(Token& token, bool lenient);
    void lex_number(Token& token, bool lenient);
    char at(size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }
    Location here(size_t i) const;

    std::shared_ptr<const std::string> m_file;
    std::string m_text;       // spliced text
    std::vector<int> m_lines; // the original line of each character
    size_t m_pos = 0;
    bool m_bol = true;
    bool m_spaced = false;
};

} // namespace rc
