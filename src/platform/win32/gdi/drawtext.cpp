// DrawTextA: lines, alignment, word breaks, mnemonic prefixes, ellipsis.
#include "text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace dw;
using namespace dw::gdi;

namespace {

// One output line after prefix removal, so underline is an index into text, not into the caller's
// string. DrawTextA fills in width after all splitting is done; until then it is 0.
struct Line {
    std::string text;
    int underline = -1; // index of the character with the mnemonic underline
    int width = 0;
};

// Removes the '&' prefixes: "&&" is a literal '&', "&x" underlines x.
Line strip_prefix(const char* s, size_t n, bool prefix) {
    Line line;
    line.text.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (prefix && s[i] == '&') {
            if (i + 1 >= n)
                break; // a trailing '&' shows nothing
            ++i;
            // The index is taken before the character is appended, so it points at that character.
            // A later prefix overwrites an earlier one: "a&bc&d" gives "abcd" with underline 3.
            if (s[i] != '&')
                line.underline = static_cast<int>(line.text.size());
        }
        line.text += s[i];
    }
    return line;
}

// Splits one paragraph into lines no wider than max_width at spaces; a word
// wider than the line stays whole.
void wrap(FontInstance& f, const Line& para, int max_width, std::vector<Line>& out) {
    const std::string& t = para.text;
    size_t start = 0;
    while (true) {
        size_t end = start, last_break = std::string::npos;
        int w = 0;
        while (end < t.size()) {
            const int adv = f.advance(static_cast<unsigned char>(t[end]));
            if (t[end] == ' ')
                last_break = end;
            // Breaks only once a space has been seen on this line, and a space itself may hang
            // over the edge. With 6-pixel characters and max_width 20, "ab cd" overflows at 'c'
            // (18 + 6), and the cut goes back to the space at index 2.
            if (w + adv > max_width && end > start && t[end] != ' ' &&
                last_break != std::string::npos)
                break;
            w += adv;
            ++end;
        }
        size_t cut = end;
        if (end < t.size())
            cut = last_break;
        Line line;
        line.text = t.substr(start, cut - start);
        while (!line.text.empty() && line.text.back() == ' ')
            line.text.pop_back();
        if (para.underline >= static_cast<int>(start) && para.underline < static_cast<int>(cut))
            line.underline = para.underline - static_cast<int>(start);
        // An empty paragraph also pushes one empty line here, which keeps blank lines at full
        // height.
        out.push_back(std::move(line));
        if (end >= t.size())
            break;
        // The cut sits on a space, so skipping spaces moves start forward by at least one and the
        // loop ends.
        start = cut;
        while (start < t.size() && t[start] == ' ')
            ++start;
        if (start >= t.size())
            break;
    }
}

// Shortens a line to fit max_width with "..." at its end.
void end_ellipsis(FontInstance& f, Line& line, int max_width) {
    if (line.width <= max_width)
        return;
    // Relies on line.width being measured already. If the box is narrower than the dots, the text
    // empties and "..." is still used, wider than max_width.
    const int dots = f.width("...", 3);
    while (!line.text.empty() && f.width(line.text.data(), line.text.size()) + dots > max_width)
        line.text.pop_back();
    // Must run before the dots are appended, or the index of a dropped character could land on a
    // dot.
    if (line.underline >= static_cast<int>(line.text.size()))
        line.underline = -1;
    line.text += "...";
    line.width = f.width(line.text.data(), line.text.size());
}

} // namespace

// Returns the text height, or 0 on bad arguments or when no font can be had. A null text is
// accepted only with count 0, which still lays out one empty line.
int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    Dc* dc = get_dc(hdc);
    if (!dc || !rect || count < -1 || (!text && count != 0))
        return 0;
    const size_t n = count == -1 ? std::strlen(text) : static_cast<size_t>(count);
    Font* font = nullptr;
    FontInstance* f = dc_font(*dc, &font);
    if (!f)
        return 0;
    const FontMetrics& m = f->metrics();
    const bool prefix = !(format & DT_NOPREFIX);
    const bool single = format & DT_SINGLELINE;
    const int box_width = rect->right - rect->left;

    std::vector<Line> lines;
    if (single) {
        lines.push_back(strip_prefix(text, n, prefix));
    } else {
        size_t start = 0;
        // Runs up to i == n so that the last paragraph is closed without needing a line break
        // after it.
        for (size_t i = 0; i <= n; ++i) {
            if (i < n && text[i] != '\n' && text[i] != '\r')
                continue;
            Line para = strip_prefix(text + start, i - start, prefix);
            if (format & DT_WORDBREAK)
                wrap(*f, para, box_width, lines);
            else
                lines.push_back(std::move(para));
            // Skips the '\n' of a "\r\n" pair, which would otherwise add an empty line.
            if (i + 1 < n && text[i] == '\r' && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        // A final line break starts no further line.
        if (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r') && lines.size() > 1 &&
            lines.back().text.empty())
            lines.pop_back();
    }
    int max_width = 0;
    for (Line& l : lines) {
        l.width = f->width(l.text.data(), l.text.size());
        // Shortening comes before the maximum is taken, so DT_CALCRECT reports the width with the
        // dots.
        if (format & DT_END_ELLIPSIS)
            end_ellipsis(*f, l, box_width);
        max_width = std::max(max_width, l.width);
    }
    const int line_height = m.height;
    const int total = line_height * static_cast<int>(lines.size());

    // Measuring only: left and top stay as given, and nothing is drawn.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + max_width;
        rect->bottom = rect->top + total;
        return total;
    }

    int y = rect->top;
    if (single && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - line_height) / 2;
    else if (single && (format & DT_BOTTOM))
        y = rect->bottom - line_height;
    // Aligned text counts from the top of the box to the bottom of the line: a 13-pixel line
    // centred in a 40-pixel box starts at 13 and returns 26.
    const int result =
        (single && (format & (DT_VCENTER | DT_BOTTOM))) ? y - rect->top + total : total;

    Surface s;
    if (!dc->begin(s))
        return result;
    // The clip is in surface coordinates, like everything passed to the drawing calls below.
    RECT clip_buf{static_cast<LONG>(s.bx(rect->left)), static_cast<LONG>(s.by(rect->top)),
                  static_cast<LONG>(s.bx(rect->right)), static_cast<LONG>(s.by(rect->bottom))};
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : &clip_buf;
    const uint32_t fg = colorref_to_pixel(dc->state.text_color);
    const uint32_t bk = colorref_to_pixel(dc->state.bk_color);
    for (const Line& l : lines) {
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (box_width - l.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - l.width;
        const long long bx = s.bx(x), top = s.by(y), baseline = top + m.ascent;
        // The background covers the width of each line's text, not the whole box.
        if (dc->state.bk_mode == OPAQUE)
            fill_clipped(s, bx, top, bx + l.width, top + line_height, bk, clip);
        draw_glyphs(s, *f, l.text.data(), l.text.size(), bx, baseline, fg, nullptr, clip);
        draw_decorations(s, m, font->logfont, bx, bx + l.width, baseline, fg, clip);
        // The mnemonic underline runs one row below the baseline row under
        // the character, one pixel short of its advance.
        if (l.underline >= 0 && !(format & DT_HIDEPREFIX)) {
            const long long u0 = bx + f->width(l.text.data(), static_cast<size_t>(l.underline));
            const long long u1 =
                u0 +
                f->advance(static_cast<unsigned char>(l.text[static_cast<size_t>(l.underline)])) -
                1;
            fill_clipped(s, u0, baseline + 1, u1, baseline + 2, fg, clip);
        }
        y += line_height;
    }
    return result;
}
