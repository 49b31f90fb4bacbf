// ChooseFontA: a modal dialog of the layer's own, built with the dialog
// manager. Face (typed or picked from the fontconfig families), style and
// size (picked or typed), a sample in the chosen font; no effects.
#include "choose_font.h"

#include "win32/commdlg.h"
#include "win32/controls.h"
#include "win32/dialogs.h"
#include "win32/internal/cp1252.h"
#include "win32/trace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dw::user::choose_font {

namespace {

constexpr const char* kSampleClass = "DwFontSample";
constexpr const char* kSampleText = "AaBbYyZz";

// Control ids; the labels and the sample keep the numbers that Win32's font
// dialog gives them.
enum : WORD {
    kFaceLabel = 0x440,
    kStyleLabel = 0x441,
    kSizeLabel = 0x442,
    kSampleGroup = 0x431,
    kSample = 0x444,
    kFaceEdit = 0x3E0,
    kFaceList = 0x3E1,
    kStyleList = 0x3E2,
    kSizeEdit = 0x3E3,
    kSizeList = 0x3E4,
};

// The index is a pair of bits: 1 is italic and 2 is bold, so 3 is "Bold Italic". logfont_for, init
// and ok rely on this order.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kMaxPoints = 1638; // Win32's largest size

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEdge = WS_EX_CLIENTEDGE;
// clang-format off
const res::DialogItem kItems[] = {
    {kFaceLabel,   "Static",     {0, "&Font:"},       7,   7,   98,  9,  kChild | SS_LEFT, 0, 0},
    {kFaceEdit,    "Edit",       {0, ""},             7,   16,  98,  12, kChild | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, kEdge, 0},
    {kFaceList,    kListClass,   {0, ""},             7,   29,  98,  76, kChild | WS_TABSTOP, kEdge, 0},
    {kStyleLabel,  "Static",     {0, "Font st&yle:"}, 112, 7,   74,  9,  kChild | SS_LEFT | WS_GROUP, 0, 0},
    {kStyleList,   kListClass,   {0, ""},             112, 16,  74,  89, kChild | WS_TABSTOP, kEdge, 0},
    {kSizeLabel,   "Static",     {0, "&Size:"},       193, 7,   38,  9,  kChild | SS_LEFT | WS_GROUP, 0, 0},
    {kSizeEdit,    "Edit",       {0, ""},             193, 16,  38,  12, kChild | WS_TABSTOP | ES_AUTOHSCROLL, kEdge, 0},
    {kSizeList,    kListClass,   {0, ""},             193, 29,  38,  76, kChild | WS_TABSTOP, kEdge, 0},
    {IDOK,         "Button",     {0, "OK"},           238, 16,  50,  14, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 0},
    {IDCANCEL,     "Button",     {0, "Cancel"},       238, 33,  50,  14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 0},
    {kSampleGroup, "Button",     {0, "Sample"},       7,   110, 281, 44, kChild | WS_GROUP | BS_GROUPBOX, 0, 0},
    {kSample,      kSampleClass, {0, ""},             13,  120, 269, 30, kChild, 0, 0},
};
// clang-format on
const res::DialogTemplate kTemplate = {
    {0, nullptr},
    false,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK,
    0,
    0,
    0,
    295,
    161,
    0,
    "Font",
    {0, nullptr},
    {0, nullptr},
    "MS Sans Serif",
    8,
    FW_NORMAL,
    FALSE,
    ANSI_CHARSET,
    kItems,
    static_cast<UINT>(sizeof kItems / sizeof kItems[0]),
};

// Set anew by each ChooseFontA call and read by CommDlgExtendedError.
DWORD g_last_error = 0;

// ---- The sample ----

LRESULT CALLBACK sample_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SETFONT:
        // The window's extra bytes hold the font handle. The control only borrows it;
        // update_sample and ChooseFontA delete the fonts.
        SetWindowLongPtrA(hwnd, 0, static_cast<LONG_PTR>(wp));
        if (LOWORD(lp))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrA(hwnd, 0);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(GetWindowLongPtrA(hwnd, 0)));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        DrawTextA(hdc, kSampleText, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        // Puts the previous font back before the DC is released, so that the sample font is not
        // still selected when update_sample deletes it.
        SelectObject(hdc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

void register_classes() {
    register_list_class();
    static bool done = false;
    if (done)
        return;
    WNDCLASSA wc{};
    // A global class can be found whichever module instance creates the control.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = sample_proc;
    // Room for the one font handle that sample_proc keeps at offset 0.
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kSampleClass;
    // Set only on success, so a failed registration is tried again at the next call.
    done = RegisterClassA(&wc) != 0;
}

// ---- The dialog ----

struct Dialog {
    // The caller's structure, borrowed for the length of the call; ok is the one place that writes
    // to it.
    CHOOSEFONTA* cf = nullptr;
    std::vector<std::string> families;
    std::vector<int> sizes;
    int dpi = 96;
    int tenths = 100; // the last valid size, for the sample
    HFONT sample_font = nullptr;
    // While this is set, command ignores EN_CHANGE from the face and size fields.
    bool updating = false; // the dialog itself writes into a field
};

constexpr const char* kProp = "DwChooseFont";

// Null before WM_INITDIALOG has stored the pointer and after WM_DESTROY has removed it;
// dialog_proc drops commands that arrive at such times.
Dialog* dialog_of(HWND hwnd) {
    return static_cast<Dialog*>(GetPropA(hwnd, kProp));
}

int screen_dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The fallback keeps points_of from dividing by zero and logfont_for from computing a height
    // of 0.
    return dpi > 0 ? dpi : 96;
}

std::string item_text(HWND dlg, int id) {
    // init limits typing to 31 characters in the face field and 5 in the size field, so typed text
    // fits with room to spare.
    char buf[64] = "";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

// Setting the text sends EN_CHANGE before the call returns. The flag stops command from treating
// that as typing, so a caller that wants a new sample must call update_sample itself.
void set_field(Dialog& d, HWND dlg, int id, const std::string& text) {
    d.updating = true;
    SetDlgItemTextA(dlg, id, text.c_str());
    d.updating = false;
}

// "10" or "10.5": the size in tenths of a point; 0 for anything else.
int parse_size(const std::string& s) {
    int whole = 0, tenth = 0, digits = 0;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    // The cap stops a long run of digits before it can overflow an int.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
        if ((whole = whole * 10 + (s[i] - '0')) > 100000)
            return 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (i < s.size() && s[i] >= '0' && s[i] <= '9')
            tenth = s[i++] - '0';
    }
    while (i < s.size() && s[i] == ' ')
        ++i;
    // The whole text must be used up and have a digit before the point: "10." gives 100, while
    // "10.55" and ".5" give 0.
    if (!digits || i != s.size())
        return 0;
    return whole * 10 + tenth;
}

std::string size_text(int tenths) {
    std::string s = std::to_string(tenths / 10);
    if (tenths % 10)
        s += "." + std::to_string(tenths % 10);
    return s;
}

// Works in tenths of a point, as parse_size does. The limits of the caller are whole points and
// can only narrow the range of 1 to 1638: with 8 to 12, a typed 12.5 is 125 against a top of 120
// and is refused.
bool size_allowed(const Dialog& d, int tenths) {
    int lo = 10, hi = kMaxPoints * 10;
    if (d.cf->Flags & CF_LIMITSIZE) {
        lo = std::max(lo, d.cf->nSizeMin * 10);
        hi = std::min(hi, d.cf->nSizeMax * 10);
    }
    return tenths >= lo && tenths <= hi;
}

// The face the user means: the listed family the typed text names or
// begins (the one the list shows selected), spelt as the list spells it;
// else what was typed.
std::string chosen_face(HWND dlg) {
    HWND list = GetDlgItem(dlg, kFaceList);
    const std::string typed = item_text(dlg, kFaceEdit);
    if (const int exact = list_find(list, typed, false); exact >= 0)
        return list_text(list, exact);
    // The selection may be left over from earlier text, because typing that matches no family does
    // not clear it. It counts only if it begins with what is typed now.
    const std::string selected = list_text(list, list_selection(list));
    if (!typed.empty() &&
        cp1252::equal_no_case(std::string_view(selected).substr(0, typed.size()), typed))
        return selected;
    return typed;
}

LOGFONTA logfont_for(const Dialog& d, const std::string& face, int style, int tenths) {
    LOGFONTA lf{};
    // A point is 1/72 inch and the size is in tenths, hence 720. At 96 dpi, 100 tenths give 13
    // pixels; the minus sign marks a character height rather than a cell height.
    lf.lfHeight = -MulDiv(tenths, d.dpi, 720);
    lf.lfWeight = (style & 2) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style & 1) ? TRUE : FALSE;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = 3;  // OUT_STROKE_PRECIS, as the dialog of Win32 writes it
    lf.lfClipPrecision = 2; // CLIP_STROKE_PRECIS
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_DONTCARE;
    // At most 31 characters are copied, and the zeroed structure supplies the terminator.
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return lf;
}

