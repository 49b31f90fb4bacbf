#include "win32/internal/shell.h"

namespace dw::shell {

namespace {
bool blank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

std::vector<std::string> split_command_line(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    while (i < line.size() && blank(line[i]))
        ++i;
    if (i == line.size())
        return args;

    // The program name knows no escapes.
    std::string program;
    if (line[i] == '"') {
        ++i;
        while (i < line.size() && line[i] != '"')
            program += line[i++];
        if (i < line.size())
            ++i;
    } else {
        while (i < line.size() && !blank(line[i]))
            program += line[i++];
    }
    args.push_back(std::move(program));
    while (i < line.size() && blank(line[i]))
        ++i;
    if (i == line.size())
        return args;

    std::string arg;
    int quotes = 0;     // 1 inside quotes; counts a run of quotes as it is read
    size_t slashes = 0; // backslashes just before this character
    while (i < line.size()) {
        const char c = line[i];
        if (blank(c) && quotes == 0) {
            args.push_back(std::move(arg));
            arg.clear();
            while (i < line.size() && blank(line[i]))
                ++i;
            slashes = 0;
            if (i == line.size())
                return args;
            continue;
        }
        if (c == '\\') {
            arg += c;
            ++slashes;
            ++i;
            continue;
        }
        if (c == '"') {
            if (slashes % 2 == 0) {
                arg.resize(arg.size() - slashes / 2);
                ++quotes;
            } else {
                arg.resize(arg.size() - slashes / 2 - 1);
                arg += '"';
            }
            ++i;
            slashes = 0;
            // Observed Win32 behaviour: in a run of quotes, every third one is
            // a literal quote.
            while (i < line.size() && line[i] == '"') {
                if (++quotes == 3) {
                    arg += '"';
                    quotes = 0;
                }
                ++i;
            }
            if (quotes == 2)
                quotes = 0;
            continue;
        }
        arg += c;
        slashes = 0;
        ++i;
    }
    args.push_back(std::move(arg));
    return args;
}

namespace {

// An argument as the splitter reads it back: quoted when it is empty or has
// a blank or a quote; a run of backslashes is doubled where a quote follows
// it, the quote escaped.
std::string quote_argument(std::string_view arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string_view::npos)
        return std::string(arg);
    std::string out = "\"";
    size_t slashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        out.append(c == '"' ? 2 * slashes + 1 : slashes, '\\');
        slashes = 0;
        out += c;
    }
    out.append(2 * slashes, '\\');
    out += '"';
    return out;
}

} // namespace

std::optional<std::string> join_command_line(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty() || argv[0].find('"') != std::string::npos)
        return std::nullopt;
    const bool blank_in_name = argv[0].find_first_of(" \t") != std::string::npos;
    std::string line = blank_in_name ? "\"" + argv[0] + "\"" : argv[0];
    for (size_t i = 1; i < argv.size(); ++i)
        line += " " + quote_argument(argv[i]);
    return line;
}

} // namespace dw::shell
