#!/usr/bin/env python3
"""A stand-in for the desktop portal's colour picker, on the session bus of
DBUS_SESSION_BUS_ADDRESS: it owns org.freedesktop.portal.Desktop and
answers Screenshot.PickColor as a portal does, returning the request's
handle first and answering on it later, as the control file says.

The control file is read at every PickColor; its one line is
    answer R G B [MS]   the colour (three numbers 0..1) after MS ms
    cancel [MS]         response 1 (the user cancelled)
    fail [MS]           response 2 (the picker failed)
    never               no answer at all, until the request is closed
and may begin with "impostor": a second connection of its own then sends
a Response with another colour on the request's object first, to the
caller and to everyone, which the caller must not take.

With --no-pick it owns the name and offers no Screenshot interface at all,
as a portal of a desktop without screenshots does.

What happens goes to the log, one line each:
    PickColor parent=<parent window> token=<handle_token> handle=<object>
    impostor <object>
    Response <object> <code>
    Close <object>
"""

import argparse
import os
import sys

import dbus
import dbus.lowlevel
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
REQUEST = "org.freedesktop.portal.Request"
IMPOSTOR_COLOUR = (1.0, 0.0, 0.0)


def log(line):
    with open(ARGS.log, "a", encoding="utf-8") as f:
        f.write(line + "\n")


def response_message(path, destination, code, colour):
    msg = dbus.lowlevel.SignalMessage(path, REQUEST, "Response")
    if destination:
        msg.set_destination(destination)
    results = dbus.Dictionary({}, signature="sv")
    if colour is not None:
        results["color"] = dbus.Struct(colour, signature="ddd")
    msg.append(dbus.UInt32(code), results, signature="ua{sv}")
    return msg


class Request(dbus.service.Object):
    def __init__(self, bus, path, caller):
        super().__init__(bus, path)
        self.bus, self.path, self.caller, self.open = bus, path, caller, True

    @dbus.service.method(REQUEST, in_signature="", out_signature="")
    def Close(self):
        log("Close " + self.path)
        self.finish()

    def respond(self, code, colour=None):
        if self.open:
            # As the portal does: to the caller alone.
            self.bus.send_message(response_message(self.path, self.caller, code, colour))
            log("Response %s %d" % (self.path, code))
            self.finish()
        return False

    def finish(self):
        if self.open:
            self.open = False
            self.remove_from_connection()


class Screenshot(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.bus = bus

    @dbus.service.method("org.freedesktop.portal.Screenshot", in_signature="sa{sv}",
                         out_signature="o", sender_keyword="caller")
    def PickColor(self, parent, options, caller):
        token = str(options.get("handle_token", "t"))
        path = "/org/freedesktop/portal/desktop/request/%s/%s" % (
            caller[1:].replace(".", "_"), token)
        log("PickColor parent=%s token=%s handle=%s" % (parent, token, path))
        request = Request(self.bus, path, caller)
        with open(ARGS.control, encoding="utf-8") as f:
            words = f.read().split()
        if words and words[0] == "impostor":
            words = words[1:]
            GLib.timeout_add(50, self.impostor, path, caller)
        kind, args = (words[0], words[1:]) if words else ("never", [])
        if kind == "answer":
            colour = tuple(float(v) for v in args[:3])
            delay = int(args[3]) if len(args) > 3 else 0
            GLib.timeout_add(delay, request.respond, 0, colour)
        elif kind in ("cancel", "fail"):
            delay = int(args[0]) if args else 0
            GLib.timeout_add(delay, request.respond, 1 if kind == "cancel" else 2)
        # The handle goes back now; every answer comes later, from the loop.
        return dbus.ObjectPath(path)

    def impostor(self, path, caller):
        other = dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])
        for destination in (caller, None):
            other.send_message(response_message(path, destination, 0, IMPOSTOR_COLOUR))
        other.flush()
        other.close()
        log("impostor " + path)
        return False


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    keep = [] if ARGS.no_pick else [Screenshot(bus)]
    name = dbus.service.BusName(PORTAL, bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del keep, name


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--control", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--no-pick", action="store_true")
    ARGS = parser.parse_args()
    sys.exit(main())
