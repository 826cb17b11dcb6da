#!/usr/bin/env python3
"""Checks that the library's folders include one another only downwards.

Every top folder is one place in the stack below; a file may include files
of its own place and of places below it, never above. The object records
(records/) sit low so that the interface and the LP store can hold objects
without their behaviour; object behaviour (objects/) sits above the LP store.
The host sees only the public headers and the solver plug-in only the shared
records of core/ and the LP matrix. A library folder without a place here,
or an include of one, is refused too: a new top folder takes its place in
PLACES first. There are no exceptions: where a lower layer needs an upper
one, the upper layer registers an action the lower layer runs.

Usage: include_rules.py SOURCE_ROOT [--pretend FILE INCLUDE]...
--pretend adds an include line to the scan, as if FILE held it; the build
uses it to show that a wrong-way include is caught.
Exit status 0 when every include keeps to the rules, 1 otherwise.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layer_checks import run, sources  # noqa: E402

# Place in the stack of each top folder.
PLACES = {
    "utility": 0,
    "core": 1,
    "records": 2,
    "attributes": 3,
    "include": 4,
    "api": 4,
    "commands": 4,
    "lp": 5,
    "objects": 6,
    "run": 7,
    "results": 7,
    "formats": 8,
    "simulator": 8,
    "reports": 8,
    "bidding": 8,
    "testing": 8,
}

# Public headers that declare the exported utilities of the model core
# (time texts and stamps, text and file functions). They include nothing of
# the library, so they sit at the bottom of the stack with the code they
# declare: the core takes its own declarations from them, and hosts and every
# layer see one declaration.
BASE_HEADERS = ("include/tarq_time.h", "include/tarq_text.h")

# Folders with a rule of their own: they may include only these places.
CONFINED = {
    "host/": ("include/", "host/"),
    # The shared records: the system record and the LP matrix it holds.
    "plugins/": ("core/", "lp/lp_matrix.h", "plugins/"),
}

# Folders outside the stack: they may include anything.
FREE = ("tests/", "bench/", "examples/")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def place_of(path):
    if path in BASE_HEADERS:
        return (path, 0)
    top = path.split("/", 1)[0]
    return (top + "/", PLACES[top]) if top in PLACES else None


def includes_of(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for line in text:
            match = INCLUDE.match(line)
            if match:
                yield match.group(1)


def project_file(root, source, name):
    """The included file as a path below the root (tried from the root, the
    public header folder and the including file's folder), or None for a
    system header."""
    for candidate in (name, "include/" + name, os.path.join(os.path.dirname(source), name)):
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def fault(source, target):
    """The reason why `source` may not include `target`, or None."""
    if source.startswith(FREE):
        return None
    for folder, allowed in CONFINED.items():
        if source.startswith(folder):
            return None if target.startswith(allowed) else f"{folder} includes only {', '.join(allowed)}"
    here = place_of(source)
    there = place_of(target)
    if here is None:
        return f"{source.split('/', 1)[0]}/ has no place in the stack"
    if there is None:
        return f"{here[0]} may not include {target.split('/', 1)[0]}/, which has no place in the stack"
    if there[1] > here[1]:
        return f"{here[0]} (place {here[1]}) may not include {there[0]} (place {there[1]})"
    return None


def faults_of(root, pretended):
    pairs = [(source, name) for source in sources(root) for name in includes_of(root, source)]
    pairs += pretended
    faults = []
    for source, name in pairs:
        target = project_file(root, source, name)
        if target is None:
            continue
        reason = fault(source, target)
        if reason is not None:
            faults.append(f"{source}: #include \"{target}\": {reason}")
    return sorted(faults)


def main(argv):
    return run(argv, __doc__, faults_of, "include(s) go the wrong way")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
