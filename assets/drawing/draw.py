"""Redraws every picture of the program into assets/icons and assets/portraits."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from icons import draw_icons  # noqa: E402
from portraits import draw_portraits  # noqa: E402


def main():
    assets = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    counts = draw_icons(os.path.join(assets, "icons"))
    counts |= draw_portraits(os.path.join(assets, "portraits"))
    for name, colours in counts.items():
        print(f"{name}: {colours} colours")


if __name__ == "__main__":
    main()
