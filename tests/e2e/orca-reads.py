#!/usr/bin/python3
"""Drives the running program with the keyboard while Orca reads it, and checks what Orca says.

Orca speaks through a speech-dispatcher module that writes each utterance as a line of the
speech log. After each key this checks that Orca said the expected text, and that the program
still answers on the accessibility bus (a screen reader's question that never returns freezes
it for good). What is said: the word, character or line at the caret in both name boxes, at their start,
middle and end; each result once with its caption in a flat review of the result window; the
card's menu item as the menu opens, 印刷 again as it closes, and the card's lines and portrait in
a flat review before and after the menu. Run with Debian's python3 (python3-pyatspi, python3-gi).
Usage: orca-reads.py PID SPEECH_LOG
"""

import subprocess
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
# The results' captions as Orca says them, in their order.
CAPTIONS = ["あなたの本名", "あなたのあだ名", "あなたの必殺技", "あなたのコードネーム", "あなたの名言"]
# The card menu's one item; Orca says its ellipsis as three full stops.
MENU_ITEM = "画像として保存..."
# The card's lines above 印刷's, read from the bottom up in flat review: the saying, the special
# move, the nickname, the name, the portrait, the code name.
CARD_LINES = 6
# The portrait, and its description for the gender at start, a man's.
PORTRAIT, PORTRAIT_DESCRIPTION = "肖像", "男性の肖像."


def say(message):
    print(f"orca-reads: {message}", flush=True)


def fail(message):
    say(f"FAIL: {message}")
    sys.exit(1)


def wait_for(what, probe, timeout=TIMEOUT, before_failing=None):
    """Calls probe until it gives something other than None; fails after the time-out, once
    before_failing, if given, has had its say."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            found = probe()
        except Exception as error:  # the tree changes under us while windows open
            found, last_error = None, error
        if found is not None:
            return found
        if time.monotonic() > deadline:
            if before_failing:
                before_failing()
            reason = f" (last error: {last_error})" if last_error else ""
            fail(f"no {what} within {timeout:.0f} seconds{reason}")
        time.sleep(0.1)


class Speech:
    """The lines of the speech log, read on from where the last look ended."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def lines(self):
        with open(self.path, encoding="utf-8", errors="replace") as log:
            return [line.rstrip("\n").strip() for line in log]

    def mark(self):
        self.seen = len(self.lines())

    def since_mark(self):
        return self.lines()[self.seen:]

    def settle(self, quiet=2.0):
        """Waits until Orca has said nothing more for a while; returns what it said."""
        said, quiet_since = self.since_mark(), time.monotonic()
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline and time.monotonic() - quiet_since < quiet:
            now = self.since_mark()
            if now != said:
                said, quiet_since = now, time.monotonic()
            time.sleep(0.1)
        return said

    def wait_for(self, expected, what, before_failing=None):
        """Waits until Orca has said the expected lines, in order, since the mark (a single
        line may stand for a list of one); returns all it said."""
        lines = [expected] if isinstance(expected, str) else list(expected)

        def said_in_order():
            said = self.since_mark()
            rest = iter(said)
            return said if all(line in rest for line in lines) else None

        return wait_for(f"{' / '.join(lines)!r} said for {what}", said_in_order,
                        before_failing=before_failing)


class Program:
    """The program on the accessibility bus, asked directly as a screen reader would."""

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
                            self._find_app)

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == self.pid:
                app.setCacheMask(pyatspi.cache.NONE)
                return app
        return None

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


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield child
            yield from descendants(child)


def window(app, name):
    for index in range(app.childCount):
        top = app.getChildAtIndex(index)
        if top is not None and top.name == name and top.getState().contains(
                pyatspi.STATE_SHOWING):
            return top
    return None


def focused(app):
    for top in (app.getChildAtIndex(i) for i in range(app.childCount)):
        if top is None:
            continue
        for accessible in descendants(top):
            if accessible.getState().contains(pyatspi.STATE_FOCUSED):
                return accessible
    return None


