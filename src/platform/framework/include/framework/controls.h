// The standard controls as framework classes: thin wrappers over their
// window messages. CButton also draws owner-drawn buttons: the parent's
// WM_DRAWITEM is reflected to the button's DrawItem.
#pragma once

#include "framework/wnd.h"

class CButton : public CWnd {
  public:
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    // Draws an owner-drawn button; derived classes that use BS_OWNERDRAW
    // override it.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CEdit : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Start in the low word, end in the high word.
    DWORD GetSel() const;
    void GetSel(int& start, int& end) const;
    // Selects and, unless no_scroll, scrolls the caret into view.
    void SetSel(DWORD selection, BOOL no_scroll = FALSE);
    void SetSel(int start, int end, BOOL no_scroll = FALSE);
    void ReplaceSel(LPCSTR text, BOOL can_undo = FALSE);
    void LimitText(int max_chars = 0);
    void SetLimitText(UINT max_chars);
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL read_only = TRUE);
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    BOOL CanUndo() const;
    BOOL Undo();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};

class CStatic : public CWnd {
  public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
};

// The window a WM_HSCROLL/WM_VSCROLL came from, as handlers receive it;
// a trackbar's scroll messages carry the trackbar's own object here, which
// handlers cast to their slider class.
class CScrollBar : public CWnd {};
