#!/usr/bin/env python3
"""Checks that the solver plug-in can be loaded by a host of libtarq.so: every
symbol the plug-in leaves to be found at load time and that the library
defines must be one libtarq.so exports. A symbol the library keeps inside
(the type information a sanitizer's check refers to, say) makes the loader
refuse the plug-in, and every run then ends without a solver.

Usage: plugin_imports.py PLUGIN LIBRARY INTERNAL_LIBRARY [--pretend SYMBOL ...]
  LIBRARY           libtarq.so, what hosts link
  INTERNAL_LIBRARY  libtarq_internal.so, the same objects with every symbol
                    visible: what the library defines
  --pretend SYMBOL  counts SYMBOL (a mangled name) among the plug-in's
                    imports, to show that the check catches it
Exit status 0 when the plug-in can be loaded, 1 otherwise.
"""
import subprocess
import sys


def dynamic_symbols(path, which):
    out = subprocess.run(["nm", "-D", which, path], check=True, capture_output=True, text=True)
    names = set()
    for line in out.stdout.splitlines():
        parts = line.split()
        if parts:
            names.add(parts[-1].split("@")[0])
    return names


def demangled(symbol):
    out = subprocess.run(["c++filt", symbol], check=True, capture_output=True, text=True)
    return out.stdout.strip()


def main(argv):
    pretend = []
    args = []
    i = 1
    while i < len(argv):
        if argv[i] == "--pretend" and i + 1 < len(argv):
            pretend.append(argv[i + 1])
            i += 2
        else:
            args.append(argv[i])
            i += 1
    if len(args) != 3:
        print(__doc__)
        return 2
    plugin, library, internal = args
    imports = dynamic_symbols(plugin, "--undefined-only") | set(pretend)
    from_library = imports & dynamic_symbols(internal, "--defined-only")
    hidden = sorted(from_library - dynamic_symbols(library, "--defined-only"))
    for symbol in hidden:
        print(f"the plug-in needs {demangled(symbol)} ({symbol}), which libtarq.so does not export")
    print(f"{len(from_library)} symbol(s) of the library needed, {len(hidden)} of them hidden")
    return 1 if hidden else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
