// The kinds of message-map entry: for each, the handler signature it
// requires (Function, in a class derived from Base) and how the message is
// unpacked into the handler's arguments and its result packed back. Then
// the ON_ macros that make the entries, one per line of a map.
#pragma once

#include "framework/controls.h"
#include "framework/dc.h"
#include "framework/wnd.h"

namespace dw::afx::sig {

// For messages that carry the window handle in wParam, such as WM_SETFOCUS; wnd_l below does the
// same for lParam. Picking the wrong one would read some other value as a handle.
inline CWnd* wnd(WPARAM value) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(value));
}
inline CWnd* wnd_l(LPARAM value) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(value));
}
// Takes each half as a signed 16-bit value: a low word of 0xFFFB is x = -5, as happens left of the
// client area during capture or on a monitor left of the primary one.
inline CPoint point(LPARAM lp) {
    return CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
}

// Generates an entry kind: name, base class, handler function type, the
// call (with m the message and r the result) that returns whether handled.
#define DW_AFX_SIG(name, base, function, ...)                                                      \
    struct name {                                                                                  \
        using Base = base;                                                                         \
        using Function = function;                                                                 \
        template <class Call>                                                                      \
        static bool dispatch([[maybe_unused]] const ::dw::afx::Message& m,                         \
                             [[maybe_unused]] LRESULT& r, Call&& call) {                           \
            __VA_ARGS__                                                                            \
        }                                                                                          \
    };

// ---- Window messages ----
DW_AFX_SIG(VoidNoArgs, CWnd, void(), call(); r = 0; return true;)
DW_AFX_SIG(Timer, CWnd, void(UINT_PTR), call(static_cast<UINT_PTR>(m.wParam)); r = 0; return true;)
// WM_KEYDOWN and its kin: key, repeat count (low word), flags (high word).
DW_AFX_SIG(Key, CWnd, void(UINT, UINT, UINT),
           call(static_cast<UINT>(m.wParam), static_cast<UINT>(LOWORD(m.lParam)),
                static_cast<UINT>(HIWORD(m.lParam)));
           r = 0; return true;)
DW_AFX_SIG(ContextMenu, CWnd, void(CWnd*, CPoint), call(wnd(m.wParam), point(m.lParam)); r = 0;
           return true;)
// The scroll code, the position and the control that scrolled.
DW_AFX_SIG(Scroll, CWnd, void(UINT, UINT, CScrollBar*),
           call(static_cast<UINT>(LOWORD(m.wParam)), static_cast<UINT>(HIWORD(m.wParam)),
                reinterpret_cast<CScrollBar*>(wnd_l(m.lParam)));
           r = 0; return true;)
// The window under the pointer, the hit-test code (sign-extended, so
// HTERROR stays negative) and the mouse message.
DW_AFX_SIG(SetCursor, CWnd, BOOL(CWnd*, UINT, UINT),
           r = call(wnd(m.wParam), static_cast<UINT>(static_cast<SHORT>(LOWORD(m.lParam))),
                    static_cast<UINT>(HIWORD(m.lParam)));
           return true;)
DW_AFX_SIG(Mouse, CWnd, void(UINT, CPoint), call(static_cast<UINT>(m.wParam), point(m.lParam));
           r = 0; return true;)
DW_AFX_SIG(Focus, CWnd, void(CWnd*), call(wnd(m.wParam)); r = 0; return true;)
DW_AFX_SIG(SysCommand, CWnd, void(UINT, LPARAM), call(static_cast<UINT>(m.wParam), m.lParam); r = 0;
           return true;)
DW_AFX_SIG(QueryDragIcon, CWnd, HCURSOR(), r = reinterpret_cast<LRESULT>(call()); return true;)
// The hotkey id, its modifiers (low word) and its virtual key (high word).
DW_AFX_SIG(HotKey, CWnd, void(UINT, UINT, UINT),
           call(static_cast<UINT>(m.wParam), static_cast<UINT>(LOWORD(m.lParam)),
                static_cast<UINT>(HIWORD(m.lParam)));
           r = 0; return true;)
