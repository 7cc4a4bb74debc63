#!/usr/bin/python3
"""Types names through fcitx5 and mozc while Orca runs, and checks what reaches the boxes.

山田 converted and committed with Enter into 姓; さとう in 名, its conversion withdrawn with Esc
and the kana committed with Enter. Neither key may reach the window (Enter would diagnose, Esc
end the program), and the program must keep answering on the accessibility bus.
Run with Debian's python3. Usage: orca_type.py PID SPEECH_LOG
"""

import subprocess
import time

from atspi_tree import fail, focused_box, say, wait_for, window
from orca_speech import start_reading, xdotool


def typed(keys, box, romaji, what):
    """Types romaji key by key; mozc shows it as kana until it is converted or committed."""
    keys.speech.mark()
    for letter in romaji:
        xdotool("key", letter)
        time.sleep(0.05)
    keys.program.alive(box, what)


def text_of(box):
    return box.queryText().getText(0, -1)


def wait_for_text(box, expected, what):
    return wait_for(f"{expected!r} in the box after {what}",
                    lambda: True if text_of(box) == expected else None)


def main():
    program, speech, keys, surname = start_reading("orca_type.py")
    speech.mark()
    speech.settle()

    # The input method on, as its trigger key would turn it on.
    subprocess.run(["fcitx5-remote", "-o"], check=True)
    wait_for("mozc active", lambda: True if subprocess.run(
        ["fcitx5-remote"], capture_output=True, text=True).stdout.strip() == "2" else None)
    xdotool("key", "ctrl+a")
    typed(keys, surname, "yamada", "typing yamada")
    xdotool("key", "space")
    program.alive(surname, "converting やまだ")
    xdotool("key", "Return")
    wait_for_text(surname, "山田", "converting やまだ and committing it with Enter")
    program.alive(surname, "committing 山田")
    if window(program.app, "診断結果") is not None:
        fail("Enter that committed the conversion also diagnosed")
    say("山田 was converted and committed into あなたの姓")

    xdotool("key", "Tab")
    given = wait_for("the focus in あなたの名", lambda: focused_box(program.app, "あなたの名"))
    xdotool("key", "ctrl+a")
    typed(keys, given, "satou", "typing satou")
    xdotool("key", "space")
    program.alive(given, "converting さとう")
    xdotool("key", "Escape")
    program.alive(given, "withdrawing the conversion of さとう")
    xdotool("key", "Return")
    wait_for_text(given, "さとう", "withdrawing the conversion with Esc and committing with Enter")
    program.alive(given, "committing さとう")
    if text_of(surname) != "山田":
        fail(f"あなたの姓 holds {text_of(surname)!r}, not 山田")
    say("さとう was committed into あなたの名 after its conversion was withdrawn")
    subprocess.run(["fcitx5-remote", "-c"], check=True)


if __name__ == "__main__":
    main()
