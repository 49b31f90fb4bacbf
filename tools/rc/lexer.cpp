/*
 * Turns script text into tokens in two passes. The constructor copies the text with line ends
 * folded to '\n' and backslash-newline pairs removed, and notes the original line of each kept
 * character; lexing then walks that copy with the single cursor m_pos. lex skips blanks and
 * comments, picks a token kind from the first character or two, and leaves numbers and strings to
 * their own methods. m_bol and m_spaced carry what the skipping step saw to make, which stamps it
 * on the token.
 */
#include "lexer.h"

#include <cctype>

namespace rc {

namespace {
bool ident_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool ident_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool digit(char c) {
    return c >= '0' && c <= '9';
}
// Gives -1 for anything but a hexadecimal digit, including the '\0' that at() returns past the
// end, so digit loops stop there.
int hex_value(char c) {
    if (digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

Lexer::Lexer(std::shared_ptr<const std::string> file, std::string_view text)
    : m_file(std::move(file)) {
    m_text.reserve(text.size());
    m_lines.reserve(text.size());
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            // CR LF and a lone CR both end a line.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            c = '\n';
        }
        if (c == '\\') {
            // j steps over an optional CR, so a backslash before CR LF is spliced too. Nothing is
            // stored for the pair, but the line count still rises.
            size_t j = i + 1;
            if (j < text.size() && text[j] == '\r')
                ++j;
            if (j < text.size() && text[j] == '\n') {
                i = j;
                ++line;
                continue;
            }
        }
        m_text.push_back(c);
        m_lines.push_back(line);
        if (c == '\n')
            ++line;
    }
    m_lines.push_back(line); // the position past the end
}

// An index beyond the table takes its last entry. The constructor stores at least one, so size() -
// 1 cannot wrap even for an empty file.
Location Lexer::here(size_t i) const {
    return Location{m_file, m_lines[i < m_lines.size() ? i : m_lines.size() - 1]};
}

Token Lexer::next(bool lenient) {
    return lex(lenient);
}

std::optional<Token> Lexer::next_in_line(bool lenient) {
    skip_space_and_comments(true);
    if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
        return std::nullopt;
    // lex skips again and resets m_spaced, so the answer of the first skip is saved and put back.
    bool spaced = m_spaced;
    Token t = lex(lenient);
    t.spaced = spaced;
    return t;
}

std::string Lexer::rest_of_line() {
    std::string line;
    while (m_pos < m_text.size() && m_text[m_pos] != '\n')
        line.push_back(m_text[m_pos++]);
    m_bol = true;
    return line;
}

// Works out m_spaced afresh on each call. It may set m_bol but leaves clearing it to make, so a
// line start is remembered until a token takes it.
void Lexer::skip_space_and_comments(bool stop_at_newline) {
    m_spaced = false;
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        if (c == '\n') {
            if (stop_at_newline)
                return;
            m_bol = true;
            m_spaced = true;
            ++m_pos;
        } else if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
            m_spaced = true;
            ++m_pos;
        } else if (c == '/' && at(m_pos + 1) == '/') {
            // The newline stays unread, so the first branch decides whether to stop there or mark
            // a line start.
            while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                ++m_pos;
            m_spaced = true;
        } else if (c == '/' && at(m_pos + 1) == '*') {
            size_t start = m_pos;
            m_pos += 2;
            while (m_pos < m_text.size() && !(m_text[m_pos] == '*' && at(m_pos + 1) == '/')) {
                if (m_text[m_pos] == '\n')
                    m_bol = true;
                ++m_pos;
            }
            if (m_pos >= m_text.size())
                fail(here(start), "unterminated comment");
            m_pos += 2;
            m_spaced = true;
        } else {
            return;
        }
    }
}

// Has to run after the skipping whose flags it reads and before the next one. Clearing m_bol
// leaves bol set on just the first token of a line.
Token Lexer::make(TokenKind kind, size_t start) {
    Token t;
    t.kind = kind;
    t.where = here(start);
    t.bol = m_bol;
    t.spaced = m_spaced;
    m_bol = false;
    return t;
}

Token Lexer::lex(bool lenient) {
    skip_space_and_comments();
    size_t start = m_pos;
    if (m_pos >= m_text.size())
        return make(TokenKind::End, start);
    char c = m_text[m_pos];
    // Tested before identifiers, or the L would become a token of its own. lex_string expects
    // m_pos on the quote, hence the step over the prefix.
    if ((c == 'L' || c == 'l') && at(m_pos + 1) == '"') {
        // A wide string: the script's texts are single-byte either way.
        ++m_pos;
        Token t = make(TokenKind::String, start);
        lex_string(t, lenient);
        return t;
    }
    if (ident_start(c)) {
        Token t = make(TokenKind::Identifier, start);
        while (m_pos < m_text.size() && ident_char(m_text[m_pos]))
            ++m_pos;
        t.text = m_text.substr(start, m_pos - start);
        return t;
    }
    if (digit(c)) {
        Token t = make(TokenKind::Number, start);
        lex_number(t, lenient);
        return t;
    }
    if (c == '"') {
        Token t = make(TokenKind::String, start);
        lex_string(t, lenient);
        return t;
    }
    // Pairs are tried before single characters; otherwise << would come out as two < tokens.
    static const char* const kPairs[] = {"==", "!=", "<=", ">=", "&&", "||", "<<", ">>"};
    Token t = make(TokenKind::Punct, start);
    for (const char* pair : kPairs) {
        if (c == pair[0] && at(m_pos + 1) == pair[1]) {
            t.text = pair;
            m_pos += 2;
            return t;
        }
    }
    static const std::string_view kSingles = ",(){}|&~+-*/%^!<>=#?:;.";
    // In lenient mode a character outside the list, such as @, still becomes a one-character
    // Punct, so the cursor moves on.
    if (kSingles.find(c) == std::string_view::npos && !lenient) {
        std::string shown = std::isprint(static_cast<unsigned char>(c))
                                ? std::string(1, c)
                                : "\\x" + std::to_string(static_cast<unsigned char>(c));
        fail(t.where, "unexpected character '" + shown + "'");
    }
    t.text = std::string(1, c);
    ++m_pos;
    return t;
}

