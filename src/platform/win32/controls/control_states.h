// The state of each window of one control class. Every standard control
// keeps its state here rather than in its window's extra bytes: those are
// open to anyone's SetWindowLongPtr, and a raw pointer kept there dies with
// the window in the middle of a call, while a parent that destroys a
// control from its notification (a button that closes a modeless dialog, a
// tooltip's owner that drops it from TTN_NEEDTEXT) is ordinary. A call into
// a window holds its state for the whole call, so the state outlives such
// a destruction until the outermost call returns; it is marked dead at
// WM_NCDESTROY, and code that sent something checks that before it goes on.
#pragma once

#include "win32/user.h"

#include <memory>
#include <unordered_map>

namespace dw::controls {

// State needs the members hwnd and dead.
template <class State> class ControlStates {
  public:
    // The table of all windows of the class.
    static ControlStates& all() {
        static ControlStates states;
        return states;
    }
    // At WM_NCCREATE.
    std::shared_ptr<State> create(HWND hwnd) {
        auto state = std::make_shared<State>();
        state->hwnd = hwnd;
        m_states[hwnd] = state;
        return state;
    }
    std::shared_ptr<State> find(HWND hwnd) const {
        auto it = m_states.find(hwnd);
        return it == m_states.end() ? nullptr : it->second;
    }
    // At WM_NCDESTROY: calls still running see the state dead.
    void destroy(HWND hwnd) {
        if (auto state = find(hwnd))
            state->dead = true;
        m_states.erase(hwnd);
    }

  private:
    std::unordered_map<HWND, std::shared_ptr<State>> m_states;
};

} // namespace dw::controls
