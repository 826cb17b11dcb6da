#!/usr/bin/env python3
"""Checks that the model's records name no type of the simulator.

The simulator's state owns the records a simulation builds and finds each
from its model object; a model record (records/) that pointed at one would
be left dangling when the state drops its records. The include rules keep
records/ from including the simulator's headers; this keeps it from
declaring the simulator's types (SimPlant, SimGate, ...) as well.

Usage: model_records.py SOURCE_ROOT [--pretend FILE LINE]...
--pretend adds a line to the scan, as if FILE held it; the build uses it to
show that such a declaration is caught.
Exit status 0 when no model record names a simulator type, 1 otherwise.
"""
import os
import re
import sys

FOLDER = "records"
SIMULATOR_TYPE = re.compile(r"\bSim[A-Z]\w*")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def lines_of(root):
    for folder, _, files in os.walk(os.path.join(root, FOLDER)):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    yield f"{relative}:{number}", line


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    rest = argv[2:]
    pretended = []
    while rest:
        if rest[0] != "--pretend" or len(rest) < 3:
            print(__doc__)
            return 2
        pretended.append((rest[1], rest[2]))
        rest = rest[3:]
    faults = []
    for where, line in list(lines_of(root)) + pretended:
        for name in SIMULATOR_TYPE.findall(line):
            faults.append(f"{where}: {name}: a model record names a simulator type")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} simulator type(s) named in records/")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