DW_AFX_SIG(HelpInfo, CWnd, BOOL(HELPINFO*), r = call(reinterpret_cast<HELPINFO*>(m.lParam));
           return true;)
// Every WM_CTLCOLOR* message, with its kind as CTLCOLOR_*.
DW_AFX_SIG(CtlColor, CWnd, HBRUSH(CDC*, CWnd*, UINT),
           r = reinterpret_cast<LRESULT>(call(CDC::FromHandle(reinterpret_cast<HDC>(m.wParam)),
                                              wnd_l(m.lParam), m.message - WM_CTLCOLORMSGBOX));
           return true;)
DW_AFX_SIG(EraseBkgnd, CWnd, BOOL(CDC*), r = call(CDC::FromHandle(reinterpret_cast<HDC>(m.wParam)));
           return true;)
DW_AFX_SIG(Create, CWnd, int(LPCREATESTRUCTA),
           r = call(reinterpret_cast<LPCREATESTRUCTA>(m.lParam));
           return true;)
DW_AFX_SIG(Size, CWnd, void(UINT, int, int),
           call(static_cast<UINT>(m.wParam), static_cast<int>(LOWORD(m.lParam)),
                static_cast<int>(HIWORD(m.lParam)));
           r = 0; return true;)
DW_AFX_SIG(Move, CWnd, void(int, int), call(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)); r = 0;
           return true;)
DW_AFX_SIG(Activate, CWnd, void(UINT, CWnd*, BOOL),
           call(static_cast<UINT>(LOWORD(m.wParam)), wnd_l(m.lParam),
                static_cast<BOOL>(HIWORD(m.wParam)));
           r = 0; return true;)
DW_AFX_SIG(NcHitTest, CWnd, LRESULT(CPoint), r = call(point(m.lParam)); return true;)
DW_AFX_SIG(CaptureChanged, CWnd, void(CWnd*), call(wnd_l(m.lParam)); r = 0; return true;)
DW_AFX_SIG(DrawItem, CWnd, void(int, LPDRAWITEMSTRUCT),
           call(static_cast<int>(m.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(m.lParam));
           r = TRUE; return true;)
DW_AFX_SIG(ShowWindow, CWnd, void(BOOL, UINT),
           call(static_cast<BOOL>(m.wParam), static_cast<UINT>(m.lParam));
           r = 0; return true;)
DW_AFX_SIG(GetDlgCode, CWnd, UINT(), r = call(); return true;)
DW_AFX_SIG(Enable, CWnd, void(BOOL), call(static_cast<BOOL>(m.wParam)); r = 0; return true;)
// Any message, its parameters as they came.
DW_AFX_SIG(AnyMessage, CWnd, LRESULT(WPARAM, LPARAM), r = call(m.wParam, m.lParam); return true;)

// ---- Commands and notifications (any command target) ----
DW_AFX_SIG(Command, CCmdTarget, void(), call(); return true;)
DW_AFX_SIG(CommandRange, CCmdTarget, void(UINT), call(m.id); return true;)
DW_AFX_SIG(CommandEx, CCmdTarget, BOOL(UINT), return call(m.id) != FALSE;)
DW_AFX_SIG(Notify, CCmdTarget, void(NMHDR*, LRESULT*), call(reinterpret_cast<NMHDR*>(m.lParam), &r);
           return true;)
DW_AFX_SIG(NotifyRange, CCmdTarget, void(UINT, NMHDR*, LRESULT*),
           call(m.id, reinterpret_cast<NMHDR*>(m.lParam), &r);
           return true;)
DW_AFX_SIG(NotifyEx, CCmdTarget, BOOL(UINT, NMHDR*, LRESULT*),
           return call(m.id, reinterpret_cast<NMHDR*>(m.lParam), &r) != FALSE;)

// ---- Reflected back to the control ----
DW_AFX_SIG(ControlReflectEx, CWnd, BOOL(), return call() != FALSE;)
DW_AFX_SIG(NotifyReflectEx, CWnd, BOOL(NMHDR*, LRESULT*),
           return call(reinterpret_cast<NMHDR*>(m.lParam), &r) != FALSE;)
// The control's own colour request; no brush means not handled.
DW_AFX_SIG(CtlColorReflect, CWnd, HBRUSH(CDC*, UINT),
           HBRUSH brush = call(CDC::FromHandle(reinterpret_cast<HDC>(m.wParam)),
                               m.message - WM_CTLCOLORMSGBOX);
           r = reinterpret_cast<LRESULT>(brush); return brush != nullptr;)
DW_AFX_SIG(ScrollReflect, CWnd, void(UINT, UINT),
           call(static_cast<UINT>(LOWORD(m.wParam)), static_cast<UINT>(HIWORD(m.wParam)));
           r = 0; return true;)
DW_AFX_SIG(DrawItemReflect, CWnd, void(LPDRAWITEMSTRUCT),
           call(reinterpret_cast<LPDRAWITEMSTRUCT>(m.lParam));
           r = TRUE; return true;)

#undef DW_AFX_SIG

} // namespace dw::afx::sig

