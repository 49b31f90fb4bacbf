// The portal's side of picking as plain functions: which picker a session
// gets, where a request's answer comes from, which errors mean there is no
// picker, and the colour of an answer.
#include "picking/picker_choice.h"
#include "picking/portal_protocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using dw::app::Picker;

TEST(PickerChoice, WaylandSessionsAskThePortalUnlessDyewellPickerSaysOtherwise) {
    struct Case {
        const char *picker, *wayland_display, *session_type;
        Picker chosen;
    } const cases[] = {
        {nullptr, nullptr, nullptr, Picker::Screen},
        {nullptr, nullptr, "x11", Picker::Screen},
        {nullptr, "wayland-0", nullptr, Picker::Portal},
        {nullptr, nullptr, "wayland", Picker::Portal},
        // Set but empty is unset; the session type is a word, not a prefix.
        {nullptr, "", "tty", Picker::Screen},
        {nullptr, nullptr, "wayland2", Picker::Screen},
        {"x11", "wayland-0", "wayland", Picker::Screen},
        {"portal", nullptr, "x11", Picker::Portal},
        // Anything else leaves the choice to the session.
        {"X11", nullptr, "wayland", Picker::Portal},
        {"", "wayland-0", nullptr, Picker::Portal},
        {"wayland", nullptr, nullptr, Picker::Screen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dw::app::choose_picker(c.picker, c.wayland_display, c.session_type), c.chosen)
            << (c.picker ? c.picker : "-") << " " << (c.wayland_display ? c.wayland_display : "-")
            << " " << (c.session_type ? c.session_type : "-");
}

TEST(PortalProtocol, TheRequestPathIsBuiltFromTheCallersNameAndTheToken) {
    EXPECT_EQ(dw::app::portal_request_path(":1.42", "dyewell1"),
              "/org/freedesktop/portal/desktop/request/1_42/dyewell1");
    EXPECT_EQ(dw::app::portal_request_path(":12.3.7", "t"),
              "/org/freedesktop/portal/desktop/request/12_3_7/t");
}

TEST(PortalProtocol, OnlyAMissingPortalOrPickerMeansThereIsNoPicker) {
    struct Case {
        const char* error;
        bool no_picker;
    } const cases[] = {
        {"org.freedesktop.DBus.Error.ServiceUnknown", true},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", true},
        {"org.freedesktop.DBus.Error.UnknownMethod", true},
        {"org.freedesktop.DBus.Error.UnknownInterface", true},
        {"org.freedesktop.DBus.Error.UnknownObject", true},
        {"org.freedesktop.DBus.Error.Spawn.ChildExited", true},
        // A picker that is there and failed, this once.
        {"org.freedesktop.DBus.Error.NoReply", false},
        {"org.freedesktop.DBus.Error.AccessDenied", false},
        {"org.freedesktop.portal.Error.NotAllowed", false},
        {"org.freedesktop.DBus.Error.UnknownMethodX", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dw::app::portal_error_means_no_picker(c.error), c.no_picker) << c.error;
}

TEST(PortalProtocol, ChannelsAreRoundedToTheNearestValueAndClamped) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double r, g, b;
        COLORREF color;
    } const cases[] = {
        {0.2353, 0.4784, 0.7059, RGB(60, 122, 180)},
        {0.0, 1.0, 0.5, RGB(0, 255, 128)},
        // 254.49 and 254.51: the nearest value, not the one below.
        {0.998, 0.99804, 0.002, RGB(254, 255, 1)},
        {-0.25, 1.75, -0.0, RGB(0, 255, 0)},
        {kNaN, kInf, -kInf, RGB(0, 255, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dw::app::portal_color(c.r, c.g, c.b), c.color) << c.r << " " << c.g << " " << c.b;
}
