// The state of each window of one control class. A call into a window holds
// its state for the whole call, so that a parent that destroys the control
// from a notification leaves the state alive until the outermost call
// returns; the state is marked dead at WM_NCDESTROY.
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