// ---- Window messages: each binds the handler of the standard name ----
#define ON_WM_PAINT() AFX_MSGMAP_ENTRY_OF(WM_PAINT, 0, 0, 0, VoidNoArgs, OnPaint)
// The three zeros are the code and the id range, which window messages do not use. Timer passes on
// the id in wParam; lParam, the callback, is not handed over.
#define ON_WM_TIMER() AFX_MSGMAP_ENTRY_OF(WM_TIMER, 0, 0, 0, Timer, OnTimer)
// An lParam of 0x001E0002 gives repeat count 2 and flags 0x001E. Since the flags are the high
// word, bit 30 of lParam, the key's previous state, is tested as 0x4000.
#define ON_WM_KEYDOWN() AFX_MSGMAP_ENTRY_OF(WM_KEYDOWN, 0, 0, 0, Key, OnKeyDown)
#define ON_WM_KEYUP() AFX_MSGMAP_ENTRY_OF(WM_KEYUP, 0, 0, 0, Key, OnKeyUp)
// The first argument is a character code here, not a virtual key: the A key gives 0x41 in
// OnKeyDown, but 0x61 or 0x41 in OnChar depending on Shift and Caps Lock.
#define ON_WM_CHAR() AFX_MSGMAP_ENTRY_OF(WM_CHAR, 0, 0, 0, Key, OnChar)
// Keys pressed with Alt arrive here. Alt+F4 and its like work through the default processing, so a
// handler that does not pass the message on disables them.
#define ON_WM_SYSKEYDOWN() AFX_MSGMAP_ENTRY_OF(WM_SYSKEYDOWN, 0, 0, 0, Key, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_MSGMAP_ENTRY_OF(WM_SYSKEYUP, 0, 0, 0, Key, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_MSGMAP_ENTRY_OF(WM_SYSCHAR, 0, 0, 0, Key, OnSysChar)
// The point is in screen coordinates. From the keyboard lParam is -1, both halves 0xFFFF, so the
// handler gets (-1, -1) and has to choose a place itself.
#define ON_WM_CONTEXTMENU() AFX_MSGMAP_ENTRY_OF(WM_CONTEXTMENU, 0, 0, 0, ContextMenu, OnContextMenu)
// The position has 16 bits, so 70000 arrives as 4464, and it counts only for the SB_THUMB codes;
// GetScrollInfo gives the full value. The pointer is cast from CWnd* without a check of the
// window's class.
#define ON_WM_VSCROLL() AFX_MSGMAP_ENTRY_OF(WM_VSCROLL, 0, 0, 0, Scroll, OnVScroll)
#define ON_WM_HSCROLL() AFX_MSGMAP_ENTRY_OF(WM_HSCROLL, 0, 0, 0, Scroll, OnHScroll)
// The handler's BOOL becomes the message's result. FALSE does not send the search on to further
// entries, as dispatch reports the message handled either way.
#define ON_WM_SETCURSOR() AFX_MSGMAP_ENTRY_OF(WM_SETCURSOR, 0, 0, 0, SetCursor, OnSetCursor)
#define ON_WM_MOUSEMOVE() AFX_MSGMAP_ENTRY_OF(WM_MOUSEMOVE, 0, 0, 0, Mouse, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MSGMAP_ENTRY_OF(WM_LBUTTONDOWN, 0, 0, 0, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MSGMAP_ENTRY_OF(WM_LBUTTONUP, 0, 0, 0, Mouse, OnLButtonUp)
// Win32 sends it only to windows of a class with CS_DBLCLKS, in place of the second button-down:
// down, up, double click, up. Code that counts presses has to handle both.
#define ON_WM_LBUTTONDBLCLK() AFX_MSGMAP_ENTRY_OF(WM_LBUTTONDBLCLK, 0, 0, 0, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MSGMAP_ENTRY_OF(WM_RBUTTONDOWN, 0, 0, 0, Mouse, OnRButtonDown)
// The default processing of this message is what raises WM_CONTEXTMENU; a handler that keeps it to
// itself suppresses OnContextMenu.
#define ON_WM_RBUTTONUP() AFX_MSGMAP_ENTRY_OF(WM_RBUTTONUP, 0, 0, 0, Mouse, OnRButtonUp)
#define ON_WM_KILLFOCUS() AFX_MSGMAP_ENTRY_OF(WM_KILLFOCUS, 0, 0, 0, Focus, OnKillFocus)
#define ON_WM_SETFOCUS() AFX_MSGMAP_ENTRY_OF(WM_SETFOCUS, 0, 0, 0, Focus, OnSetFocus)
// Win32 uses the low four bits of the command for itself, so compare after masking: 0xF012 &
// 0xFFF0 is 0xF010, SC_MOVE. A system command the handler does not pass on has no effect.
#define ON_WM_SYSCOMMAND() AFX_MSGMAP_ENTRY_OF(WM_SYSCOMMAND, 0, 0, 0, SysCommand, OnSysCommand)
#define ON_WM_QUERYDRAGICON()                                                                      \
    AFX_MSGMAP_ENTRY_OF(WM_QUERYDRAGICON, 0, 0, 0, QueryDragIcon, OnQueryDragIcon)
