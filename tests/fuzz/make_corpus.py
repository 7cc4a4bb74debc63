#!/usr/bin/env python3
"""Writes the engine fuzzer's seed corpus into corpus/, one file for each case below."""
import math
import pathlib
import struct

NONE = 0xFF
MALE, OKAMA, FEMALE = 0, 1, 2
ATHLETIC, BRAINY, COMIC, RICH, IDOL = 0, 1, 2, 3, 4
HOT_TEMPERED, OPTIMISTIC, PESSIMISTIC, SENSITIVE, INSENSITIVE = 0, 1, 2, 3, 4
LARGEST_BELOW_ONE = struct.unpack("<f", struct.pack("<I", 0x3F7FFFFF))[0]


def slot(number):
    """A random number that the draw turns into this slot."""
    return (number + 0.5) / 15.0


def units(text):
    """UTF-16 units of a text; a str may hold lone surrogates, written as they are."""
    return text.encode("utf-16-le", "surrogatepass")


def case(surname, given_name, choices, numbers):
    surname_units = units(surname)
    return (struct.pack("<H", len(surname_units) // 2) + bytes(choices) +
            struct.pack("<4f", *numbers) + surname_units + units(given_name))


CASES = {
    "opening-names": case("奈々篠", "権兵衛", (MALE, ATHLETIC, HOT_TEMPERED), (0, 0, 0.5, 0)),
    # Surrogate pairs where FirstTwo shortens a name: nickname slot 5, Comic slot 1.
    "surrogate-pair-emoji": case("😀😁😂", "👍🏽x", (MALE, COMIC, OPTIMISTIC),
                                 (slot(5), slot(1), 0.25, slot(14))),
    # Kanji beyond U+FFFF in real names, the Idol move that shortens the surname.
    "surrogate-pair-kanji": case("𠮷野", "𩸽", (FEMALE, IDOL, PESSIMISTIC),
                                 (slot(5), slot(14), 0.75, slot(1))),
    # A lone high surrogate first, a lone low one, and a high one at the very end.
    "lone-surrogates": case("\ud800篠", "\udc00\ud83d", (NONE, RICH, SENSITIVE),
                            (slot(5), slot(14), 0.125, slot(5))),
    "empty-names-no-choices": case("", "", (NONE, NONE, NONE), (LARGEST_BELOW_ONE,) * 4),
    # Choice values beyond the options: 3, 5 and -128.
    "choices-beyond-the-options": case("林", "翔", (3, 5, 0x80), (slot(5), slot(7), 0.5, slot(9))),
    "not-a-number-draw": case("奈々篠", "権兵衛", (OKAMA, BRAINY, INSENSITIVE),
                              (0.5, 0.5, math.nan, 0.5)),
    "draw-of-one": case(" 奈々 篠 ", "権 兵衛 ", (MALE, COMIC, HOT_TEMPERED), (1.0, 0.5, 0.5, 0.5)),
    "long-names": case("篠" * 300, "a" * 300 + "😀", (OKAMA, IDOL, OPTIMISTIC),
                       (slot(5), slot(1), LARGEST_BELOW_ONE, slot(14))),
}

if __name__ == "__main__":
    folder = pathlib.Path(__file__).resolve().parent / "corpus"
    folder.mkdir(exist_ok=True)
    for name, data in CASES.items():
        (folder / name).write_bytes(data)
