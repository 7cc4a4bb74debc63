"""What Orca says, read from its speech log, and keys pressed as a user presses them.

Orca speaks through a speech-dispatcher module that writes each utterance as a line of the
speech log. Shared by the clients that drive the program while Orca reads it; run them with
Debian's python3.
"""

import subprocess
import sys
import time

from atspi_tree import TIMEOUT, Program, fail, focused_box, say, wait_for, window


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


def start_reading(client):
    """The program of the PID and the speech log on the command line, once its input window is
    up with the focus in あなたの姓: the program, the speech, the keyboard and that box."""
    if len(sys.argv) != 3:
        fail(f"usage: {client} PID SPEECH_LOG")
    program = Program(int(sys.argv[1]))
    speech = Speech(sys.argv[2])
    keys = Keyboard(program, speech)
    wait_for("input window ココロミトオス", lambda: window(program.app, "ココロミトオス"))
    surname = wait_for("the focus in あなたの姓", lambda: focused_box(program.app, "あなたの姓"))
    return program, speech, keys, surname
