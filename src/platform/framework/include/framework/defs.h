// The framework's own constants and small macros: command ids, message
// numbers and window flags of the MFC names, and the diagnostic macros.
#pragma once

#include "win32/trace.h"
#include "win32/windows.h"

#include <cassert>

// Marks message handlers in class declarations; it expands to nothing.
#define afx_msg
#define AFXAPI
#define PASCAL

// ---- Messages private to the framework ----
// Reflected messages arrive at the child as WM_REFLECT_BASE + the parent's
// message, as the framework has always numbered them.
#define WM_REFLECT_BASE 0xBC00
// The 16-bit colour message under which every WM_CTLCOLOR* is mapped.
#define WM_CTLCOLOR 0x0019
#define WM_QUERYAFXWNDPROC 0x0360
#define WM_KICKIDLE 0x036A
#define WM_COMMANDHELP 0x0365
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// ---- Command notification codes ----
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_NOTIFY 0x004E

// ---- Standard command ids ----
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147
// Ids from 0x8000 are commands (menus, accelerators); lower ones are controls.
#define IS_COMMAND_ID(id) ((id) >= 0x8000)

// ---- The framework's own strings (its string table) ----
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDP_FAILED_TO_LAUNCH_HELP 0xF107
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_UINT 0xF117

// ---- WinHelp commands ----
// The help commands of user32, which the layer does not declare since it
// has no help viewer; the framework's WinHelp takes them.
#ifndef HELP_CONTEXT
#define HELP_CONTEXT 0x0001L
#define HELP_QUIT 0x0002L
#define HELP_INDEX 0x0003L
#define HELP_CONTENTS 0x0003L
#define HELP_HELPONHELP 0x0004L
#define HELP_SETINDEX 0x0005L
#define HELP_CONTEXTPOPUP 0x0008L
#define HELP_FINDER 0x000BL
#define HELP_WM_HELP 0x000CL
#endif

// ---- CWnd::m_nFlags ----
#define WF_TOOLTIPS 0x0001
#define WF_CONTINUEMODAL 0x0004
#define WF_MODALLOOP 0x0008
#define WF_ININITDIALOG 0x0010 // inside its own WM_INITDIALOG

// ---- RunModalLoop flags ----
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// Diagnostics of the application go to the trace channel "app"; they never
// reach the user.
#define TRACE(...) DW_TRACE(app, __VA_ARGS__)
#define TRACE0(text) DW_TRACE(app, "%s", text)
#define TRACE1(format, a) DW_TRACE(app, format, a)
#define TRACE2(format, a, b) DW_TRACE(app, format, a, b)
#define ASSERT(f) assert(f)
#ifdef NDEBUG
#define VERIFY(f) ((void)(f))
#else
#define VERIFY(f) assert(f)
#endif
