#!/usr/bin/python3
"""Prints the message of the running program's box of a title, as a screen reader reads it.

Waits for a showing window of that title in the program's accessibility tree and prints the
texts of its labels, one a line. Run with Debian's python3 (python3-pyatspi).
Usage: read_box.py PID TITLE
"""

import sys

import pyatspi

from atspi_tree import application, descendants, fail, wait_for, window


def message_of(box):
    texts = [a.name for a in descendants(box) if a.getRole() == pyatspi.ROLE_LABEL and a.name]
    return texts or None


def main():
    if len(sys.argv) != 3:
        fail("usage: read_box.py PID TITLE")
    pid, title = int(sys.argv[1]), sys.argv[2]
    app = wait_for(f"application with process {pid} on the accessibility bus",
                   lambda: application(pid))
    box = wait_for(f"box {title}", lambda: window(app, title))
    for text in wait_for(f"message in the box {title}", lambda: message_of(box)):
        print(text)


if __name__ == "__main__":
    main()
