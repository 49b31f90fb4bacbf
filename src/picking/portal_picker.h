// The desktop portal's colour picker as a pick source, for Wayland
// sessions. Turning Pick on asks the portal once (Screenshot.PickColor on
// the session bus), and the portal shows a picker and a magnifier of its
// own; the colour it answers with comes out of Sample once, and pick mode
// ends. Where the desktop has no such picker (no D-Bus library, no session
// bus, no portal, a portal without PickColor) this pick and every later one
// read the screen instead, as on X11.
//
// The bus is serviced without ever waiting, from Sample, that is at the
// pick timer's ticks: the timer runs for exactly as long as a request may
// be open, and an answer then waits at most one 80 ms tick, which is what
// picking costs anyway. The connection is made when a pick begins and
// closed when it ends.
#pragma once

#include "picking/pick_source.h"
#include "picking/screen_sampler.h"

#include <string>

struct sd_bus;
struct sd_bus_slot;
struct sd_bus_message;

class CPortalPicker final : public CPickSource {
  public:
    CPortalPicker() = default;
    CPortalPicker(const CPortalPicker&) = delete;
    CPortalPicker& operator=(const CPortalPicker&) = delete;
    // A request still open when the program ends is closed.
    ~CPortalPicker() override;

    void Begin(CWnd* pOwner) override;
    void End() override;
    void ExpectMagnifier(BOOL bSoon) override;
    COLORREF Sample(CPoint pt) override;
    BOOL FollowsPointer() override;

  private:
    enum class State {
        Idle,       // no pick, or the answer is given and the pick is ending
        Connecting, // the connection to the bus is being made
        Asking,     // PickColor is sent; the portal's answer is awaited
        Answered,   // the portal gave a colour, which the next Sample hands out
        Refused,    // cancelled, or the portal failed: the next Sample ends the pick
        Screen,     // this pick reads the screen
    };

    void FallBack();
    void Service();
    void Ask();
    void CloseRequest();
    void DropBus();
    void ApplyExpectMagnifier();
    void OnPickColorReply(sd_bus_message* pReply);
    void OnResponse(sd_bus_message* pSignal);
    // The functions that sd-bus calls back, in portal_picker.cpp.
    friend struct PortalCallbacks;

    CScreenSampler m_sampler;
    CWnd* m_pOwner = nullptr;
    State m_state = State::Idle;
    // The desktop has no picker to ask: known once, for the session.
    BOOL m_bNoPicker = FALSE;
    BOOL m_bExpectMagnifier = FALSE;
    BOOL m_bSnapshotsPrepared = FALSE;
    sd_bus* m_pBus = nullptr;
    sd_bus_slot* m_pResponseSlot = nullptr;
    sd_bus_slot* m_pCallSlot = nullptr;
    unsigned m_nRequests = 0;
    // The request's object, and the unique bus name of the portal that took
    // the request (empty until its reply): only a Response from that name
    // on that object is the answer.
    std::string m_strRequest;
    std::string m_strPortal;
    COLORREF m_crPicked = CLR_INVALID;
};