// Handling this replaces the default, which would destroy the window, so the window stays open
// unless the handler closes it.
#define ON_WM_CLOSE() AFX_MSGMAP_ENTRY_OF(WM_CLOSE, 0, 0, 0, VoidNoArgs, OnClose)
// Child windows still exist at this point; by WM_NCDESTROY below they are gone.
#define ON_WM_DESTROY() AFX_MSGMAP_ENTRY_OF(WM_DESTROY, 0, 0, 0, VoidNoArgs, OnDestroy)
#define ON_WM_NCDESTROY() AFX_MSGMAP_ENTRY_OF(WM_NCDESTROY, 0, 0, 0, VoidNoArgs, OnNcDestroy)
// Ctrl+F5 arrives as lParam 0x00740002: modifiers 2 (MOD_CONTROL), key 0x74 (VK_F5).
#define ON_WM_HOTKEY() AFX_MSGMAP_ENTRY_OF(WM_HOTKEY, 0, 0, 0, HotKey, OnHotKey)
#define ON_WM_HELPINFO() AFX_MSGMAP_ENTRY_OF(WM_HELP, 0, 0, 0, HelpInfo, OnHelpInfo)
// One entry stands for the whole WM_CTLCOLOR family, and the kind comes from the actual message:
// WM_CTLCOLORSTATIC 0x138 minus WM_CTLCOLORMSGBOX 0x132 is 6, CTLCOLOR_STATIC. A null brush still
// counts as handled, unlike in the reflected form.
#define ON_WM_CTLCOLOR() AFX_MSGMAP_ENTRY_OF(WM_CTLCOLOR, 0, 0, 0, CtlColor, OnCtlColor)
#define ON_WM_ERASEBKGND() AFX_MSGMAP_ENTRY_OF(WM_ERASEBKGND, 0, 0, 0, EraseBkgnd, OnEraseBkgnd)
#define ON_WM_CREATE() AFX_MSGMAP_ENTRY_OF(WM_CREATE, 0, 0, 0, Create, OnCreate)
// Width and height are read unsigned, so 40000 stays 40000 rather than -25536. Minimizing reports
// 0 by 0, which matters to layout code that divides by them.
#define ON_WM_SIZE() AFX_MSGMAP_ENTRY_OF(WM_SIZE, 0, 0, 0, Size, OnSize)
#define ON_WM_MOVE() AFX_MSGMAP_ENTRY_OF(WM_MOVE, 0, 0, 0, Move, OnMove)
#define ON_WM_ACTIVATE() AFX_MSGMAP_ENTRY_OF(WM_ACTIVATE, 0, 0, 0, Activate, OnActivate)
#define ON_WM_NCHITTEST() AFX_MSGMAP_ENTRY_OF(WM_NCHITTEST, 0, 0, 0, NcHitTest, OnNcHitTest)
// Sent also when the window itself calls ReleaseCapture, so clean-up of a drag placed here runs on
// both paths.
#define ON_WM_CAPTURECHANGED()                                                                     \
    AFX_MSGMAP_ENTRY_OF(WM_CAPTURECHANGED, 0, 0, 0, CaptureChanged, OnCaptureChanged)