int style_of(HWND dlg) {
    // With nothing selected the index is negative, which is taken as Regular.
    return std::max(0, list_selection(GetDlgItem(dlg, kStyleList)));
}

void update_sample(Dialog& d, HWND dlg) {
    const int typed = parse_size(item_text(dlg, kSizeEdit));
    // A half-typed or forbidden size leaves the last valid one in place, so the sample keeps its
    // size while the user edits.
    if (typed && size_allowed(d, typed))
        d.tenths = typed;
    const LOGFONTA lf = logfont_for(d, chosen_face(dlg), style_of(dlg), d.tenths);
    HFONT font = CreateFontIndirectA(&lf);
    // The sample gets the new font before the old one is deleted, so it never holds a dead handle.
    // The last font is left for ChooseFontA to delete.
    SendDlgItemMessageA(dlg, kSample, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (d.sample_font)
        DeleteObject(d.sample_font);
    d.sample_font = font;
}

// The size of a LOGFONTA in points: from a character height directly, from
// a cell height (or 0, the default) through the font's metrics.
int points_of(const Dialog& d, const LOGFONTA& lf) {
    // The reverse of logfont_for: a height of -13 at 96 dpi is 9.75 points, rounded to 10.
    if (lf.lfHeight < 0)
        return MulDiv(-lf.lfHeight, 72, d.dpi);
    HFONT font = CreateFontIndirectA(&lf);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    // A font must not be selected in a DC when it is deleted, so the old one goes back first.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    DeleteObject(font);
    // Cell height less internal leading is the character height: 16 less 3 gives 13 pixels, or 10
    // points at 96 dpi.
    return MulDiv(tm.tmHeight - tm.tmInternalLeading, 72, d.dpi);
}

void centre_over_owner(HWND dlg) {
    RECT r, area;
    GetWindowRect(dlg, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // Without an owner the dialog is centred in the work area itself.
    RECT over = area;
    if (HWND owner = GetWindow(dlg, GW_OWNER))
        GetWindowRect(owner, &over);
    const int w = r.right - r.left, h = r.bottom - r.top;
    int x = (over.left + over.right - w) / 2, y = (over.top + over.bottom - h) / 2;
    // Keeps the dialog on the work area: one 300 wide over an owner spanning 1800 to 2000 would
    // start at 1750, but an area ending at 1920 pulls it back to 1620. The inner max keeps the
    // upper bound from falling below the lower, which std::clamp requires; a dialog too wide for
    // the area starts at its left edge.
    x = std::clamp<int>(x, area.left, std::max<int>(area.left, area.right - w));
    y = std::clamp<int>(y, area.top, std::max<int>(area.top, area.bottom - h));
    SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void init(Dialog& d, HWND dlg) {
    const CHOOSEFONTA& cf = *d.cf;
    const LOGFONTA* start = (cf.Flags & CF_INITTOLOGFONTSTRUCT) ? cf.lpLogFont : nullptr;
    std::string face;
    if (start) {
        // The length is bounded because the caller's array may be full, with no terminator.
        face.assign(start->lfFaceName, strnlen(start->lfFaceName, LF_FACESIZE));
        // The caller's face is always offered, found or not: the layer maps
        // the Windows faces to free ones.
        auto same = [&](const std::string& f) { return cp1252::equal_no_case(f, face); };
        if (!face.empty() && std::none_of(d.families.begin(), d.families.end(), same)) {
            auto at = std::lower_bound(d.families.begin(), d.families.end(), face,
                                       [](const std::string& a, const std::string& b) {
                                           return cp1252::compare_no_case(a, b) < 0;
                                       });
            // Inserting at the lower bound keeps the order, provided the families are already
            // sorted by this same comparison.
            d.families.insert(at, face);
        }
    }
    list_set_items(GetDlgItem(dlg, kFaceList), d.families);
    list_set_items(GetDlgItem(dlg, kStyleList),
                   std::vector<std::string>(std::begin(kStyles), std::end(kStyles)));
    std::vector<std::string> sizes;
    for (int s : d.sizes)
        sizes.push_back(std::to_string(s));
    list_set_items(GetDlgItem(dlg, kSizeList), sizes);
    // Leaves room for the terminator in lfFaceName.
    SendDlgItemMessageA(dlg, kFaceEdit, EM_LIMITTEXT, LF_FACESIZE - 1, 0);
    SendDlgItemMessageA(dlg, kSizeEdit, EM_LIMITTEXT, 5, 0);

    int face_index = face.empty() ? -1 : list_find(GetDlgItem(dlg, kFaceList), face, false);
    if (face.empty() && !d.families.empty())
        face_index = 0;
    if (face_index >= 0) {
        list_select(GetDlgItem(dlg, kFaceList), face_index);
        // Takes the list's spelling, which may differ in case from the caller's.
        face = list_text(GetDlgItem(dlg, kFaceList), face_index);
    }
    set_field(d, dlg, kFaceEdit, face);
    // Weights from FW_SEMIBOLD up count as bold, so weight 700 with italic selects index 3.
    const int style =
        start ? ((start->lfWeight >= FW_SEMIBOLD) ? 2 : 0) | (start->lfItalic ? 1 : 0) : 0;
    list_select(GetDlgItem(dlg, kStyleList), style);
    // Without a starting font the size field stays empty: the sample shows the default 10 points,
    // and ok refuses until a size is given.
    if (start) {
        d.tenths = std::clamp(points_of(d, *start), 1, kMaxPoints) * 10;
        set_field(d, dlg, kSizeEdit, size_text(d.tenths));
        list_select(GetDlgItem(dlg, kSizeList),
                    list_find(GetDlgItem(dlg, kSizeList), size_text(d.tenths), false));
    }
    update_sample(d, dlg);
    centre_over_owner(dlg);
}

void refuse(HWND dlg, int id) {
    MessageBeep(MB_ICONEXCLAMATION);
    HWND field = GetDlgItem(dlg, id);
    SetFocus(field);
    // Selects the whole text, so that typing replaces the refused entry.
    SendMessageA(field, EM_SETSEL, 0, -1);
}

void ok(Dialog& d, HWND dlg) {
    // Both fields are checked before anything is written, so a refusal leaves the caller's
    // structure untouched and the dialog open.
    const std::string face = chosen_face(dlg);
    if (face.empty()) {
        refuse(dlg, kFaceEdit);
        return;
    }
    // Read from the field again, not from d.tenths, which may hold an earlier valid size that the
    // field no longer shows.
    const int tenths = parse_size(item_text(dlg, kSizeEdit));
    if (!tenths || !size_allowed(d, tenths)) {
        refuse(dlg, kSizeEdit);
        return;
    }
    const int style = style_of(dlg);
    *d.cf->lpLogFont = logfont_for(d, face, style, tenths);
    // In tenths of a point, so 10.5 is stored as 105.
    d.cf->iPointSize = tenths;
    d.cf->nFontType =
        static_cast<WORD>(SCREEN_FONTTYPE | ((style & 2) ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                          ((style & 1) ? ITALIC_FONTTYPE : 0));
    EndDialog(dlg, IDOK);
}

void command(Dialog& d, HWND dlg, int id, int code) {
    switch (id) {
    case IDOK:
        ok(d, dlg);
        return;
    case IDCANCEL:
        EndDialog(dlg, IDCANCEL);
        return;
    case kFaceList:
        if (code == kSelChange) {
            set_field(
                d, dlg, kFaceEdit,
                list_text(GetDlgItem(dlg, kFaceList), list_selection(GetDlgItem(dlg, kFaceList))));
            // Needed here because set_field has silenced the EN_CHANGE that would otherwise
            // refresh the sample.
            update_sample(d, dlg);
        }
        return;
    case kFaceEdit:
        if (code == EN_KILLFOCUS) {
            // Leaving the field completes a typed beginning to the family.
            const std::string face = chosen_face(dlg);
            // The sample needs no refresh, since update_sample already draws with the face that
            // chosen_face returns.
            if (face != item_text(dlg, kFaceEdit))
                set_field(d, dlg, kFaceEdit, face);
        }
        if (code == EN_CHANGE && !d.updating) {
            // Typing picks the first family that starts with the text.
            const int i = list_find(GetDlgItem(dlg, kFaceList), item_text(dlg, kFaceEdit), true);
            // With no match the old selection stays, and chosen_face then goes by the typed text.
            if (i >= 0)
                list_select(GetDlgItem(dlg, kFaceList), i);
            update_sample(d, dlg);
        }
        return;
    case kStyleList:
        if (code == kSelChange)
            update_sample(d, dlg);
        return;
    case kSizeList:
        if (code == kSelChange) {
            set_field(
                d, dlg, kSizeEdit,
                list_text(GetDlgItem(dlg, kSizeList), list_selection(GetDlgItem(dlg, kSizeList))));
            update_sample(d, dlg);
        }
        return;
    case kSizeEdit:
        if (code == EN_CHANGE && !d.updating) {
            // The result is passed on even when nothing matches, unlike for a face, where the
            // earlier selection is kept.
            list_select(GetDlgItem(dlg, kSizeList),
                        list_find(GetDlgItem(dlg, kSizeList), item_text(dlg, kSizeEdit), false));
            update_sample(d, dlg);
        }
        return;
    default:
        return;
    }
}

INT_PTR CALLBACK dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* d = reinterpret_cast<Dialog*>(lp);
        // Stored before init runs, because init fills the controls and their notifications come
        // back through dialog_of.
        SetPropA(dlg, kProp, d);
        init(*d, dlg);
        return TRUE;
    }
    case WM_COMMAND:
        if (Dialog* d = dialog_of(dlg))
            command(*d, dlg, LOWORD(wp), HIWORD(wp));
        return TRUE;
    case WM_DESTROY:
        // The property points to a local of ChooseFontA and must not outlive the window.
        RemovePropA(dlg, kProp);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

} // namespace dw::user::choose_font

using namespace dw::user::choose_font;

BOOL ChooseFontA(LPCHOOSEFONTA cf) {
    // Cleared first, so that FALSE with an error of 0 means the user cancelled.
    g_last_error = 0;
    if (!cf || cf->lStructSize != sizeof(CHOOSEFONTA)) {
        g_last_error = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!cf->lpLogFont) {
        g_last_error = CDERR_INITIALIZATION;
        return FALSE;
    }
    if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
        g_last_error = CFERR_MAXLESSTHANMIN;
        return FALSE;
    }
    // The template names the list and sample classes, so they must exist before the dialog is
    // created.
    register_classes();
    Dialog d;
    d.cf = cf;
    d.dpi = screen_dpi();
    d.families = screen_families();
    // Limits of 10 to 14 leave 10, 11, 12 and 14 in the list; other sizes within the limits can
    // still be typed.
    for (int s : kSizes)
        if (!(cf->Flags & CF_LIMITSIZE) || (s >= cf->nSizeMin && s <= cf->nSizeMax))
            d.sizes.push_back(s);
    // A face from the caller is enough even with no families found, because init adds it to the
    // list.
    const bool has_face = (cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont->lfFaceName[0];
    if (d.families.empty() && !has_face) {
        g_last_error = CFERR_NOFONTS;
        return FALSE;
    }
    // Returns only once the dialog has ended, so passing the address of the local d is sound.
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, &kTemplate, cf->hwndOwner, dialog_proc,
                                                   reinterpret_cast<LPARAM>(&d));
    // The sample window is gone by now, so nothing uses its last font.
    if (d.sample_font)
        DeleteObject(d.sample_font);
    if (result == -1) {
        g_last_error = CDERR_DIALOGFAILURE;
        DW_TRACE(dialog, "the font dialog could not be created");
        return FALSE;
    }
    return result == IDOK ? TRUE : FALSE;
}

DWORD CommDlgExtendedError() {
    return g_last_error;
}
