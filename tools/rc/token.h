// Tokens of a resource script and the error every stage of the compiler
// reports through: a message tied to a file and line of the script.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace rc {

struct Location {
    std::shared_ptr<const std::string> file;
    int line = 0;

    const std::string& path() const;
};

enum class TokenKind { End, Identifier, Number, String, Punct };

struct Token {
    TokenKind kind = TokenKind::End;
    // An identifier, punctuator or number as written; a string literal's
    // contents between the quotes, escapes unresolved (file names use this).
    std::string text;
    // A string literal's bytes with the escapes resolved.
    std::string value;
    uint32_t number = 0;
    bool hex = false;
    // First token on its line (directives start so), and whitespace before it
    // (a function-like macro has none between its name and the parenthesis).
    bool bol = false;
    bool spaced = false;
    Location where;

    bool is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
    bool punct(std::string_view t) const { return is(TokenKind::Punct, t); }
    // Keywords of the script are case-insensitive, as the Windows resource
    // compiler treats them.
    bool keyword(std::string_view word) const;
    std::string describe() const;
};

class CompileError : public std::runtime_error {
  public:
    CompileError(Location where, const std::string& message);
    const Location& where() const { return m_where; }
    const std::string& message() const { return m_message; }

  private:
    Location m_where;
    std::string m_message;
};

[[noreturn]] void fail(const Location& where, const std::string& message);

} // namespace rc
