// Dialog data exchange: members to controls (load) and back (save).
#include "framework/afxwin.h"

#include "thread_state.h"

#include <climits>
#include <cstdio>

namespace {

// Writes the text only when it differs, so that an unchanged control does
// not flicker or notify.
void set_text_if_changed(HWND control, LPCSTR text) {
    CString old;
    CWnd::FromHandle(control)->GetWindowText(old);
    if (old != text)
        ::SetWindowTextA(control, text);
}

// A signed decimal integer with optional blanks around it, within
// [min, max]; the sign is refused when negatives are.
bool parse_integer(LPCSTR text, long long min, long long max, long long& value) {
    // Blanks may stand before the sign and after the digits, but not between sign and digits. With
    // min 0, "+5" and "-0" still pass, because the range test looks only at the finished value.
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // At least one digit is required, so an empty text or a lone "-" fails here.
    if (*p < '0' || *p > '9')
        return false;
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        // Testing inside the loop also keeps v from overflowing. For the int range max - min is
        // 4294967295, so v * 10 + 9 always fits in 64 bits. The 2147483648 of "-2147483648" passes
        // here, and the exact range test waits until the sign is applied.
        if (v > max - min) // cannot fit whatever the sign
            return false;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    // Whatever follows the trailing blanks refuses the whole text, such as "12a" or "12 3".
    if (*p)
        return false;
    v = negative ? -v : v;
    if (v < min || v > max)
        return false;
    value = v;
    return true;
}

// The DDX_Text integer overloads share this through a long long, wide enough for the int and UINT
// ranges they pass. The format must therefore take a long long.
void exchange_integer(CDataExchange* pDX, int id, long long& value, long long min, long long max,
                      UINT prompt, const char* format) {
    HWND control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        CString text;
        CWnd::FromHandle(control)->GetWindowText(text);
        long long parsed = 0;
        if (!parse_integer(text, min, max, parsed)) {
            AfxMessageBox(prompt);
            // Fail throws, so the assignment below is reached only with a parsed value and a
            // refused text leaves the member as it was.
            pDX->Fail();
        }
        value = parsed;
    } else {
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        set_text_if_changed(control, text);
    }
}

} // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL save_and_validate)
    : m_bSaveAndValidate(save_and_validate), m_pDlgWnd(dialog), m_hWndLastControl(nullptr),
      m_bEditLastControl(FALSE) {}

// Records the control that Fail will focus. A missing control throws before anything is recorded,
// in either direction.
HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    if (!control) {
        DW_TRACE(framework, "data exchange: the dialog has no control %d", id);
        throw dw::afx::ExchangeFailed{};
    }
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    // Must come after PrepareCtrl, which clears the flag. Fail and DDV_MaxChars send edit messages
    // only when it is set.
    m_bEditLastControl = TRUE;
    return control;
}

// Never returns. Focus moves only when saving; an edit control also gets its whole text selected
// (0 to -1), so that typing replaces the refused entry.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw dw::afx::ExchangeFailed{};
}

// Attaches in whichever direction runs first; later exchanges find the handle set and do nothing.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.m_hWnd)
        return; // attached by an earlier exchange
    HWND hwnd = pDX->PrepareCtrl(id);
    if (!control.SubclassWindow(hwnd)) {
        DW_TRACE(framework, "DDX_Control: control %d is attached to another object already", id);
        pDX->Fail();
    }
}

// The member is the zero-based position of the checked button: the third of three gives 2, none
// gives -1. Loading -1 unchecks them all.
void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from the first button up to the next control that
    // starts a group; its controls that are not radio buttons do not count.
    int index = 0;
    // The test comes last because the first button may carry WS_GROUP itself, which would end the
    // walk at once.
    do {
        if (::SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                // The test for -1 keeps the first checked button if several are checked.
                if (::SendMessageA(control, BM_GETCHECK, 0, 0) != BST_UNCHECKED && value == -1)
                    value = index;
            } else {
                ::SendMessageA(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED,
                               0);
            }
            ++index;
        }
        control = ::GetWindow(control, GW_HWNDNEXT);
    } while (control && !(::GetWindowLongA(control, GWL_STYLE) & WS_GROUP));
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
        return;
    }
    if (value < 0 || value > 2) {
        DW_TRACE(framework, "DDX_Check: value %d of control %d is out of range", value, id);
        // value is a reference, so the caller's member is reset too, not just the control.
        value = 0;
    }
    ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    long long v = value;
    exchange_integer(pDX, id, v, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT, "%lld");
    // Reached only when the exchange did not throw, so the value fits and the cast loses nothing.
    value = static_cast<int>(v);
}

void DDX_Text(CDataExchange* pDX, int id, long& value) {
    // The Win32 long: 32 bits.
    long long v = value;
    exchange_integer(pDX, id, v, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT, "%lld");
    value = static_cast<long>(v);
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    long long v = value;
    exchange_integer(pDX, id, v, 0, UINT_MAX, AFX_IDP_PARSE_UINT, "%lld");
    value = static_cast<UINT>(v);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    HWND control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate)
        CWnd::FromHandle(control)->GetWindowText(value);
    else
        set_text_if_changed(control, value);
}

// Acts on the control prepared last, so it must directly follow the DDX_Text of the same field.
// Loading limits typing to count characters; saving refuses a longer text, while exactly count
// passes.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count) {
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > count) {
            CString prompt;
            prompt.Format("Please enter no more than %d characters.", count);
            AfxMessageBox(prompt, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    } else if (pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
    }
}
