/*
 * Turns a desktop file ID and a target into the argument list that starts the application.
 * application_command looks the ID up below the data folders, then entry_command reads the file
 * found and checks that the entry may run. The raw Exec value goes to exec_arguments, which
 * unescapes it, splits it into words and expands the field codes, in that order. No state is kept
 * between calls, and failure at any stage comes back as an empty optional.
 */
#include "win32/internal/desktop_entry.h"

#include "win32/internal/key_file.h"
#include "xdg_dirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace dw::kernel {

namespace {

// stat follows links, so a link to a regular file counts, while a missing or unreachable path is
// simply false.
bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_dir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "a-b-c.desktop" is a-b-c.desktop, a/b-c.desktop, a-b/c.desktop or
// a/b/c.desktop below the folder.
std::optional<std::string> find_below(const std::string& dir, std::string_view id) {
    if (const std::string direct = dir + "/" + std::string(id); is_file(direct))
        return direct;
    // Tries each dash as a folder separator, from left to right, and leaves later dashes to the
    // recursion. For "a-b-c.desktop" that means a/ with "b-c.desktop", then a-b/ with "c.desktop".
    // The remainder gets shorter at every level, so the recursion ends.
    for (size_t dash = id.find('-'); dash != std::string_view::npos;
         dash = id.find('-', dash + 1)) {
        const std::string_view sub = id.substr(0, dash);
        // Without this an ID such as "..-x.desktop" would climb out of the folder, and a leading
        // dash would search the same folder again.
        if (sub.empty() || sub == "." || sub == "..")
            continue;
        if (const std::string subdir = dir + "/" + std::string(sub); is_dir(subdir))
            if (auto found = find_below(subdir, id.substr(dash + 1)))
                return found;
    }
    return std::nullopt;
}

// The string escapes of a value: \s \n \t \r \\. Any other backslash stays,
// for the Exec line's own quoting to read.
std::string unescape_string(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A backslash at the very end is kept as it is, which also keeps the read of the next
        // character in bounds.
        if (c != '\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += value[i];
            break;
        }
    }
    return out;
}

// The Exec line's arguments: blanks separate; double quotes group, inside
// them a backslash escapes " ` $ and itself. Single quotes and a backslash
// outside quotes are read as a shell would, as the desktops' own launchers
// accept them. Nothing when a quote is left open.
std::optional<std::vector<std::string>> split_exec(std::string_view line) {
    std::vector<std::string> args;
    std::string arg;
    // Tracked apart from arg so that a quoted empty string still produces an argument, though arg
    // holds nothing.
    bool in_arg = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (in_arg)
                args.push_back(std::move(arg));
            // A moved-from string has unspecified contents, so it is emptied before the next word.
            arg.clear();
            in_arg = false;
            continue;
        }
        in_arg = true;
        if (c == '"') {
            // Stops on the closing quote, which the outer loop then steps over without ending the
            // word: a"b c"d becomes the one argument ab cd.
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // A backslash before any other character is kept as text, along with that
                // character.
                if (line[i] == '\\' && i + 1 < line.size() &&
                    std::string_view("\"`$\\").find(line[i + 1]) != std::string_view::npos)
                    ++i;
                arg += line[i];
            }
            if (i == line.size())
                return std::nullopt;
        } else if (c == '\'') {
            // Nothing is escaped between single quotes, so the next one closes the group.
            const size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            arg.append(line.substr(i + 1, close - i - 1));
            i = close;
        } else if (c == '\\' && i + 1 < line.size()) {
            arg += line[++i];
        } else {
            // Also takes a backslash that ends the line, having nothing to escape.
            arg += c;
        }
    }
    if (in_arg)
        args.push_back(std::move(arg));
    return args;
}

