"""The running program's accessibility tree over AT-SPI, as a screen reader walks it.

Shared by the end-to-end clients; run them with Debian's python3 (python3-pyatspi). Messages
start with the client's own name.
"""

import os
import sys
import time

import pyatspi

TIMEOUT = 30.0
CLIENT = os.path.splitext(os.path.basename(sys.argv[0]))[0]


def say(message):
    print(f"{CLIENT}: {message}", flush=True)


def fail(message):
    say(f"FAIL: {message}")
    sys.exit(1)


def wait_for(what, probe, timeout=TIMEOUT):
    """Calls probe until it gives something other than None; fails after the time-out."""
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
            reason = f" (last error: {last_error})" if last_error else ""
            fail(f"no {what} within {timeout:.0f} seconds{reason}")
        time.sleep(0.2)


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
