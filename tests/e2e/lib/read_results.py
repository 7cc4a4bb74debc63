#!/usr/bin/python3
"""Drives the running program through AT-SPI as a screen reader would, and reads its results.

Types the names into the boxes, picks a gender, a leaning and a temperament, presses 診断
through the buttons' actions, then finds the result window's five labels in the accessibility
tree, each by the caption that labels it, and checks what they are read as. Labels offer no
text interface, so what they show is
read back through the ID card, whose lines the program copies from the labels' texts.
Ends the program with the result window's End. Run with Debian's python3 (python3-pyatspi).
Usage: read_results.py PID SURNAME GIVEN_NAME
"""

import sys

import pyatspi

from atspi_tree import application, descendants, fail, say, wait_for, window

GENDER = "性別 おんな"
LEANING = "何系？ どちらかといえばジャニーズ系"
TEMPERAMENT = "性格 悲観的"
# The word part of the code name for that leaning and temperament: prefix, surname, suffix.
CODE_NAME_PREFIX, CODE_NAME_SUFFIX = "キパツン", "シクル"
CAPTIONS = ["あなたの本名", "あなたのあだ名", "あなたの必殺技", "あなたのｺｰﾄﾞﾈｰﾑ", "あなたの名言"]
# The card line that repeats each result, in the same order.
CARD_CAPTIONS = ["Name", "Nickname", "Skill", "CodeName", "Wise saying"]


def control(parent, role, name):
    for accessible in descendants(parent):
        if accessible.getRole() == role and accessible.name == name:
            return accessible
    return None


def find(parent, role, name):
    return wait_for(f"{role} named {name!r}", lambda: control(parent, role, name))


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    for wanted in ("Press", "Toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    fail(f"{accessible.name!r} offers no press action, only {names}")


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def main():
    if len(sys.argv) != 4:
        fail("usage: read_results.py PID SURNAME GIVEN_NAME")
    pid, surname, given_name = int(sys.argv[1]), sys.argv[2], sys.argv[3]

    app = wait_for(f"application with process {pid} on the accessibility bus",
                   lambda: application(pid))
    input_window = wait_for("input window ココロミトオス", lambda: window(app, "ココロミトオス"))
    say("the input window is in the accessibility tree")

    for caption, name in (("あなたの姓", surname), ("あなたの名", given_name)):
        box = find(input_window, pyatspi.ROLE_TEXT, caption)
        box.queryEditableText().setTextContents(name)
        wait_for(f"{name!r} in the box {caption}",
                 lambda box=box, name=name: True if text_of(box) == name else None, 10)
    for option in (GENDER, LEANING, TEMPERAMENT):
        radio = find(input_window, pyatspi.ROLE_RADIO_BUTTON, option)
        press(radio)
        wait_for(f"{option!r} selected",
                 lambda radio=radio: True if radio.getState().contains(pyatspi.STATE_CHECKED)
                 else None, 10)
    say(f"typed {surname} {given_name}, picked {GENDER}, {LEANING} and {TEMPERAMENT}")

    press(find(input_window, pyatspi.ROLE_PUSH_BUTTON, "診断"))
    result_window = wait_for("result window 診断結果", lambda: window(app, "診断結果"))
    say("the result window is in the accessibility tree")

    def named_by_captions(parent, captions):
        labels = [a for a in descendants(parent) if a.getRole() == pyatspi.ROLE_LABEL]
        found = []
        for caption in captions:
            named = [a for a in labels if a.name.startswith(caption + " ")]
            if len(named) != 1:
                return None
            found.append(named[0].name[len(caption) + 1:])
        return found

    def labelled_by_captions(parent, captions):
        """Each result is named by its text and labelled by its caption label."""
        labels = [a for a in descendants(parent) if a.getRole() == pyatspi.ROLE_LABEL]
        found = []
        for caption in captions:
            named = [a for a in labels if a.name == caption + "："]
            if len(named) != 1:
                return None
            targets = [relation.getTarget(0) for relation in named[0].getRelationSet()
                       if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR]
            if len(targets) != 1:
                return None
            found.append(targets[0].name)
        return found

    results = wait_for("five result labels labelled by their captions",
                       lambda: labelled_by_captions(result_window, CAPTIONS))
    for caption, text in zip(CAPTIONS, results):
        say(f"read {caption} {text}")
        if not text.strip():
            fail(f"the result {caption} is read with no text")
    full_name = f"{surname} {given_name}"
    if results[0] != full_name:
        fail(f"the full name is read as {results[0]!r}, not {full_name!r}")
    word_part = CODE_NAME_PREFIX + surname + CODE_NAME_SUFFIX
    if not results[3].startswith(word_part + " ") or not results[3][len(word_part) + 1:]:
        fail(f"the code name {results[3]!r} is not {word_part!r}, a space and a number")

    press(find(result_window, pyatspi.ROLE_PUSH_BUTTON, "IDカード発行"))
    card = wait_for("ID card IDカード", lambda: window(app, "IDカード"))
    lines = wait_for("five card lines read with their captions",
                     lambda: named_by_captions(card, CARD_CAPTIONS))
    for caption, result, line in zip(CAPTIONS, results, lines):
        if line != result:
            fail(f"{caption} is read as {result!r}, but the label shows {line!r}")
    find(card, pyatspi.ROLE_LABEL, "性別 WOMAN")
    portrait = find(card, pyatspi.ROLE_IMAGE, "肖像")
    if portrait.description != "女性の肖像":
        fail(f"the portrait is described as {portrait.description!r}, not '女性の肖像'")
    say("the five results are read with their captions, as the labels show them")

    press(find(result_window, pyatspi.ROLE_PUSH_BUTTON, "これで終わり"))


if __name__ == "__main__":
    main()
