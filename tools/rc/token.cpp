/*
 * Implements token matching and the wording of errors, which fail throws as a CompileError
 * carrying both the place and the bare message.
 */
#include "token.h"

#include <cctype>

namespace rc {

namespace {
const std::string kNoFile = "<input>";

std::string format(const Location& where, const std::string& message) {
    if (where.line > 0)
        return where.path() + ":" + std::to_string(where.line) + ": error: " + message;
    return where.path() + ": error: " + message;
}
} // namespace

const std::string& Location::path() const {
    return file ? *file : kNoFile;
}

// Only the token's text is upper-cased, so word must be passed in capitals.
bool Token::keyword(std::string_view word) const {
    if (kind != TokenKind::Identifier || text.size() != word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    }
    return true;
}

std::string Token::describe() const {
    switch (kind) {
    case TokenKind::End:
        return "end of file";
    case TokenKind::String:
        return "string \"" + text + "\"";
    default:
        return "'" + text + "'";
    }
}

// The base class is built first, so format reads where before it is moved into the member.
CompileError::CompileError(Location where, const std::string& message)
    : std::runtime_error(format(where, message)), m_where(std::move(where)), m_message(message) {}

void fail(const Location& where, const std::string& message) {
    throw CompileError(where, message);
}

} // namespace rc
