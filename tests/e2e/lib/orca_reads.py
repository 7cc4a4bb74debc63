#!/usr/bin/python3
"""Drives the running program with the keyboard while Orca reads it, and checks what Orca says.

After each key this checks that Orca said the expected text (orca_speech.py), and that the
program still answers on the accessibility bus (a screen reader's question that never returns
freezes it for good). What is said: the word, character or line at the caret in both name
boxes, at their start, middle and end; each result once with its caption in a flat review of
the result window; the card's menu item as the menu opens, 印刷 again as it closes, and the
card's lines and portrait in a flat review before and after the menu and the print question.
Run with Debian's python3 (python3-pyatspi, python3-gi). Usage: orca_reads.py PID SPEECH_LOG
"""


from atspi_tree import fail, focused_box, say, wait_for, window
from orca_speech import start_reading, xdotool

# The results' captions as Orca says them, in their order.
CAPTIONS = ["あなたの本名", "あなたのあだ名", "あなたの必殺技", "あなたのコードネーム", "あなたの名言"]
# The card menu's one item; Orca says its ellipsis as three full stops.
MENU_ITEM = "画像として保存..."
# The card's lines above 印刷's, read from the bottom up in flat review: the saying, the special
# move, the nickname, the name, the portrait, the code name.
CARD_LINES = 6
# The portrait, and its description for the gender at start, a man's.
PORTRAIT, PORTRAIT_DESCRIPTION = "肖像", "男性の肖像."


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
    program, speech, keys, surname = start_reading("orca_reads.py")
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

    # The print question, a dialog, closed with Esc gives the focus back to 印刷 the same way.
    keys.press("Return", ["alert IDカード発行.", "OK push button."], "Return on 印刷")
    keys.press("Escape", ["IDカード.", "印刷 push button."], "Escape from the print question")
    review_portrait(keys, "the card after the print question")
    say("the print question gives the focus back to 印刷, and flat review reads the card after it")


if __name__ == "__main__":
    main()
