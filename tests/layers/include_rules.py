#!/usr/bin/env python3
"""Checks that the library's folders include one another only downwards.

Every source folder has a place in the stack below; a file may include files
of its own place and of places below it, never above. Object record headers
(objects/**/<type>.h) sit low so that the interface and the engine can hold
objects without their behaviour; object behaviour (.cpp and headers paired
with one) sits above the LP store. The host sees only the public headers and
the solver plug-in only the shared records of core/.

Usage: include_rules.py SOURCE_ROOT [--pretend FILE INCLUDE]...
--pretend adds an include line to the scan, as if FILE held it; the build
uses it to show that a wrong-way include is caught.
Exit status 0 when every include keeps to the rules, 1 otherwise.
"""
import os
import re
import sys

# Place in the stack by folder; the longest matching prefix holds.
PLACES = [
    ("utility/", 0),
    ("core/", 1),
    ("objects/:record", 2),
    ("attributes/", 3),
    ("include/", 4),
    ("api/", 4),
    ("commands/", 4),
    ("engine/", 5),
    ("objects/:behaviour", 6),
    ("engine/run/", 7),
    ("engine/results/", 7),
    ("formats/", 8),
    ("simulator/", 8),
    ("reports/", 8),
    ("bidding/", 8),
    ("testing/", 8),
]

# Folders with a rule of their own: they may include only these places.
CONFINED = {
    "host/": ("include/", "host/"),
    # The shared records: the system record and the LP matrix it holds.
    "plugins/": ("core/", "engine/lp_matrix.h", "plugins/"),
}

# Folders outside the stack: they may include anything.
FREE = ("tests/", "bench/", "examples/")

# Includes that still go the wrong way, each with the reason it stays for now.
# The list only shrinks: a new wrong-way include fails the check.
KNOWN = {
    # The interface handle owns the registries the attribute machinery fills.
    ("attributes/attribute_registration.cpp", "api/tarq_lib_system.h"): "registries live in the handle",
    ("attributes/type_registries.cpp", "api/tarq_lib_system.h"): "registries live in the handle",
    ("attributes/documentation_tables.cpp", "api/tarq_lib_system.h"): "registries live in the handle",
    ("attributes/documentation_tables.cpp", "api/hidden_attributes.h"): "registries live in the handle",
    ("attributes/documentation_tables.h", "commands/command_descriptor.h"): "registries live in the handle",
    # Records of the engine's own objects, which the catalogue registers.
    ("attributes/catalogue/lp_model_attributes.cpp", "engine/lp_model.h"): "engine object record",
    ("attributes/catalogue/objective_attributes.cpp", "engine/objective.h"): "engine object record",
    ("attributes/catalogue/scenario_attributes.cpp", "engine/scenario.h"): "engine object record",
    ("api/object_factory.cpp", "engine/objective.h"): "engine object record",
    ("api/object_factory.cpp", "engine/scenario.h"): "engine object record",
    ("api/solver_plugin_api.cpp", "engine/solver_binding.h"): "exported plug-in loading",
    # Connection code that sets fields of the waterway records.
    ("core/connect.cpp", "api/tarq_lib_system.h"): "object lookup by name",
    ("core/connect.cpp", "objects/waterways/junction.h"): "waterway record fields",
    ("core/record_links.cpp", "objects/waterways/gate.h"): "waterway record fields",
    ("core/record_links.cpp", "objects/waterways/junction.h"): "waterway record fields",
    ("core/record_links.cpp", "objects/waterways/tunnel.h"): "waterway record fields",
    # Series and delay helpers that ask object behaviour.
    ("core/series_values.cpp", "objects/waterways/gate_q_penalty.h"): "gate penalty condition",
    ("core/time_delay.cpp", "objects/waterways/time_delay_factor.h"): "delay unit factor",
    ("commands/setting_value_commands.cpp", "objects/waterways/gate_capacity.h"): "set capacity",
    ("engine/lp_index_system.cpp", "objects/market/multi_object_restriction_rows.h"): "row numbering",
    # Commands that read or write model files.
    ("commands/run_model_commands.cpp", "formats/ascii/ascii_model_file.h"): "read model",
    ("commands/run_model_commands.cpp", "formats/yaml/yaml_loader.h"): "read yaml",
    ("commands/result_output_commands.cpp", "formats/yaml/yaml_emitter.h"): "print yaml",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def is_behaviour(root, path):
    """An object file is behaviour when it is a source or pairs with one."""
    if not path.endswith(".h"):
        return True
    stem = path[: -len(".h")]
    return os.path.exists(os.path.join(root, stem + ".cpp"))


def place_of(root, path):
    if path.startswith("objects/"):
        key = "objects/:behaviour" if is_behaviour(root, path) else "objects/:record"
        return key, dict(PLACES)[key]
    best = None
    for prefix, rank in PLACES:
        if prefix.startswith("objects/"):
            continue
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, rank)
    return best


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


def fault(root, source, target):
    """The reason why `source` may not include `target`, or None."""
    if source.startswith(FREE):
        return None
    for folder, allowed in CONFINED.items():
        if source.startswith(folder):
            return None if target.startswith(allowed) else f"{folder} includes only {', '.join(allowed)}"
    here = place_of(root, source)
    there = place_of(root, target)
    if here is None or there is None:
        return None
    if there[1] > here[1]:
        return f"{here[0]} (place {here[1]}) may not include {there[0]} (place {there[1]})"
    return None


def sources(root):
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        parts = relative.split(os.sep)
        if relative != "." and parts[0].startswith((".", "build")):
            subfolders[:] = []
            continue
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/")


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    pretended = []
    rest = argv[2:]
    while rest:
        if rest[0] != "--pretend" or len(rest) < 3:
            print(__doc__)
            return 2
        pretended.append((rest[1], rest[2]))
        rest = rest[3:]
    pairs = [(source, name) for source in sources(root) for name in includes_of(root, source)]
    pairs += pretended
    faults = []
    for source, name in pairs:
        target = project_file(root, source, name)
        if target is None:
            continue
        reason = fault(root, source, target)
        if reason is not None and (source, target) not in KNOWN:
            faults.append(f"{source}: #include \"{target}\": {reason}")
    seen = {(source, project_file(root, source, name)) for source, name in pairs}
    for source, target in sorted(KNOWN):
        if (source, target) not in seen:
            print(f"note: {source} no longer includes {target}: remove it from KNOWN")
    for line in sorted(faults):
        print(line)
    if faults:
        print(f"{len(faults)} include(s) go the wrong way")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
