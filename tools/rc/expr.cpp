/*
 * Evaluates integer expressions by precedence climbing and builds their C++ text along the way.
 * parse_expr enters parse_binary, which takes operands from parse_unary and calls itself for
 * right-hand sides; a parenthesis leads back to parse_expr. In preprocessor mode every result has
 * a value. In resource mode a name has none, and neither has any expression built on it, so only
 * the text carries it further. A counter shared by all calls limits how deep operands nest.
 */
#include "expr.h"

namespace rc {

VectorCursor::VectorCursor(std::vector<Token> tokens, Location end) : m_tokens(std::move(tokens)) {
    m_end.where = std::move(end);
}

const Token& VectorCursor::peek() {
    return m_pos < m_tokens.size() ? m_tokens[m_pos] : m_end;
}

// Past the last token this returns m_end each time without moving, so a parser that reads on after
// the end still gets a token with a location to report.
Token VectorCursor::next() {
    return m_pos < m_tokens.size() ? m_tokens[m_pos++] : m_end;
}

namespace {

struct BinaryOp {
    const char* text;
    int precedence;
    bool resource; // also an operator of resource statements
};

// C precedences; the resource compiler knows only + - * / | &.
const BinaryOp kBinaryOps[] = {
    {"||", 1, false}, {"&&", 2, false}, {"|", 3, true},   {"^", 4, false}, {"&", 5, true},
    {"==", 6, false}, {"!=", 6, false}, {"<", 7, false},  {">", 7, false}, {"<=", 7, false},
    {">=", 7, false}, {"<<", 8, false}, {">>", 8, false}, {"+", 9, true},  {"-", 9, true},
    {"*", 10, true},  {"/", 10, true},  {"%", 10, false},
};

// A null result ends the expression and leaves the token to the caller. In resource mode that
// includes the operators valid only in #if: of "2 % 3" just the 2 is read.
const BinaryOp* binary_op(const Token& t, ExprMode mode) {
    if (t.kind != TokenKind::Punct)
        return nullptr;
    for (const BinaryOp& op : kBinaryOps) {
        if (t.text == op.text && (op.resource || mode == ExprMode::Preprocessor))
            return &op;
    }
    return nullptr;
}

int64_t apply(const std::string& op, int64_t a, int64_t b, const Location& where) {
    if (op == "||")
        return a || b;
    if (op == "&&")
        return a && b;
    if (op == "|")
        return a | b;
    if (op == "^")
        return a ^ b;
    if (op == "&")
        return a & b;
    if (op == "==")
        return a == b;
    if (op == "!=")
        return a != b;
    if (op == "<")
        return a < b;
    if (op == ">")
        return a > b;
    if (op == "<=")
        return a <= b;
    if (op == ">=")
        return a >= b;
    // C++ leaves shifts by a negative count or by 64 and more undefined, so those give 0.
    if (op == "<<")
        return (b < 0 || b > 63) ? 0 : static_cast<int64_t>(static_cast<uint64_t>(a) << b);
    if (op == ">>")
        return (b < 0 || b > 63) ? 0 : a >> b;
    // Sums, differences and products are computed unsigned because signed overflow is undefined.
    // INT64_MAX + 1 wraps to INT64_MIN.
    if (op == "+")
        return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
    if (op == "-")
        return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
    if (op == "*")
        return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
    // Only "/" and "%" get this far, so one check for zero covers both.
    if (b == 0)
        fail(where, "division by zero");
    // The quotient 2^63 does not fit and the division would be undefined, so it wraps to INT64_MIN
    // with remainder 0.
    if (a == INT64_MIN && b == -1)
        return op == "/" ? a : 0;
    return op == "/" ? a / b : a % b;
}

Expr parse_unary(TokenCursor& in, ExprMode mode);

// Parentheses and unary operators nest by recursion: a script that nests
// them deeper than any real one is refused before the stack runs out.
constexpr int kMaxNesting = 256;
int g_nesting = 0;

struct NestingGuard {
    explicit NestingGuard(const Location& where) {
        if (++g_nesting > kMaxNesting) {
            // A constructor that throws gets no destructor call, so the count is taken back by
            // hand. Otherwise each refused expression would lower the limit for later ones.
            --g_nesting;
            fail(where, "expression nested too deeply");
        }
    }
    ~NestingGuard() { --g_nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

Expr parse_binary(TokenCursor& in, ExprMode mode, int min_precedence) {
    Expr lhs = parse_unary(in, mode);
    for (;;) {
        const BinaryOp* op = binary_op(in.peek(), mode);
        if (!op || op->precedence < min_precedence)
            break;
        Token op_token = in.next();
        // Asking for one level more makes equal operators group to the left. In 10 - 4 - 3 the
        // right side takes only the 4, the loop goes on with 6, and the result is 3, written as
        // ((10 - 4) - 3).
        Expr rhs = parse_binary(in, mode, op->precedence + 1);
        Expr out;
        out.where = lhs.where;
        out.cpp = "(" + lhs.cpp + " " + op->text + " " + rhs.cpp + ")";
        if (lhs.value && rhs.value)
            out.value = apply(op->text, *lhs.value, *rhs.value, op_token.where);
        lhs = std::move(out);
    }
    // Right-hand sides are parsed with a higher minimum and leave the "?" alone, so the whole of 1
    // + 0 is the condition in 1 + 0 ? 2 : 3.
    if (mode == ExprMode::Preprocessor && min_precedence == 0 && in.peek().punct("?")) {
        in.next();
        Expr yes = parse_expr(in, mode);
        Token colon = in.next();
        if (!colon.punct(":"))
            fail(colon.where, "expected ':' in conditional expression, found " + colon.describe());
        Expr no = parse_expr(in, mode);
        lhs.value = *lhs.value ? *yes.value : *no.value;
    }
    return lhs;
}

Expr parse_unary(TokenCursor& in, ExprMode mode) {
    Token t = in.next();
    // The guard lives until this call returns, so it counts each operand that is still open around
    // the current one.
    const NestingGuard nesting(t.where);
    Expr out;
    out.where = t.where;
    // For 0x10L the suffix is found at 4, which leaves the two digits "10". Without a suffix the
    // count is huge and substr stops at the end of the text.
    if (t.kind == TokenKind::Number) {
        // Written back in the script's base but without the L and U
        // suffixes, which mean nothing to C++ here.
        out.cpp = t.hex ? "0x" + t.text.substr(2, t.text.find_first_of("lLuU") - 2)
                        : std::to_string(t.number);
        out.value = t.number;
        return out;
    }
    if (t.kind == TokenKind::Identifier) {
        // The block keywords end a statement; they are never a value.
        if (mode == ExprMode::Resource &&
            (t.keyword("BEGIN") || t.keyword("END") || t.keyword("NOT")))
            fail(t.where, "expected an expression, found " + t.describe());
        out.cpp = t.text;
        if (mode == ExprMode::Preprocessor)
            out.value = 0; // an unknown name in #if counts as 0
        return out;
    }
    if (t.punct("(")) {
        Expr inner = parse_expr(in, mode);
        Token close = in.next();
        if (!close.punct(")"))
            fail(close.where, "expected ')', found " + close.describe());
        inner.cpp = "(" + inner.cpp + ")";
        inner.where = t.where;
        return inner;
    }
    if (t.punct("-") || t.punct("~") || t.punct("+") ||
        (t.punct("!") && mode == ExprMode::Preprocessor)) {
        // The operand is a unary expression, not a full one, so the sign binds first: -2 + 3 is 1,
        // not -5.
        Expr operand = parse_unary(in, mode);
        out.cpp = t.text + operand.cpp;
        if (operand.value) {
            int64_t v = *operand.value;
            out.value = t.text == "-"   ? static_cast<int64_t>(0 - static_cast<uint64_t>(v))
                        : t.text == "~" ? ~v
                        : t.text == "!" ? !v
                                        : v;
        }
        return out;
    }
    fail(t.where, "expected an expression, found " + t.describe());
}

} // namespace

// True for any identifier, block keywords such as END included. A caller that may meet one has to
// test for it first, since parse_unary refuses it in resource mode.
bool starts_expr(const Token& t) {
    return t.kind == TokenKind::Number || t.kind == TokenKind::Identifier || t.punct("(") ||
           t.punct("-") || t.punct("~") || t.punct("+");
}

// With the default minimum of 0 every operator of the mode is taken. With kOrPrecedence + 1 a
// resource expression stops before "|", which yields one term of a style list.
Expr parse_expr(TokenCursor& in, ExprMode mode, int min_precedence) {
    return parse_binary(in, mode, min_precedence);
}

} // namespace rc
