// links: dw_win32
// The single-line edit's model under any sequence of edits: the selection
// always lies inside the text, the limit holds for what is inserted, and
// selected_text is always the text between the selection's ends.
#include "win32/internal/edit_text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
void check(bool ok) {
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dw::controls::EditText t;
    size_t limit = 64;
    // Each step takes two bytes, an operation and its argument; an odd last byte is not used as an
    // operation.
    for (size_t i = 0; i + 1 < size; i += 2) {
        const uint8_t op = data[i], arg = data[i + 1];
        const size_t before = t.length();
        // The remainder picks the operation, while bits 0x10 and 0x20 of the same byte set its
        // flags: 0x1A is 26, so case 2 with its flag on. Remainders 10 and 11 go to the default.
        switch (op % 12) {
        case 0:
            t.set_text(std::string_view(reinterpret_cast<const char*>(data + i),
                                        std::min<size_t>(arg, size - i)));
            break;
        case 1:
            // The start is sign-extended: argument 0xFF asks for 4294967295 as the start and 765
            // as the end.
            t.set_selection(static_cast<unsigned>(static_cast<int8_t>(arg)), arg * 3u);
            break;
        case 2:
            t.move_to(arg, op & 0x10);
            break;
        case 3:
            t.move_left(op & 0x10, op & 0x20);
            break;
        case 4:
            t.move_right(op & 0x10, op & 0x20);
            break;
        case 5:
            t.select_word_at(arg);
            break;
        case 6:
            t.delete_backward();
            break;
        case 7:
            t.delete_forward();
            break;
        case 8:
            t.select_all();
            break;
        case 9:
            limit = arg;
            break;
        default: {
            const std::string_view s(reinterpret_cast<const char*>(data + i + 1),
                                     std::min<size_t>(arg % 8, size - i - 1));
            // What stays must be measured before the call replaces the selection. The limit may
            // already be below it, as case 9 can lower it under existing text: with 10 characters,
            // 4 selected and a limit of 3, a change may leave 6.
            const size_t kept = before - (t.sel_end() - t.sel_start());
            const auto c = t.replace_selection(dw::controls::first_line(s), limit);
            check(t.length() <= std::max(limit, kept) || !c.changed);
            break;
        }
        }
        check(t.anchor() <= t.length() && t.caret() <= t.length());
        check(t.selected_text() == t.text().substr(t.sel_start(), t.sel_end() - t.sel_start()));
    }
    return 0;
}