def focused_box(app, name):
    """The box of that name when it has the focus, else None."""
    box = focused(app)
    return box if box is not None and box.name == name else None


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


class Keyboard:
    """Keys as a user presses them, each followed by what Orca says about it."""

    def __init__(self, program, speech):
        self.program = program
        self.speech = speech

    def press(self, key, expected, what=None, modifiers=()):
        """Presses key with the modifiers held until Orca has said the expected line.

        Orca takes the modifiers of the last key event for the kind of move, so a modifier
        let go before it has read the caret's move would make a word move a character move.
        """
        what = what or "+".join([*modifiers, key])
        self.speech.mark()
        for modifier in modifiers:
            xdotool("keydown", modifier)
        xdotool("key", key)
        try:
            # Orca waits for a program that does not answer: say which of the two is stuck.
            said = self.speech.wait_for(
                expected, what, lambda: self.program.alive(self.program.app, what))
            said = self.speech.settle(0.5)
        finally:
            for modifier in reversed(modifiers):
                xdotool("keyup", modifier)
        say(f"{what}: Orca said {' / '.join(said)}")
        return said

    def listen(self, key, what):
        """Presses key and returns all Orca says about it, until it has been quiet a while."""
        self.speech.mark()
        xdotool("key", key)
        wait_for(f"anything said for {what}", lambda: self.speech.since_mark() or None)
        said = self.speech.settle(1.0)
        say(f"{what}: Orca said {' / '.join(said)}")
        self.program.alive(self.program.app, what)
        return said

    def move(self, box, key, expected, modifiers=(), caret=None, word=None):
        """A caret move in a name box: the program answers, Orca says the expected text."""
        what = "+".join([*modifiers, key])
        self.press(key, expected, what, modifiers)
        offset = self.program.caret(box, what)
        if caret is not None and offset != caret:
            fail(f"after {what} the caret is at {offset}, not {caret}")
        text, start, end = self.program.word_at(box, offset, what)
        if word is not None and text != word:
            fail(f"after {what} the word at the caret is {text!r} ({start}, {end}), not {word!r}")


def review_portrait(keys, what):
    """Flat review from the focus up to the portrait, which it reads with its description."""
    line = keys.listen("KP_Up", f"the current line in flat review of {what}")
    if not any("印刷" in said for said in line):
        fail(f"flat review of {what} does not start on the line of 印刷: Orca said {line}")
    for _ in range(CARD_LINES):
        line = keys.listen("KP_Home", f"the line above in flat review of {what}")
        if line == [PORTRAIT]:
            break
    else:
        fail(f"flat review of {what} does not reach the portrait, which it reads as {PORTRAIT!r}")
    # Orca's own key with 5 on the keypad reads the object under review whole.
    keys.press("KP_Begin", [f"{PORTRAIT} image.", PORTRAIT_DESCRIPTION], f"the portrait in {what}",
               modifiers=("Insert",))
    keys.press("KP_Subtract", "Leaving flat review.")