// An argument with its field codes expanded; nothing when it was only codes
// that are dropped.
std::optional<std::string> expand_codes(const std::string& arg, std::string_view target) {
    std::string out;
    // Tells a word emptied by dropped codes from one that is truly empty. "%i" alone disappears,
    // while a quoted empty string, or "%u" with an empty target, stays as an empty argument.
    bool dropped = false;
    for (size_t i = 0; i < arg.size(); ++i) {
        if (arg[i] != '%') {
            out += arg[i];
            continue;
        }
        if (++i == arg.size())
            break; // a lone percent sign at the end means nothing
        switch (arg[i]) {
        case '%':
            out += '%';
            break;
        case 'f':
        case 'F':
        case 'u':
        case 'U':
            // The line was split before this point, so blanks or quotes in the target cannot break
            // it into several arguments.
            out.append(target);
            break;
        default:
            dropped = true;
            break;
        }
    }
    if (out.empty() && dropped)
        return std::nullopt;
    return out;
}

bool on_path(const std::string& program) {
    // A name with a slash is tested as a path and is not searched for in PATH.
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // An empty PATH element, which a shell takes for the current directory, is passed over.
        if (!dir.empty() && ::access((std::string(dir) + "/" + program).c_str(), X_OK) == 0)
            return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

} // namespace

std::optional<std::string> find_desktop_file(std::string_view id) {
    // find_below pastes the ID into paths, so a slash could lead outside the folders and a zero
    // byte would cut the path short at c_str().
    if (id.empty() || id.find('/') != std::string_view::npos ||
        id.find('\0') != std::string_view::npos || id == "." || id == "..")
        return std::nullopt;
    // The data home is searched first, so its file wins over one with the same ID in the other
    // data directories.
    std::vector<std::string> bases{data_home()};
    for (std::string& dir : data_dirs())
        bases.push_back(std::move(dir));
    for (const std::string& base : bases)
        if (auto found = find_below(base + "/applications", id))
            return found;
    return std::nullopt;
}

std::optional<std::vector<std::string>> exec_arguments(std::string_view value,
                                                       std::string_view target) {
    const auto words = split_exec(unescape_string(value));
    if (!words)
        return std::nullopt;
    std::vector<std::string> args;
    for (const std::string& word : *words)
        if (auto arg = expand_codes(word, target))
            args.push_back(std::move(*arg));
    // Tested after expansion, since dropped codes can leave no words at all, and without a program
    // name there is nothing to start.
    if (args.empty() || args[0].empty())
        return std::nullopt;
    return args;
}

std::optional<std::vector<std::string>> entry_command(const std::string& path,
                                                      std::string_view target) {
    // A file that cannot be read yields no groups, so it is refused by the same test as one that
    // lacks the group.
    const KeyFile file = read_key_file(path);
    const auto group = file.find("Desktop Entry");
    if (group == file.end())
        return std::nullopt;
    const auto& keys = group->second;
    // A missing key reads as an empty string: no Type refuses the entry, while no Hidden or
    // TryExec lets it pass.
    auto value = [&](const char* key) {
        const auto it = keys.find(key);
        return it == keys.end() ? std::string() : unescape_string(it->second);
    };
    if (value("Type") != "Application" || value("Hidden") == "true")
        return std::nullopt;
    if (const std::string try_exec = value("TryExec"); !try_exec.empty() && !on_path(try_exec))
        return std::nullopt;
    // Passed on raw because exec_arguments unescapes it. Going through value() would do so twice,
    // turning four backslashes into one instead of two.
    const auto exec = keys.find("Exec");
    return exec == keys.end() ? std::nullopt : exec_arguments(exec->second, target);
}

// The first file found decides. If entry_command refuses it, later folders are not tried, so an
// entry with Hidden=true in the data home masks one of the same ID elsewhere.
std::optional<std::vector<std::string>> application_command(std::string_view id,
                                                            std::string_view target) {
    const auto path = find_desktop_file(id);
    return path ? entry_command(*path, target) : std::nullopt;
}

} // namespace dw::kernel
