// The freedesktop "key file" format of desktop entries, mimeapps.list and
// mimeinfo.cache: [Group] lines, then Key=Value lines; '#' starts a comment.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dw::kernel {

// Keys by group, values as they stand (no escapes decoded). Blanks around
// the '=' are dropped; of a key given twice, the first counts; lines that
// are neither a group, a key nor a comment are skipped.
using KeyFile = std::map<std::string, std::map<std::string, std::string>, std::less<>>;
KeyFile parse_key_file(std::string_view text);
// The whole file, or empty when it cannot be read or is no regular file (a
// FIFO or a device under the name never stalls the reader); files beyond a
// size that no such file reaches are not read.
KeyFile read_key_file(const std::string& path);
// A list value split at its ';', blanks around each item dropped, empty
// items skipped.
std::vector<std::string> split_list(std::string_view value);

} // namespace dw::kernel
