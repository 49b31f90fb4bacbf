// The common controls as framework classes: trackbar (CSliderCtrl),
// up-down (CSpinButtonCtrl) and tooltip (CToolTipCtrl).
#pragma once

#include "framework/wnd.h"

class CSliderCtrl : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetPos() const;
    // Moves the thumb and redraws; raises no scroll notification.
    void SetPos(int pos);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void GetRange(int& min, int& max) const;
    void SetRangeMin(int min, BOOL redraw = FALSE);
    void SetRangeMax(int max, BOOL redraw = FALSE);
    // TBM_SETRANGEMIN without redraw, then TBM_SETRANGEMAX with redraw.
    void SetRange(int min, int max, BOOL redraw = FALSE);
    int GetLineSize() const;
    int SetLineSize(int size);
    int GetPageSize() const;
    int SetPageSize(int size);
    void GetChannelRect(LPRECT rect) const;
    void GetThumbRect(LPRECT rect) const;
    // The buddy at the left/top end (at_start TRUE) or right/bottom end;
    // returns the one it replaces.
    CWnd* SetBuddy(CWnd* buddy, BOOL at_start = TRUE);
    CWnd* GetBuddy(BOOL at_start = TRUE) const;
    void ClearTics(BOOL redraw = FALSE);
    void SetTicFreq(int frequency);
    void SetSelection(int start, int end);
    void ClearSel(BOOL redraw = FALSE);
};

class CSpinButtonCtrl : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL SetAccel(int count, UDACCEL* accel);
    UINT GetAccel(int count, UDACCEL* accel) const;
    int SetBase(int base);
    UINT GetBase() const;
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
    int SetPos(int pos);
    int GetPos() const;
    int SetPos32(int pos);
    int GetPos32(BOOL* error = nullptr) const;
    // The 16-bit range message, lower and upper both included.
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper);
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const;
};

class CToolTipCtrl : public CWnd {
  public:
    // A popup tooltip owned by parent's top-level window.
    BOOL Create(CWnd* parent, DWORD style = 0);
    // A tool: window wnd itself (id 0), or rectangle rect of wnd as tool id.
    BOOL AddTool(CWnd* wnd, LPCSTR text = LPSTR_TEXTCALLBACKA, LPCRECT rect = nullptr,
                 UINT_PTR id = 0);
    BOOL AddTool(CWnd* wnd, UINT text_id, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    void UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id = 0);
    void UpdateTipText(UINT text_id, CWnd* wnd, UINT_PTR id = 0);
    void SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect);
    // Passes a message (mouse moves and buttons) on to the tooltip.
    void RelayEvent(LPMSG msg);
    void Activate(BOOL activate);
    void SetDelayTime(UINT delay);
    void SetDelayTime(DWORD which, int time);
    int GetToolCount() const;
    void Pop();
    void Update();
    void FillInToolInfo(TOOLINFOA& info, CWnd* wnd, UINT_PTR id) const;
};
