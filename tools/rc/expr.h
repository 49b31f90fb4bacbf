// Integer expressions of the script. The same parser serves #if lines (C
// rules: every operator, unknown names are 0) and resource statements (the
// resource compiler's operators; a name the script does not define stays a
// name, so the generated C++ resolves it from the win32 headers).
#pragma once

#include "token.h"

#include <optional>
#include <vector>

namespace rc {

// Where the expression parser reads from: the preprocessed script, or the
// tokens of one #if line.
class TokenCursor {
  public:
    virtual ~TokenCursor() = default;
    virtual const Token& peek() = 0;
    virtual Token next() = 0;
};

class VectorCursor : public TokenCursor {
  public:
    VectorCursor(std::vector<Token> tokens, Location end);
    const Token& peek() override;
    Token next() override;

  private:
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    Token m_end;
};

// An expression as C++ text for the generated source, with its value when
// every name in it is known to the script.
struct Expr {
    std::string cpp;
    std::optional<int64_t> value;
    Location where;
};

enum class ExprMode { Preprocessor, Resource };

// Precedence of '|' among the binary operators: a style list parses its
// terms one level above it.
inline constexpr int kOrPrecedence = 3;

Expr parse_expr(TokenCursor& in, ExprMode mode, int min_precedence = 0);
bool starts_expr(const Token& token);

} // namespace rc