// wParam is the control id, 0 when a menu is drawn. The result is set to TRUE, as the handler
// returns nothing.
#define ON_WM_DRAWITEM() AFX_MSGMAP_ENTRY_OF(WM_DRAWITEM, 0, 0, 0, DrawItem, OnDrawItem)
#define ON_WM_SHOWWINDOW() AFX_MSGMAP_ENTRY_OF(WM_SHOWWINDOW, 0, 0, 0, ShowWindow, OnShowWindow)
// The DLGC_ bits returned decide which keys the dialog manager leaves to the control:
// DLGC_WANTARROWS | DLGC_WANTCHARS is 0x81.
#define ON_WM_GETDLGCODE() AFX_MSGMAP_ENTRY_OF(WM_GETDLGCODE, 0, 0, 0, GetDlgCode, OnGetDlgCode)
#define ON_WM_CANCELMODE() AFX_MSGMAP_ENTRY_OF(WM_CANCELMODE, 0, 0, 0, VoidNoArgs, OnCancelMode)
#define ON_WM_ENABLE() AFX_MSGMAP_ENTRY_OF(WM_ENABLE, 0, 0, 0, Enable, OnEnable)

// ---- Any message: LRESULT handler(WPARAM, LPARAM) ----
#define ON_MESSAGE(message, memberFxn) AFX_MSGMAP_ENTRY_OF(message, 0, 0, 0, AnyMessage, memberFxn)
// A registered message whose number the variable holds, read at dispatch.
#define ON_REGISTERED_MESSAGE(variable, memberFxn)                                                 \
    {0xC000, 0,           0,                                                                       \
     0,      &(variable), ::dw::afx::bind<::dw::afx::sig::AnyMessage, &ThisClass::memberFxn>()},

// ---- Commands: menus, accelerators and control notifications ----
#define ON_COMMAND(id, memberFxn)                                                                  \
    AFX_MSGMAP_ENTRY_OF(WM_COMMAND, CN_COMMAND, id, id, Command, memberFxn)
// Both ends belong to the range, as ON_COMMAND passes its one id as first and last. The handler
// gets the id, so id - first can serve as an index.
#define ON_COMMAND_RANGE(first, last, memberFxn)                                                   \
    AFX_MSGMAP_ENTRY_OF(WM_COMMAND, CN_COMMAND, first, last, CommandRange, memberFxn)
// FALSE from the handler makes dispatch report the command as not handled, so the search can go
// on; an ON_COMMAND handler has no such way out.
#define ON_COMMAND_EX(id, memberFxn)                                                               \
    AFX_MSGMAP_ENTRY_OF(WM_COMMAND, CN_COMMAND, id, id, CommandEx, memberFxn)
