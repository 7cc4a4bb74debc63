#!/usr/bin/python3
"""Drives the web page in Chromium with the keyboard while Orca reads it, and checks what Orca
says about the print question: its text each time it opens, the first time too, and none of
the results as it closes by Esc or by キャンセル (the focus goes back to 印刷, which the page's
accessibility tree test holds).

Run with Debian's python3 from orca-reads-page.sh. Usage: orca_reads_page.py SPEECH_LOG
"""

import sys
import time

sys.path.insert(0, __file__.rsplit("/", 2)[0] + "/e2e/lib")

from atspi_tree import TIMEOUT, fail, say  # noqa: E402
from orca_speech import Speech, xdotool  # noqa: E402

# The question's text as Orca says it (its full-width ＩＤ read as ID), and the results'
# captions.
QUESTION = "カードを印刷します。"
CAPTIONS = ["あなたの本名", "あなたのあだ名", "あなたの必殺技", "あなたのコードネーム", "あなたの名言"]


def said_with(speech, key, expected, what):
    """Presses key and waits until Orca has said a line holding expected; all it said then."""
    speech.mark()
    xdotool("key", key)
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if any(expected in line for line in speech.since_mark()):
            said = speech.settle(1.5)
            say(f"{what}: Orca said {' / '.join(said)}")
            return said
        time.sleep(0.1)
    fail(f"Orca did not say {expected!r} for {what}; it said {speech.since_mark()}")


def main():
    if len(sys.argv) != 2:
        fail("usage: orca_reads_page.py SPEECH_LOG")
    speech = Speech(sys.argv[1])
    # The page has loaded once Orca tells the name box that has the focus.
    deadline = time.monotonic() + TIMEOUT * 2
    while not any("あなたの姓" in line for line in speech.lines()):
        if time.monotonic() > deadline:
            fail(f"Orca never told あなたの姓: it said {speech.lines()}")
        time.sleep(0.2)
    time.sleep(1.0)
    said_with(speech, "Return", "これで終わり", "Enter in 姓, which diagnoses")
    said_with(speech, "Tab", "IDカード発行", "Tab to IDカード発行")
    said_with(speech, "Return", "印刷", "Enter on IDカード発行, which issues the card")
    for close, how in [("Escape", "Esc"), ("Tab Return", "キャンセル")]:
        said_with(speech, "Return", QUESTION, f"Enter on 印刷, the question to close by {how}")
        speech.mark()
        xdotool("key", *close.split())
        time.sleep(0.5)
        said = speech.settle(3.0)
        say(f"{how} on the question: Orca said {' / '.join(said)}")
        told = [line for line in said if any(caption in line for caption in CAPTIONS)]
        if told:
            fail(f"closing the question by {how} told the results again: {told}")


if __name__ == "__main__":
    main()
