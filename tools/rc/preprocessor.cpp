/*
 * Turns a script and the files it includes into one stream of tokens, with macros expanded and
 * inactive conditional blocks dropped. Open files sit on a stack of frames: raw_next reads from
 * the top one, runs directives as it meets them and pops a file at its end, so the parser sees
 * continuous input. On top of that, produce expands names through a queue of tokens waiting to be
 * scanned again, and peek holds one finished token for next. The main script has to be opened
 * before the first token is asked for, because an empty stack reads as end of input.
 */
#include "preprocessor.h"

#include <algorithm>

namespace rc {

namespace {
// Bounds that stop a script which includes itself, or macros that double at
// every level, long before they exhaust the machine.
constexpr size_t kMaxIncludeDepth = 32;
// The main script also goes through push_file and takes one of these, which leaves 4095 for
// #include. The depth bound counts only files open at the same time.
constexpr size_t kMaxIncludes = 4096;
// A total for the whole run: the counter is never reset, and produce and expand_all both add to
// it.
constexpr size_t kMaxExpansions = 1 << 16;

// Keeps the trailing slash so that a file name can be appended directly: "res/app.rc" gives
// "res/", while "app.rc" gives an empty string and leaves the name as written.
std::string dir_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool is_c_header(const std::string& path) {
    size_t dot = path.find_last_of('.');
    // A dot that comes before the last slash belongs to a directory, so "inc.d/defs" has no
    // extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext == ".h" || ext == ".hh" || ext == ".hpp" || ext == ".c";
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    size_t b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
} // namespace

Preprocessor::Preprocessor(FileReader reader, std::vector<std::string> include_dirs)
    : m_reader(std::move(reader)), m_include_dirs(std::move(include_dirs)) {
    // resolve joins directory and name without a separator, so each directory must end in a slash.
    // An empty entry stays empty rather than turning into the root directory.
    for (std::string& dir : m_include_dirs) {
        if (!dir.empty() && dir.back() != '/')
            dir.push_back('/');
    }
    Token one;
    one.kind = TokenKind::Number;
    one.text = "1";
    one.number = 1;
    m_macros["RC_INVOKED"].body.push_back(one);
}

void Preprocessor::open_main(const std::string& path) {
    std::optional<std::string> text = m_reader(path);
    if (!text)
        fail(Location{std::make_shared<std::string>(path), 0}, "cannot open the script");
    push_file(path, std::move(*text), Location{});
}

// Both limits are checked before the path is recorded or a frame is made. Adding the frame may
// move the others in memory, so a Frame reference held by a caller must not be used after this
// returns.
void Preprocessor::push_file(const std::string& path, std::string text, const Location& from) {
    if (m_frames.size() >= kMaxIncludeDepth)
        fail(from, "#include nested too deeply");
    if (++m_includes > kMaxIncludes)
        fail(from, "too many #include directives");
    m_files_read.push_back(path);
    Frame frame;
    frame.lexer = std::make_unique<Lexer>(std::make_shared<const std::string>(path), text);
    frame.dir = dir_of(path);
    frame.header_only = is_c_header(path);
    m_frames.push_back(std::move(frame));
}

// An absolute name is tried alone. Otherwise a quoted name is looked up next to the including file
// first, and then, like a <name>, in the include directories in their given order. The first path
// the reader can open wins.
std::optional<std::string> Preprocessor::resolve(const std::string& name, bool quoted,
                                                 const std::string& from_dir) const {
    std::vector<std::string> candidates;
    if (!name.empty() && name[0] == '/') {
        candidates.push_back(name);
    } else {
        if (quoted)
            candidates.push_back(from_dir + name);
        for (const std::string& dir : m_include_dirs)
            candidates.push_back(dir + name);
    }
    for (const std::string& path : candidates) {
        if (m_reader(path))
            return path;
    }
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>>
Preprocessor::read_relative(const std::string& name, const Location& from) {
    // The search starts from the directory of the file that names it, which may be an included
    // script rather than the main one.
    std::optional<std::string> path = resolve(name, true, dir_of(from.path()));
    if (!path)
        return std::nullopt;
    std::optional<std::string> bytes = m_reader(*path);
    if (!bytes)
        return std::nullopt;
    m_files_read.push_back(*path);
    return std::make_pair(*path, std::move(*bytes));
}

// Looking at the top frame is enough: #include is ignored inside a skipped block, so a file is
// opened only while the files below it are being read.
bool Preprocessor::skipping() const {
    if (m_frames.empty())
        return false;
    for (const Cond& c : m_frames.back().conds) {
        if (!c.active)
            return true;
    }
    return false;
}

// Can do real work, since producing a token may run directives and open files. The reference holds
// until the next call to next().
const Token& Preprocessor::peek() {
    if (!m_peeked)
        m_peeked = produce();
    return *m_peeked;
}

Token Preprocessor::next() {
    if (m_peeked) {
        Token t = std::move(*m_peeked);
        m_peeked.reset();
        return t;
    }
    return produce();
}

Token Preprocessor::produce() {
    for (;;) {
        // Queued tokens go first, so an expansion is used up before raw_next can reach a directive
        // that changes the macros.
        Pending p;
        if (!m_pending.empty()) {
            p = std::move(m_pending.front());
            m_pending.pop_front();
        } else {
            p.token = raw_next();
        }
        if (p.token.kind == TokenKind::Identifier && !p.hidden.count(p.token.text)) {
            auto it = m_macros.find(p.token.text);
            if (it != m_macros.end() && !it->second.function_like) {
                if (++m_expansions > kMaxExpansions)
                    fail(p.token.where, "macro expansion too large");
                // The names hidden so far travel with the replacement tokens, which ends
                // recursion. With A defined as B and B as A, reading A gives B hiding A, then A
                // hiding both, and that A is returned as it stands.
                p.hidden.insert(p.token.text);
                const std::vector<Token>& body = it->second.body;
                // Pushed to the front from last to first, so the body comes out in its written
                // order, ahead of whatever was already queued.
                for (auto b = body.rbegin(); b != body.rend(); ++b) {
                    Pending q{*b, p.hidden};
                    // The expansion is reported where the name was used.
                    q.token.where = p.token.where;
                    q.token.bol = false;
                    m_pending.push_front(std::move(q));
                }
                continue;
            }
        }
        return p.token;
    }
}

Token Preprocessor::raw_next() {
    for (;;) {
        if (m_frames.empty()) {
            Token end;
            end.where = m_last;
            return end;
        }
        // Fetched anew on each pass, because a directive may have pushed a file and an ended file
        // has been popped.
        Frame& frame = m_frames.back();
        bool skip = skipping();
        Token t = frame.lexer->next(skip || frame.header_only);
        if (t.kind == TokenKind::End) {
            // Conditionals belong to their file: an #if must be closed in the file that opened it.
            if (!frame.conds.empty())
                fail(frame.conds.back().where, "#if without #endif");
            // Once the last file is popped, every further read returns an End token placed here,
            // so errors at the end of input still name a line.
            m_last = t.where;
            m_frames.pop_back();
            continue;
        }
        if (t.punct("#") && t.bol) {
            directive(frame);
            continue;
        }
        if (skip || frame.header_only)
            continue;
        return t;
    }
}

std::vector<Token> Preprocessor::line_tokens(Frame& frame) {
    std::vector<Token> tokens;
    bool lenient = skipping() || frame.header_only;
    while (std::optional<Token> t = frame.lexer->next_in_line(lenient))
        tokens.push_back(std::move(*t));
    return tokens;
}

void Preprocessor::directive(Frame& frame) {
    bool lenient = skipping() || frame.header_only;
    std::optional<Token> name_token = frame.lexer->next_in_line(lenient);
    if (!name_token)
        return; // a lone '#' is a null directive
    const Token& name = *name_token;
    const std::string& d = name.text;
    bool skip = skipping();

    if (d == "if" || d == "ifdef" || d == "ifndef") {
        Cond c{false, false, false, name.where};
        if (!skip) {
            if (d == "if") {
                c.active = eval_condition(frame, name);
            } else {
                std::vector<Token> args = line_tokens(frame);
                if (args.empty() || args[0].kind != TokenKind::Identifier)
                    fail(name.where, "#" + d + " needs a macro name");
                // With the name defined, #ifdef compares true with true and is active; #ifndef
                // compares true with false and is not.
                c.active = (m_macros.count(args[0].text) != 0) == (d == "ifdef");
            }
            c.taken = c.active;
        } else {
            // The condition is not evaluated here, so an undefined or malformed expression in a
            // skipped block raises no error.
            line_tokens(frame);
            c.taken = true; // inside a skipped block every branch stays skipped
        }
        frame.conds.push_back(c);
        return;
    }
    if (d == "elif" || d == "else" || d == "endif") {
        if (frame.conds.empty())
            fail(name.where, "#" + d + " without #if");
        Cond& c = frame.conds.back();
        if (d == "endif") {
            line_tokens(frame);
            frame.conds.pop_back();
            return;
        }
        if (c.seen_else)
            fail(name.where, "#" + d + " after #else");
        bool parent_skipping = false;
        for (size_t i = 0; i + 1 < frame.conds.size(); ++i)
            parent_skipping = parent_skipping || !frame.conds[i].active;
        // Cleared before the rest of the line is read, so the branch that just ended no longer
        // counts as active. taken keeps the memory of it: after an active #if, a later #elif is
        // not even evaluated.
        c.active = false;
        if (d == "else") {
            c.seen_else = true;
            line_tokens(frame);
            c.active = !c.taken && !parent_skipping;
        } else if (c.taken || parent_skipping) {
            line_tokens(frame);
        } else {
            c.active = eval_condition(frame, name);
        }
        c.taken = c.taken || c.active;
        return;
    }
    // Conditionals are handled above this point because nesting must be tracked in skipped text
    // too. Everything else, unknown directives and #error included, is ignored there.
    if (skip) {
        frame.lexer->rest_of_line();
        return;
    }
    if (d == "include") {
        include(frame, name);
    } else if (d == "define") {
        std::vector<Token> tokens = line_tokens(frame);
        if (tokens.empty() || tokens[0].kind != TokenKind::Identifier)
            fail(name.where, "#define needs a macro name");
        Macro macro;
        // A function-like macro is remembered for #ifdef but never expanded:
        // the script's statements have no use for one.
        macro.function_like = tokens.size() > 1 && tokens[1].punct("(") && !tokens[1].spaced;
        // The space decides: "#define W (10)" has the body ( 10 ), while "#define W(x)" is
        // function-like and keeps no body.
        if (!macro.function_like)
            macro.body.assign(tokens.begin() + 1, tokens.end());
        // A second #define of the same name replaces the first without an error.
        m_macros[tokens[0].text] = std::move(macro);
    } else if (d == "undef") {
        std::vector<Token> tokens = line_tokens(frame);
        if (tokens.empty() || tokens[0].kind != TokenKind::Identifier)
            fail(name.where, "#undef needs a macro name");
        m_macros.erase(tokens[0].text);
    } else if (d == "error") {
        fail(name.where, "#error " + trim(frame.lexer->rest_of_line()));
    } else if (d == "pragma" || d == "line" || d == "warning") {
        frame.lexer->rest_of_line();
    } else {
        fail(name.where, "unknown preprocessor directive #" + d);
    }
}

void Preprocessor::include(Frame& frame, const Token& directive) {
    // Takes the raw text of the line, so the file name is not split into tokens and macros are not
    // expanded in it.
    std::string target = trim(frame.lexer->rest_of_line());
    std::string file;
    bool quoted = false;
    if (target.size() >= 2 && target[0] == '"') {
        size_t close = target.find('"', 1);
        if (close != std::string::npos) {
            file = target.substr(1, close - 1);
            quoted = true;
        }
    } else if (target.size() >= 2 && target[0] == '<') {
        size_t close = target.find('>', 1);
        if (close != std::string::npos)
            file = target.substr(1, close - 1);
    }
    if (file.empty())
        fail(directive.where, "#include expects \"file\" or <file>");
    std::optional<std::string> path = resolve(file, quoted, frame.dir);
    std::optional<std::string> text = path ? m_reader(*path) : std::nullopt;
    // A C header may include the language's own headers, which the script
    // cannot see and does not need.
    if (!text && frame.header_only && !quoted)
        return;
    if (!text)
        fail(directive.where, "cannot open include file '" + file + "'");
    // Has to come last, since frame may no longer be valid afterwards. Reading goes on in the new
    // file when raw_next next looks at the top of the stack.
    push_file(*path, std::move(*text), directive.where);
}

// Follows the same hiding rule as produce but works on its own queue, so it neither reads from the
// files nor disturbs m_pending.
std::vector<Token> Preprocessor::expand_all(std::vector<Token> tokens) {
    std::deque<Pending> work;
    for (Token& t : tokens)
        work.push_back(Pending{std::move(t), {}});
    std::vector<Token> out;
    while (!work.empty()) {
        Pending p = std::move(work.front());
        work.pop_front();
        if (p.token.kind == TokenKind::Identifier && !p.hidden.count(p.token.text)) {
            auto it = m_macros.find(p.token.text);
            if (it != m_macros.end() && !it->second.function_like) {
                if (++m_expansions > kMaxExpansions)
                    fail(p.token.where, "macro expansion too large");
                p.hidden.insert(p.token.text);
                const std::vector<Token>& body = it->second.body;
                for (auto b = body.rbegin(); b != body.rend(); ++b) {
                    Pending q{*b, p.hidden};
                    q.token.where = p.token.where;
                    work.push_front(std::move(q));
                }
                continue;
            }
        }
        out.push_back(std::move(p.token));
    }
    return out;
}

bool Preprocessor::eval_condition(Frame& frame, const Token& directive) {
    std::vector<Token> raw = line_tokens(frame);
    // "defined X" and "defined(X)" are settled before any expansion.
    std::vector<Token> resolved;
    // Expanding first would lose the name: with X defined as 1, "defined X" would become "defined
    // 1".
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].kind != TokenKind::Identifier || raw[i].text != "defined") {
            resolved.push_back(raw[i]);
            continue;
        }
        size_t j = i + 1;
        bool paren = j < raw.size() && raw[j].punct("(");
        if (paren)
            ++j;
        if (j >= raw.size() || raw[j].kind != TokenKind::Identifier)
            fail(raw[i].where, "'defined' needs a macro name");
        if (paren && (j + 1 >= raw.size() || !raw[j + 1].punct(")")))
            fail(raw[i].where, "expected ')' after defined(" + raw[j].text);
        Token value = raw[i];
        value.kind = TokenKind::Number;
        value.number = m_macros.count(raw[j].text) ? 1 : 0;
        value.text = std::to_string(value.number);
        resolved.push_back(value);
        // Stops at the last token used, and the loop steps past it. For "defined(X)" at index 0, j
        // is 2 and i becomes 3, the closing parenthesis.
        i = paren ? j + 1 : j;
    }
    if (resolved.empty())
        fail(directive.where, "#" + directive.text + " without an expression");
    VectorCursor cursor(expand_all(std::move(resolved)), directive.where);
    Expr e = parse_expr(cursor, ExprMode::Preprocessor);
    // The expression must use up the whole line, so "#if 1 2" is an error.
    if (cursor.peek().kind != TokenKind::End)
        fail(cursor.peek().where,
             "unexpected " + cursor.peek().describe() + " in #" + directive.text);
    return *e.value != 0;
}

} // namespace rc
