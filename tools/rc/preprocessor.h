// The preprocessing the resource compiler does before it parses: #include,
// object-like #define and #undef, #if/#ifdef/#ifndef/#elif/#else/#endif,
// and the expansion of defined names. As with the Windows resource compiler,
// an included C header (.h, .c) contributes only its directives, so a
// resource.h of #define'd numbers can be shared with the program's code.
#pragma once

#include "expr.h"
#include "lexer.h"

#include <deque>
#include <functional>
#include <map>
#include <set>

namespace rc {

// Reads a whole file; nullopt when it cannot be opened.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

class Preprocessor : public TokenCursor {
  public:
    Preprocessor(FileReader reader, std::vector<std::string> include_dirs);

    // Starts reading the script itself.
    void open_main(const std::string& path);
    const Token& peek() override;
    Token next() override;

    // Every file that was read, for the build's dependency list.
    const std::vector<std::string>& files_read() const { return m_files_read; }
    // A file next to the script (or in the include directories) by its name
    // as written; nullopt when none is found. Records it as read.
    std::optional<std::pair<std::string, std::string>> read_relative(const std::string& name,
                                                                     const Location& from);

  private:
    struct Cond {
        bool active; // this branch's lines are read
        bool taken;  // some branch of this #if was active
        bool seen_else;
        Location where;
    };
    struct Frame {
        std::unique_ptr<Lexer> lexer;
        std::string dir;
        bool header_only = false;
        std::vector<Cond> conds;
    };
    struct Macro {
        bool function_like = false;
        std::vector<Token> body;
    };
    struct Pending {
        Token token;
        std::set<std::string> hidden; // names already expanded on the way here
    };

    Token produce();
    Token raw_next();
    bool skipping() const;
    void directive(Frame& frame);
    std::vector<Token> line_tokens(Frame& frame);
    void include(Frame& frame, const Token& directive);
    bool eval_condition(Frame& frame, const Token& directive);
    void push_file(const std::string& path, std::string text, const Location& from);
    std::optional<std::string> resolve(const std::string& name, bool quoted,
                                       const std::string& from_dir) const;
    // Expands the object-like macros of a token list (for #if lines).
    std::vector<Token> expand_all(std::vector<Token> tokens);

    FileReader m_reader;
    std::vector<std::string> m_include_dirs;
    std::vector<Frame> m_frames;
    std::map<std::string, Macro> m_macros;
    std::deque<Pending> m_pending;
    std::optional<Token> m_peeked;
    std::vector<std::string> m_files_read;
    Location m_last;
    size_t m_includes = 0;
    size_t m_expansions = 0;
};

} // namespace rc
