// The thread's message queue: the messages posted to its windows and the
// input translated from display events, waiting for GetMessage, with the
// quit request and what the loop retrieved last. It is storage only, at the
// bottom of user/: the message loop draws from it and input fills it, and
// nothing here reaches either of them.
#pragma once

#include "window.h"

#include <deque>

namespace dw::user {

struct Queue {
    std::deque<MSG> posted;
    std::deque<MSG> input; // translated from display events, in arrival order
    bool quit = false;
    int quit_code = 0;
    MSG last{};             // the message last retrieved (GetMessagePos, GetMessageTime)
    unsigned last_char = 0; // the character of the last key-down event retrieved
    unsigned last_char_vk = 0;
    // The Latin letter that stands for it in mnemonics when the code page
    // lacks its character (a non-Latin layout's letter), else 0.
    unsigned last_mnemonic = 0;
};

Queue& queue();

// The queue's clock: the display's, in the 32 bits a MSG keeps.
DWORD now_ms();
// Appends a posted message stamped with the time and the pointer position,
// and wakes a wait for work (PostMessageA without the handle check).
void post(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Asks for WM_QUIT, which GetMessage returns once nothing else is posted
// or queued as input.
void post_quit(int exit_code);

} // namespace dw::user