// Reads the digits, then a run of L and U suffixes, then checks that the number ends there. 10UL
// gives 10, while 12ab is an error that shows 12a.
void Lexer::lex_number(Token& t, bool lenient) {
    size_t start = m_pos;
    // In C text that the script skips (1.5f, 0b101) a bad number is no error.
    auto bad = [&](const std::string& message) {
        if (!lenient)
            fail(t.where, message);
        // Swallows the rest of the malformed word, so 1.5f becomes one Number token with the value
        // 0.
        while (ident_char(at(m_pos)) || at(m_pos) == '.')
            ++m_pos;
        t.number = 0;
        t.text = m_text.substr(start, m_pos - start);
    };
    uint64_t value = 0;
    bool overflow = false;
    if (m_text[m_pos] == '0' && (at(m_pos + 1) == 'x' || at(m_pos + 1) == 'X')) {
        m_pos += 2;
        t.hex = true;
        size_t digits = m_pos;
        while (hex_value(at(m_pos)) >= 0) {
            value = value * 16 + hex_value(m_text[m_pos++]);
            // The flag sticks. The first digit that takes the value past 32 bits sets it while 64
            // bits still hold the value, so a later wrap-around cannot hide the overflow.
            overflow |= value > 0xFFFFFFFFu;
        }
        if (m_pos == digits)
            return bad("hexadecimal number without digits");
    } else {
        // Decimal even with a leading zero: the resource compiler has no
        // C-style octal numbers.
        while (digit(at(m_pos))) {
            value = value * 10 + (m_text[m_pos++] - '0');
            overflow |= value > 0xFFFFFFFFu;
        }
    }
    while (at(m_pos) == 'L' || at(m_pos) == 'l' || at(m_pos) == 'U' || at(m_pos) == 'u')
        ++m_pos;
    if (ident_char(at(m_pos)) || (lenient && at(m_pos) == '.'))
        return bad("invalid number '" + m_text.substr(start, m_pos - start + 1) + "'");
    if (overflow)
        return bad("number does not fit 32 bits");
    t.number = static_cast<uint32_t>(value);
    t.text = m_text.substr(start, m_pos - start);
}

// Builds two forms side by side: raw keeps escapes and doubled quotes as written and ends up in
// text, while the decoded form ends up in value. parse_binary takes file names from text; the
// parser's other strings come from value.
void Lexer::lex_string(Token& t, bool lenient) {
    ++m_pos; // the opening quote
    std::string raw, value;
    for (;;) {
        if (m_pos >= m_text.size() || m_text[m_pos] == '\n') {
            if (lenient)
                break;
            fail(t.where, "unterminated string");
        }
        char c = m_text[m_pos++];
        if (c == '"') {
            // Two quotes stand for one, the script's own way to embed a quote.
            if (at(m_pos) == '"') {
                raw += "\"\"";
                value.push_back('"');
                ++m_pos;
                continue;
            }
            break;
        }
        raw.push_back(c);
        if (c != '\\') {
            value.push_back(c);
            continue;
        }
        char e = at(m_pos);
        if (e == '\n' || m_pos >= m_text.size())
            continue; // reported as unterminated on the next round
        raw.push_back(e);
        ++m_pos;
        switch (e) {
        case 'n':
            value.push_back('\n');
            break;
        case 't':
            value.push_back('\t');
            break;
        case 'r':
            value.push_back('\r');
            break;
        case 'a':
            // The resource compiler's \a is the 0x08 that right-aligns the
            // rest of a menu item, not C's bell.
            value.push_back('\x08');
            break;
        case '\\':
        case '"':
        case '\'':
            value.push_back(e);
            break;
        case 'x':
        case 'X': {
            int n = 0, digits = 0;
            // Two digits at most, so \x41B is the letter A followed by a B.
            while (digits < 2 && hex_value(at(m_pos)) >= 0) {
                n = n * 16 + hex_value(m_text[m_pos]);
                raw.push_back(m_text[m_pos++]);
                ++digits;
            }
            if (digits == 0 && !lenient)
                fail(t.where, "\\x without hexadecimal digits");
            value.push_back(static_cast<char>(n));
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                // Up to three octal digits: \101 goes 1, 8, 65 and gives the letter A. Three
                // digits can reach 511, so the low byte is kept.
                int n = e - '0', digits = 1;
                while (digits < 3 && at(m_pos) >= '0' && at(m_pos) <= '7') {
                    n = n * 8 + (m_text[m_pos] - '0');
                    raw.push_back(m_text[m_pos++]);
                    ++digits;
                }
                value.push_back(static_cast<char>(n & 0xFF));
            } else {
                // An unknown escape stays as written.
                value.push_back('\\');
                value.push_back(e);
            }
        }
    }
    t.text = std::move(raw);
    t.value = std::move(value);
}

} // namespace rc
