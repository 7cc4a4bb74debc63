"""The running program's accessibility tree over AT-SPI, as a screen reader walks and asks it.

Shared by the end-to-end clients; run them with Debian's python3 (python3-pyatspi, python3-gi).
Messages start with the client's own name.
"""

import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

# Generous bounds against a hang, never timings: a loaded machine may take seconds.
TIMEOUT = 30.0
# The program should answer a question on the bus within a second; one that takes longer is
# asked again with the generous bound, and fails the test only when it never answers.
PROMPT = 1.0
CLIENT = os.path.splitext(os.path.basename(sys.argv[0]))[0]


def say(message):
    print(f"{CLIENT}: {message}", flush=True)


def fail(message):
    say(f"FAIL: {message}")
    sys.exit(1)


def wait_for(what, probe, timeout=TIMEOUT, before_failing=None):
    """Calls probe until it gives something other than None; fails after the time-out, once
    before_failing, if given, has had its say."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = probe()
        except Exception as error:  # the tree changes under us while windows open
            found, last_error = None, error
        else:
            last_error = None
        if found is not None:
            return found
        if time.monotonic() > deadline:
            if before_failing:
                before_failing()
            reason = f" (last error: {last_error})" if last_error else ""
            fail(f"no {what} within {timeout:.0f} seconds{reason}")
        time.sleep(0.1)


def children(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield child


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.get_process_id() == pid:
            # Read the tree afresh each time: windows come and go while we poll.
            app.setCacheMask(pyatspi.cache.NONE)
            return app
    return None


def window(app, name):
    for top in children(app):
        if top.name == name and top.getState().contains(pyatspi.STATE_SHOWING):
            return top
    return None


def focused(app):
    for top in children(app):
        for accessible in descendants(top):
            if accessible.getState().contains(pyatspi.STATE_FOCUSED):
                return accessible
    return None


def focused_box(app, name):
    """The box of that name when it has the focus, else None."""
    box = focused(app)
    return box if box is not None and box.name == name else None


class Program:
    """The program on the accessibility bus, asked directly as a screen reader would, with a
    bound on each answer: a question that never returns freezes the program for good."""

    def __init__(self, pid):
        self.pid = pid
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                    "GetAddress", None, GLib.VariantType("(s)"),
                                    Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.app = wait_for(f"application with process {pid} on the accessibility bus",
                            lambda: application(pid))

    def _call(self, accessible, interface, method, arguments, reply, seconds):
        return self.bus.call_sync(accessible.app.bus_name, accessible.path, interface, method,
                                  arguments, GLib.VariantType(reply), Gio.DBusCallFlags.NONE,
                                  int(seconds * 1000), None).unpack()

    def ask(self, accessible, interface, method, arguments, reply, what):
        """Asks the program; it must answer, and should within PROMPT."""
        started = time.monotonic()
        try:
            return self._call(accessible, interface, method, arguments, reply, PROMPT)
        except GLib.Error as error:
            if "Timeout" not in str(error) and "timed out" not in str(error).lower():
                raise
        try:
            answer = self._call(accessible, interface, method, arguments, reply, TIMEOUT)
        except GLib.Error as error:
            fail(f"the program does not answer {what} on the bus: it is frozen ({error})")
        say(f"WARNING: the program took {time.monotonic() - started:.1f} s to answer {what}")
        return answer

    def alive(self, accessible, what):
        self.ask(accessible, "org.freedesktop.DBus.Properties", "Get",
                 GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "ChildCount")), "(v)",
                 f"how many children it has after {what}")

    def caret(self, box, what):
        return self.ask(box, "org.freedesktop.DBus.Properties", "Get",
                        GLib.Variant("(ss)", ("org.a11y.atspi.Text", "CaretOffset")), "(v)",
                        f"the caret after {what}")[0]

    def word_at(self, box, offset, what):
        return self.ask(box, "org.a11y.atspi.Text", "GetTextAtOffset",
                        GLib.Variant("(iu)", (offset, pyatspi.TEXT_BOUNDARY_WORD_START)),
                        "(sii)", f"the word at the caret after {what}")