// Uses the same argument-less Command kind as ON_COMMAND; the control's code takes the place of
// CN_COMMAND. WORD is enough, since WM_COMMAND carries the code in the high word of wParam.
#define ON_CONTROL(code, id, memberFxn)                                                            \
    AFX_MSGMAP_ENTRY_OF(WM_COMMAND, static_cast<WORD>(code), id, id, Command, memberFxn)
#define ON_CONTROL_RANGE(code, first, last, memberFxn)                                             \
    AFX_MSGMAP_ENTRY_OF(WM_COMMAND, static_cast<WORD>(code), first, last, CommandRange, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// Ordinary push buttons send this and the two focus codes only with the style BS_NOTIFY.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// Sent after the new text is drawn, and also when a program sets the text of a single-line
// control, so a handler that sets it again must guard against re-entry.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// A static control sends its click codes only with the style SS_NOTIFY.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// ---- WM_NOTIFY by code and control id ----
#define ON_NOTIFY(code, id, memberFxn)                                                             \
    AFX_MSGMAP_ENTRY_OF(WM_NOTIFY, static_cast<WORD>(code), id, id, Notify, memberFxn)
// The common WM_NOTIFY codes are negative, and the cast keeps their low 16 bits: NM_CLICK, -2,
// becomes 0xFFFE. The handler answers through the LRESULT*; dispatch sets no value itself.
#define ON_NOTIFY_RANGE(code, first, last, memberFxn)                                              \
    AFX_MSGMAP_ENTRY_OF(WM_NOTIFY, static_cast<WORD>(code), first, last, NotifyRange, memberFxn)
// BOOL handler(UINT id, NMHDR*, LRESULT*); FALSE lets later entries and
// the default processing see the notification.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                          \
    AFX_MSGMAP_ENTRY_OF(WM_NOTIFY, static_cast<WORD>(code), id, id, NotifyEx, memberFxn)
#define ON_NOTIFY_EX_RANGE(code, first, last, memberFxn)                                           \
    AFX_MSGMAP_ENTRY_OF(WM_NOTIFY, static_cast<WORD>(code), first, last, NotifyEx, memberFxn)

// ---- Reflected: a control's own notifications, offered back by its parent ----
// Handled here, the notification does not reach the parent's map.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                        \
    AFX_MSGMAP_ENTRY_OF(WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(code), 0, 0, Command,      \
                        memberFxn)
// BOOL handler(); FALSE passes the notification on to the parent too.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                     \
    AFX_MSGMAP_ENTRY_OF(WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(code), 0, 0,               \
                        ControlReflectEx, memberFxn)
// Adding WM_REFLECT_BASE keeps the control's own notifications apart from those its children send
// it. The ids are 0, as the control itself is the only source.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                         \
    AFX_MSGMAP_ENTRY_OF(WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(code), 0, 0, Notify,        \
                        memberFxn)
// BOOL handler(NMHDR*, LRESULT*); FALSE makes dispatch report it as not handled, so the parent can
// still get it.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                      \
    AFX_MSGMAP_ENTRY_OF(WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(code), 0, 0,                \
                        NotifyReflectEx, memberFxn)
// HBRUSH CtlColor(CDC*, UINT nCtlColor); returning no brush passes it on.
#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
    AFX_MSGMAP_ENTRY_OF(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, CtlColorReflect, CtlColor)
// Binds HScroll, without the On prefix. It gets only the code and position, as the control is
// itself the one that scrolled.
#define ON_WM_HSCROLL_REFLECT()                                                                    \
    AFX_MSGMAP_ENTRY_OF(WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, ScrollReflect, HScroll)
#define ON_WM_VSCROLL_REFLECT()                                                                    \
    AFX_MSGMAP_ENTRY_OF(WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, ScrollReflect, VScroll)
// The handler gets no separate id; the structure's CtlID and itemID tell what to draw, and the
// result is TRUE once it returns.
#define ON_WM_DRAWITEM_REFLECT()                                                                   \
    AFX_MSGMAP_ENTRY_OF(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, DrawItemReflect, DrawItem)