def main():
    if len(sys.argv) != 3:
        fail("usage: orca-reads.py PID SPEECH_LOG")
    pid, speech = int(sys.argv[1]), Speech(sys.argv[2])
    program = Program(pid)
    keys = Keyboard(program, speech)

    wait_for("input window ココロミトオス", lambda: window(program.app, "ココロミトオス"))
    surname = wait_for("the focus in あなたの姓", lambda: focused_box(program.app, "あなたの姓"))
    say("the focus is in あなたの姓, which holds " + surname.queryText().getText(0, -1))
    # Orca reads the window and the box first; keys pressed meanwhile would race with it.
    speech.mark()
    speech.settle()

    # 姓 holds 奈々篠 with the caret at its end: word moves to the start and back to the end,
    # which froze the program, then characters and the line's ends.
    keys.move(surname, "Left", "奈々篠", modifiers=("ctrl",), caret=0, word="奈々篠")
    keys.move(surname, "Right", "奈々篠", modifiers=("ctrl",), caret=3, word="奈々篠")
    keys.move(surname, "Left", "篠", caret=2)
    keys.move(surname, "Left", "々", caret=1)
    keys.move(surname, "Home", "奈", caret=0)
    keys.move(surname, "Right", "々", caret=1)
    keys.move(surname, "End", "blank", caret=3)
    keys.move(surname, "Home", ["奈々篠", "selected"], modifiers=("shift",), caret=0)

    # 名: a two-word Latin name typed in, then the same moves at its start, middle and end.
    keys.press("Tab", "あなたの名 text.")
    given = wait_for("the focus in あなたの名", lambda: focused_box(program.app, "あなたの名"))
    speech.mark()
    xdotool("type", "--delay", "50", "Yamada Taro")
    speech.wait_for("o", "typing Yamada Taro")
    if given.queryText().getText(0, -1) != "Yamada Taro":
        fail(f"the box holds {given.queryText().getText(0, -1)!r} after typing Yamada Taro")
    keys.move(given, "Home", "Y", caret=0)
    # Orca says the word that the caret passed over forward, and the one it lands on backward.
    keys.move(given, "Right", "Yamada", modifiers=("ctrl",), caret=7, word="Taro")
    keys.move(given, "Right", "Taro", modifiers=("ctrl",), caret=11, word="Taro")
    keys.move(given, "Left", "Taro", modifiers=("ctrl",), caret=7, word="Taro")
    keys.move(given, "Left", "Yamada", modifiers=("ctrl",), caret=0, word="Yamada ")
    keys.move(given, "Right", "a", caret=1)
    keys.move(given, "End", "blank", caret=11)
    keys.move(given, "Left", "o", caret=10)
    say("word, character and line moves in both boxes were read, and the program answered")

    # The result window, read line by line in flat review from the bottom up: each result once,
    # with its caption (Orca says the captions' full-width forms in their common ones).
    keys.press("Return", ["診断結果.", "これで終わり push button."])
    results = wait_for("result window 診断結果", lambda: window(program.app, "診断結果"))
    review = [keys.listen("KP_Up", "the current line in flat review")]
    while "★診断結果★" not in review[-1] and len(review) < 10:
        review.append(keys.listen("KP_Home", "the line above in flat review"))
    lines = [line for said in review for line in said]
    for caption in CAPTIONS:
        reading = [line for line in lines if caption in line]
        if len(reading) != 1 or reading[0].count(caption) != 1 or not reading[0].startswith(
                caption + ": ") or not reading[0][len(caption) + 2:].strip():
            fail(f"flat review does not read the result {caption} once with its caption: "
                 f"{lines}")
    full_name = [line for line in lines if line.startswith(CAPTIONS[0])][0]
    if full_name != f"{CAPTIONS[0]}: 奈々篠 Yamada Taro":
        fail(f"flat review reads the full name as {full_name!r}")
    program.alive(results, "the flat review")
    keys.press("KP_Subtract", "Leaving flat review.")
    say("flat review read each result once, with its caption")

    # The card's menu, opened from the keyboard, announces its first item; closed, it gives the
    # focus back to 印刷, which Orca is told of, and flat review reads the card as before.
    keys.press("Tab", "IDカード発行 push button.")
    keys.press("Return", ["IDカード.", "印刷 push button."])
    card = wait_for("ID card IDカード", lambda: window(program.app, "IDカード"))
    review_portrait(keys, "the card")
    for key, modifiers in (("Menu", ()), ("F10", ("shift",))):
        what = "+".join([*modifiers, key])
        keys.press(key, MENU_ITEM, modifiers=modifiers)
        program.alive(card, "the menu")
        keys.press("Escape", "印刷 push button.", f"Escape from the menu that {what} opened")
        review_portrait(keys, f"the card after the menu that {what} opened")
    say("the card's menu announces its item as it opens, and 印刷 as it closes; flat review "
        "reads the card after it")

if __name__ == "__main__":
    main()
