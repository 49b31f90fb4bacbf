// A parent window with one edit control in it, the dialog font, and a log
// of the notifications the parent receives (MsgLog records the messages).
#pragma once

#include "harness.h"
#include "msg_sequence.h"

#include "win32/controls.h"
#include "win32/internal/standard_classes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace dw::test {

constexpr int kEditId = 1022;

inline HFONT dialog_font() {
    static HFONT font = [] {
        LOGFONTA lf{};
        lf.lfHeight = -11; // 8 points at 96 dpi
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        return CreateFontIndirectA(&lf);
    }();
    return font;
}

inline std::string text_of(HWND hwnd) {
    char buf[256] = {};
    GetWindowTextA(hwnd, buf, sizeof buf);
    return buf;
}

inline std::pair<DWORD, DWORD> selection_of(HWND edit) {
    DWORD s = 0, e = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return {s, e};
}

class EditTest : public ::testing::Test {
  protected:
    void SetUp() override { controls::register_edit(); }

    // A visible top-level parent at (100, 100) and an edit of these styles in it.
    HWND make(DWORD style, const char* text = "", RECT rect = {10, 10, 110, 30},
              DWORD ex_style = WS_EX_CLIENTEDGE) {
        parent = create_test_window("parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                    {100, 100, 400, 300}, nullptr,
                                    [this](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                                        if (msg == WM_COMMAND && on_command)
                                            on_command(HIWORD(wp));
                                        return DefWindowProcA(hwnd, msg, wp, lp);
                                    });
        edit = CreateWindowExA(ex_style, "Edit", text, WS_CHILD | WS_VISIBLE | style, rect.left,
                               rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr,
                               nullptr);
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(dialog_font()), FALSE);
        h.pump();
        return edit;
    }

    // Records the parent's WM_COMMAND and the edit's text messages from now on.
    void record() {
        log.watch(parent, "parent");
        log.watch(edit, "edit");
        log.only({WM_COMMAND, WM_SETTEXT, WM_CHAR, WM_KEYDOWN, WM_PASTE, WM_CUT, WM_COPY,
                  EM_REPLACESEL});
    }

    Harness h;
    MsgLog log;
    HWND parent = nullptr;
    HWND edit = nullptr;
    std::function<void(WORD code)> on_command;
};

} // namespace dw::test
