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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layer_checks import run, sources  # noqa: E402

FOLDER = "records"
SIMULATOR_TYPE = re.compile(r"\bSim[A-Z]\w*")


def lines_of(root):
    for relative in sources(root, below=FOLDER):
        with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                yield f"{relative}:{number}", line


def faults_of(root, pretended):
    faults = []
    for where, line in list(lines_of(root)) + pretended:
        for name in SIMULATOR_TYPE.findall(line):
            faults.append(f"{where}: {name}: a model record names a simulator type")
    return faults


def main(argv):
    return run(argv, __doc__, faults_of, "simulator type(s) named in records/")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
