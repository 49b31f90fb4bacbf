#include "picking/portal_picker.h"

#include "picking/pick_mode.h"
#include "picking/portal_protocol.h"
#include "picking/sd_bus_library.h"
#include "win32/trace.h"

#include <cstring>
#include <string>

using dw::app::kPortalName;
using dw::app::kPortalPath;
using dw::app::kRequestInterface;
using dw::app::kScreenshotInterface;
using dw::app::SdBus;

namespace {

// At most this many messages are taken from the bus at one tick, so that a
// peer that floods the connection cannot hold the window.
constexpr int kMaxMessagesPerTick = 64;

const SdBus& Bus() {
    // Begin has found the library before anything else here runs.
    return *dw::app::load_sd_bus();
}

const char* OrNone(const char* text) {
    return text ? text : "(none)";
}

// The colour in the results of a Response (a{sv}, "color" a (ddd)), or
// CLR_INVALID when there is none.
COLORREF ReadColor(sd_bus_message* pSignal) {
    const SdBus& bus = Bus();
    if (bus.sd_bus_message_enter_container(pSignal, 'a', "{sv}") <= 0)
        return CLR_INVALID;
    COLORREF color = CLR_INVALID;
    while (bus.sd_bus_message_enter_container(pSignal, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (bus.sd_bus_message_read(pSignal, "s", &key) < 0)
            return CLR_INVALID;
        if (key && std::strcmp(key, "color") == 0 &&
            bus.sd_bus_message_enter_container(pSignal, 'v', "(ddd)") > 0) {
            double red = 0, green = 0, blue = 0;
            if (bus.sd_bus_message_read(pSignal, "(ddd)", &red, &green, &blue) < 0 ||
                bus.sd_bus_message_exit_container(pSignal) < 0)
                return CLR_INVALID;
            color = dw::app::portal_color(red, green, blue);
        } else if (bus.sd_bus_message_skip(pSignal, "v") < 0) {
            return CLR_INVALID;
        }
        if (bus.sd_bus_message_exit_container(pSignal) < 0)
            return CLR_INVALID;
    }
    return color;
}

} // namespace

struct PortalCallbacks {
    static int reply(sd_bus_message* pReply, void* pThis, sd_bus_error*) {
        static_cast<CPortalPicker*>(pThis)->OnPickColorReply(pReply);
        return 0;
    }
    static int response(sd_bus_message* pSignal, void* pThis, sd_bus_error*) {
        static_cast<CPortalPicker*>(pThis)->OnResponse(pSignal);
        return 0;
    }
};

CPortalPicker::~CPortalPicker() {
    if (m_state == State::Asking)
        CloseRequest();
    DropBus();
}

void CPortalPicker::Begin(CWnd* pOwner) {
    End();
    m_pOwner = pOwner;
    m_crPicked = CLR_INVALID;
    m_strRequest.clear();
    m_strPortal.clear();
    if (m_bNoPicker || !dw::app::load_sd_bus()) {
        FallBack();
        return;
    }
    const int r = Bus().sd_bus_open_user(&m_pBus);
    if (r < 0) {
        DW_TRACE(app, "portal: no session bus (%s)\n", std::strerror(-r));
        m_pBus = nullptr;
        FallBack();
        return;
    }
    m_state = State::Connecting;
    Service();
}

void CPortalPicker::End() {
    if (m_state == State::Asking)
        CloseRequest();
    DropBus();
    if (m_state == State::Screen)
        m_sampler.End();
    m_state = State::Idle;
    m_pOwner = nullptr;
    ApplyExpectMagnifier();
}

void CPortalPicker::ExpectMagnifier(BOOL bSoon) {
    m_bExpectMagnifier = bSoon;
    ApplyExpectMagnifier();
}

COLORREF CPortalPicker::Sample(CPoint pt) {
    if (m_state == State::Screen)
        return m_sampler.Sample(pt);
    if (m_state == State::Connecting || m_state == State::Asking)
        Service();
    switch (m_state) {
    case State::Answered:
        m_state = State::Idle;
        m_pOwner->PostMessage(WM_APP_PICKDONE, 0, 0);
        return m_crPicked;
    case State::Refused:
        m_state = State::Idle;
        m_pOwner->PostMessage(WM_APP_PICKDONE, 0, 0);
        return CLR_INVALID;
    case State::Screen:
        // The desktop was found pickerless at this tick, which did not keep
        // off the main window as the next ones will: they read the screen.
        m_pOwner->PostMessage(WM_APP_PICKSCREEN, 0, 0);
        return CLR_INVALID;
    default:
        return CLR_INVALID;
    }
}

BOOL CPortalPicker::FollowsPointer() {
    return m_state == State::Screen;
}

// What made the desktop pickerless (no library, no bus, no portal, no
// PickColor) stays so for the session. The bus is left to Service, which
// drops it once sd_bus_process has returned, never inside the callbacks
// that it runs.
void CPortalPicker::FallBack() {
    m_bNoPicker = TRUE;
    m_state = State::Screen;
    m_sampler.Begin(m_pOwner);
    ApplyExpectMagnifier();
}

// Takes what the bus has for us, without waiting for more.
void CPortalPicker::Service() {
    const SdBus& bus = Bus();
    for (int i = 0; i < kMaxMessagesPerTick && m_pBus; ++i) {
        const int r = bus.sd_bus_process(m_pBus, nullptr);
        if (r < 0) {
            DW_TRACE(app, "portal: the bus went (%s)\n", std::strerror(-r));
            // A bus that goes before it has let us in is no bus; one that
            // goes while the portal holds the request fails the request.
            if (m_state == State::Connecting)
                FallBack();
            else if (m_state == State::Asking)
                m_state = State::Refused;
            break;
        }
        bool bAsked = false;
        if (m_state == State::Connecting && bus.sd_bus_is_ready(m_pBus) > 0) {
            Ask();
            bAsked = true;
        }
        if (r == 0 && !bAsked)
            break;
    }
    if (m_state != State::Connecting && m_state != State::Asking)
        DropBus();
}

// Listens for the answer before asking: the portal may answer before a
// subscription made after its reply would reach the bus.
void CPortalPicker::Ask() {
    const SdBus& bus = Bus();
    const char* pUnique = nullptr;
    if (bus.sd_bus_get_unique_name(m_pBus, &pUnique) < 0 || !pUnique) {
        m_state = State::Refused;
        return;
    }
    const std::string token = "dyewell" + std::to_string(++m_nRequests);
    m_strRequest = dw::app::portal_request_path(pUnique, token);
    int r = bus.sd_bus_match_signal_async(m_pBus, &m_pResponseSlot, kPortalName,
                                          m_strRequest.c_str(), kRequestInterface, "Response",
                                          PortalCallbacks::response, nullptr, this);
    // The portal's picker stands over the main window.
    char parent[64] = "";
    if (m_pOwner)
        ::GetNativeWindowId(m_pOwner->GetSafeHwnd(), parent, sizeof parent);
    if (r >= 0)
        r = bus.sd_bus_call_method_async(
            m_pBus, &m_pCallSlot, kPortalName, kPortalPath, kScreenshotInterface, "PickColor",
            PortalCallbacks::reply, this, "sa{sv}", parent, 1, "handle_token", "s", token.c_str());
    if (r < 0)
        DW_TRACE(app, "portal: cannot ask (%s)\n", std::strerror(-r));
    m_state = r < 0 ? State::Refused : State::Asking;
}

// Asks the portal to take its picker down; no reply is wanted.
void CPortalPicker::CloseRequest() {
    const SdBus& bus = Bus();
    const char* pTo = m_strPortal.empty() ? kPortalName : m_strPortal.c_str();
    if (bus.sd_bus_call_method_async(m_pBus, nullptr, pTo, m_strRequest.c_str(), kRequestInterface,
                                     "Close", nullptr, nullptr, "") >= 0)
        bus.sd_bus_flush(m_pBus);
}

void CPortalPicker::DropBus() {
    if (!m_pBus)
        return;
    const SdBus& bus = Bus();
    m_pCallSlot = bus.sd_bus_slot_unref(m_pCallSlot);
    m_pResponseSlot = bus.sd_bus_slot_unref(m_pResponseSlot);
    m_pBus = bus.sd_bus_close_unref(m_pBus);
}

// The magnifier's snapshot is prepared only where this source reads the
// screen: in a pick that fell back, or while idle on a desktop without a
// picker, where the next pick will.
void CPortalPicker::ApplyExpectMagnifier() {
    const BOOL bReads = m_state == State::Screen || (m_state == State::Idle && m_bNoPicker);
    const BOOL bPrepare = m_bExpectMagnifier && bReads;
    if (bPrepare != m_bSnapshotsPrepared) {
        m_sampler.ExpectMagnifier(bPrepare);
        m_bSnapshotsPrepared = bPrepare;
    }
}

void CPortalPicker::OnPickColorReply(sd_bus_message* pReply) {
    const SdBus& bus = Bus();
    if (m_state != State::Asking)
        return;
    if (bus.sd_bus_message_is_method_error(pReply, nullptr) > 0) {
        const sd_bus_error* pError = bus.sd_bus_message_get_error(pReply);
        const char* pName = pError && pError->name ? pError->name : "";
        DW_TRACE(app, "portal: PickColor: %s\n", pName);
        if (dw::app::portal_error_means_no_picker(pName))
            FallBack();
        else
            m_state = State::Refused;
        return;
    }
    const char* pHandle = nullptr;
    const char* pSender = bus.sd_bus_message_get_sender(pReply);
    if (bus.sd_bus_message_read(pReply, "o", &pHandle) < 0 || !pHandle || !pSender) {
        m_state = State::Refused;
        return;
    }
    if (m_strRequest != pHandle) {
        // A portal older than handle tokens names the request itself.
        m_strRequest = pHandle;
        m_pResponseSlot = bus.sd_bus_slot_unref(m_pResponseSlot);
        if (bus.sd_bus_match_signal_async(m_pBus, &m_pResponseSlot, kPortalName, pHandle,
                                          kRequestInterface, "Response", PortalCallbacks::response,
                                          nullptr, this) < 0) {
            m_state = State::Refused;
            return;
        }
    }
    m_strPortal = pSender;
}

// Only the portal that took the request answers it, on the request's own
// object: anyone on the bus may send us a signal of that name, and a
// portal returns the request's handle before it can answer on it.
void CPortalPicker::OnResponse(sd_bus_message* pSignal) {
    const SdBus& bus = Bus();
    const char* pSender = bus.sd_bus_message_get_sender(pSignal);
    const char* pPath = bus.sd_bus_message_get_path(pSignal);
    if (m_state != State::Asking || m_strPortal.empty() || !pSender || !pPath ||
        m_strPortal != pSender || m_strRequest != pPath) {
        DW_TRACE(app, "portal: ignored a Response from %s on %s\n", OrNone(pSender), OrNone(pPath));
        return;
    }
    uint32_t code = 0;
    if (bus.sd_bus_message_read(pSignal, "u", &code) < 0)
        code = 2;
    // 0: a colour was chosen, 1: the user cancelled, 2: the picker failed.
    m_crPicked = code == 0 ? ReadColor(pSignal) : CLR_INVALID;
    m_state = m_crPicked == CLR_INVALID ? State::Refused : State::Answered;
    DW_TRACE(app, "portal: answer %u\n", code);
}
