#!/usr/bin/env python3
"""Checks that unit codes and reserve types are named in one place each.

core/values/unit_codes.h names every unit code and
records/reserve/reserve_type_names.h names the eight reserve types beside
their table; every other file uses those names. A constant declared anywhere
else (constexpr or const, an enumerator, a #define) is refused when

- it holds a unit code under a unit-like name: a word of the name is a unit
  (Mw, M3s, Meter, Nok, ...) or "unit", and its value is one of the unit
  codes; the time units (codes 2 to 9) count only under a name of time
  words (Hour, MinuteUnit, ...) or one naming a time unit (FirstTimeUnit),
  "no unit" (-1 and 0) only under a name saying so;
- it holds a reserve type under a reserve-like name (a word Reserve, Fcr,
  Frr or Rr and a word Up, Down or Type) and its value is a type, 0 to 7,
  or the number of types (8) under such a name with Types or Count.
A constant set from a shared name (a trait's `kRrType = kRrUp`) is no
repeat: the fact stays in one place.

Usage: shared_codes.py SOURCE_ROOT [--pretend FILE LINE]...
--pretend adds a line to the scan, as if FILE held it; the build uses it to
show that a repeat is caught.
Exit status 0 when no file repeats a code, 1 otherwise.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layer_checks import by_file, run, sources, text_of  # noqa: E402

OWNERS = ("core/values/unit_codes.h", "records/reserve/reserve_type_names.h")

UNIT_CODES = {-1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 102, 103, 104, 105, 106, 108, 111, 112, 126, 128, 129}
UNIT_CODES |= {132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147}
TIME_CODES = {2, 3, 4, 5, 6, 7, 8, 9}
NO_UNIT_CODES = {-1, 0}
RESERVE_TYPES = set(range(8))

UNIT_WORDS = {"unit", "m3", "m3s", "m3sec", "mm3", "mm3h", "m2", "km2", "mw", "mwh", "gwh", "meter", "metre", "meters",
              "metres", "percent", "percentage", "nok", "megawatt", "megawatts", "cubic", "money", "volume",
              "price", "flow"}
TIME_WORDS = {"second", "minute", "hour", "day", "week", "month", "year"}
TIME_WORDS |= {word + "s" for word in TIME_WORDS}
TIME_UNIT_WORDS = {"unit", "time", "code"}
NO_UNIT_NAMES = ({"unitless"}, {"unit", "none"}, {"no", "unit"})
RESERVE_WORDS = {"reserve", "fcr", "frr", "rr", "fcrn", "fcrd"}
RESERVE_TYPE_WORDS = {"up", "down", "type"}

VALUE = r"(-?\d+)"
DECLARATOR = re.compile(r"\b([A-Za-z_]\w*)\s*(?:=\s*" + VALUE + r"|\{\s*" + VALUE + r"\s*\})\s*(?=[,;}])")
CONSTANT = re.compile(r"\b(?:constexpr|const)\b")
ENUM = re.compile(r"\benum\b[^{;]*\{([^}]*)\}", re.S)
ENUMERATOR = re.compile(r"\b([A-Za-z_]\w*)\s*=\s*" + VALUE + r"\s*(?=[,}]|$)")
DEFINE = re.compile(r"^\s*#\s*define\s+(\w+)\s+\(?\s*" + VALUE + r"\s*\)?\s*$", re.M)
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def words_of(name):
    """The lower-cased words of a name: k prefix dropped, split at underscores
    and before capitals (a run of single capitals is one word: MW), digits
    kept with their word (M3s, Mm3)."""
    if re.match(r"k[A-Z]", name):
        name = name[1:]
    words = set()
    for part in name.split("_"):
        pieces = []
        for piece in re.findall(r"[A-Z][a-z0-9]*|[a-z0-9]+", part):
            if len(piece) == 1 and piece.isupper() and pieces and pieces[-1].isupper():
                pieces[-1] += piece
            else:
                pieces.append(piece)
        words |= {piece.lower() for piece in pieces}
    return words


def fault(name, value):
    """Why the constant `name` = `value` repeats a shared code, or None."""
    if not re.fullmatch(r"-?\d+", value):
        return None
    number = int(value)
    words = words_of(name)
    if number in RESERVE_TYPES and words & RESERVE_WORDS and words & RESERVE_TYPE_WORDS:
        return f"reserve type {number}"
    if number == len(RESERVE_TYPES) and words & RESERVE_WORDS and words & {"types", "count"}:
        return "the number of reserve types"
    if number not in UNIT_CODES:
        return None
    if number in NO_UNIT_CODES:
        unit_like = any(needed <= words for needed in NO_UNIT_NAMES)
    elif number in TIME_CODES:
        unit_like = (bool(words & TIME_WORDS) and words <= TIME_WORDS | TIME_UNIT_WORDS) or {"time", "unit"} <= words
    else:
        unit_like = bool(words & UNIT_WORDS)
    return f"unit code {number}" if unit_like else None


def constants_of(text):
    """(line number, name, value) of each named constant in a source text."""
    text = STRING.sub('""', COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text))
    found = []

    def line_of(position):
        return text.count("\n", 0, position) + 1

    for statement in re.finditer(r"[^;{}]*[;{}]", text):
        body = statement.group(0)
        if CONSTANT.search(body) and "(" not in body.split("=", 1)[0]:
            for match in DECLARATOR.finditer(body):
                value = match.group(2) or match.group(3)
                found.append((line_of(statement.start() + match.start()), match.group(1), value))
    for enum in ENUM.finditer(text):
        for match in ENUMERATOR.finditer(enum.group(1)):
            found.append((line_of(enum.start(1) + match.start()), match.group(1), match.group(2)))
    for match in DEFINE.finditer(text):
        found.append((line_of(match.start()), match.group(1), match.group(2)))
    return found


def faults_of(root, pretended):
    pretended = by_file(pretended)
    faults = []
    for path in sorted(set(sources(root)) | set(pretended)):
        if path in OWNERS:
            continue
        for line, name, value in constants_of(text_of(root, path, pretended.get(path, []))):
            reason = fault(name, value)
            if reason is not None:
                faults.append(f"{path}:{line}: {name} = {value}: {reason}")
    return faults


def main(argv):
    return run(argv, __doc__, faults_of, f"constant(s) repeat a code named in {' or '.join(OWNERS)}")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
