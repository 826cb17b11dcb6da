"""What the layer checks over the source tree share: the walk over the
tree's source files, the `SOURCE_ROOT [--pretend FILE LINE]...` arguments
and the report of the faults found.

A check calls run() with its usage text, a function that finds the faults
of the tree (given the root and the pretended lines) and the words that
follow the count of faults.
"""
import os

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
# Top folders that hold no source of the project: version control, tool
# settings and build trees.
SKIPPED_TOPS = (".", "build")


def sources(root, skipped_tops=SKIPPED_TOPS, below=""):
    """The source files below `root` (or below its folder `below`), as paths
    relative to the root with '/' separators, the files of each folder in
    name order. A top folder whose name starts with one of `skipped_tops`
    is left out."""
    start = os.path.join(root, below) if below else root
    for folder, subfolders, files in os.walk(start):
        relative = os.path.relpath(folder, root)
        if relative == "." and not below:
            subfolders[:] = [name for name in subfolders if not name.startswith(skipped_tops)]
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/")


def text_of(root, path, pretended=()):
    """The text of the source file `path` (empty when there is none), with
    each pretended line added at its end."""
    text = ""
    if os.path.isfile(os.path.join(root, path)):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
    return text + "".join("\n" + line for line in pretended)


def by_file(pretended):
    """file -> its pretended lines, in the order given."""
    lines = {}
    for path, line in pretended:
        lines.setdefault(path, []).append(line)
    return lines


def pretend_arguments(argv):
    """(root, [(file, line), ...]) from `SOURCE_ROOT [--pretend FILE LINE]...`,
    or None when the arguments do not fit that form."""
    if len(argv) < 2:
        return None
    pretended = []
    rest = argv[2:]
    while rest:
        if rest[0] != "--pretend" or len(rest) < 3:
            return None
        pretended.append((rest[1], rest[2]))
        rest = rest[3:]
    return argv[1], pretended


def report(faults, counted):
    """Prints each fault and, when there is any, their count followed by
    `counted`; the exit status: 1 when there is a fault, 0 otherwise."""
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} {counted}")
        return 1
    return 0


def run(argv, usage, faults_of, counted):
    """Runs a check: the usage text and status 2 for arguments that do not
    fit, else the faults that `faults_of(root, pretended)` lists, reported."""
    arguments = pretend_arguments(argv)
    if arguments is None:
        print(usage)
        return 2
    return report(faults_of(*arguments), counted)
