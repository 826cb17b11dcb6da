#!/usr/bin/env python3
"""Checks that every catalogue message number is named once, in
core/messages/message_numbers.h, and that the code prints messages through
those names.

A message function is one of the message layer's routines that take a
message number (TARQ_mess_print_mess and the like, and the services the
solver plug-in is handed), or any function or lambda that passes one of its
own integer parameters on as such a number (a wrapper: found over the whole
tree until no new one turns up; a wrapper of a source file counts in that
file only). The places that take a message number are the number argument
of a message function and a value compared with the pending message's
number. In any file but the shared header the check refuses:
- a catalogue number written as a literal at such a place, in the
  initialiser of a local variable given there, or in the rows of a table
  (an initialiser of a struct of the file) in the field that a field
  access (row.field) given there reads (tests and benchmarks may pass
  literals: they choose numbers, an unknown one say);
- a named integer constant (constexpr/const or enumerator) whose value is a
  catalogue number and whose name reaches such a place: directly, through a
  local variable set from it, or as a name listed in a table whose field is
  given there. A header's constants count in the files that include it.
Only numbers from 1000 on count: the library prints none below. Sizes,
factors and command numbers that happen to equal a message number never
reach a message function and are left alone.

Usage: message_numbers.py SOURCE_ROOT [--pretend FILE LINE]...
--pretend adds a line at the end of FILE's text, as if FILE held it; the
build uses it to show that a repeated message number is caught.
Exit status 0 when no message number is stated outside the shared header,
1 otherwise.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layer_checks import by_file, run, sources, text_of  # noqa: E402

SHARED_HEADER = "core/messages/message_numbers.h"
CATALOGUE = "core/messages/message_catalogue_data.cpp"
# Top folders without library or test sources: version control, tool
# settings, build trees, example models and scripts.
SKIPPED_TOPS = (".", "build", "examples", "scripts", "cmake")
# Tests and benchmarks may hand the message layer a number of their choosing
# (an unknown one, say); they still may not declare their own names.
LITERALS_ALLOWED = ("tests/", "bench/")

# The message layer's routines and the position of their message number.
MESSAGE_ROUTINES = {
    "TARQ_mess_print_mess": 1,
    "TARQ_mess_vprint_mess": 1,
    "TARQ_mess_print_mess_detail": 2,
    "TARQ_mess_set_mess": 1,
    "TARQ_mess_vset_mess": 1,
    "TARQ_mess_prepend_mess": 1,
    "TARQ_mess_find_type": 1,
    "TARQ_mess_format_text": 1,
    "TARQ_mess_write": 2,
    "TARQ_mess_write_type": 2,
    "TARQ_mess_kind_prefix": 1,
    "TARQ_mess_xml_write": 1,
    # The message services the library hands the solver plug-in.
    "print_mess": 1,
    "set_mess": 1,
}

KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "static_assert",
            "alignof", "noexcept", "defined", "static_cast", "reinterpret_cast", "const_cast",
            "dynamic_cast"}
IDENT = re.compile(r"[A-Za-z_]\w*")
CONSTANT = re.compile(
    r"\b(?:(?:static|inline|constexpr|const)\s+)+(?:unsigned\s+|signed\s+)?(?:int|long|short|std::size_t|"
    r"size_t|std::int\d+_t|int\d+_t|auto)\s+([A-Za-z_]\w*)\s*(?:=\s*|\{\s*)(\d+)\s*\}?\s*[;,]")
ENUMERATOR = re.compile(r"(?:^|[{,])\s*([A-Za-z_]\w*)\s*=\s*(\d+)\s*(?=[,}])")
ENUM_BODY = re.compile(r"\benum\b[^;{]*\{([^}]*)\}")
# An item of a brace-enclosed list that is a plain name: a table row's field.
LIST_ITEM = re.compile(r"[{,]\s*([A-Za-z_][\w:]*)\s*(?=[,}])")
LOCAL_FROM = r"\b{}\s*=(?!=)\s*([^;]+);"
PENDING_COMPARED = re.compile(r"TARQ_mess_pending_number\s*\([^()]*\)\s*[!=]=\s*([\w:]+)|"
                              r"(?<![\w:])([\w:]+)\s*[!=]=\s*TARQ_mess_pending_number\b")
# A function or named lambda with its parameters and the '{' of its body.
DEFINITION = re.compile(r"(?<!\w)([A-Za-z_]\w*)\s*(?:=\s*\[[^\]]*\]\s*)?\(([^()]*)\)\s*"
                        r"(?:(?:const|noexcept|override|final|mutable)\s*|->\s*[\w:<>&*\s]+?)*\{")
BRACE = re.compile(r"[{}]")
# A struct or class definition: its name and the '{' of its body.
STRUCT = re.compile(r"\b(?:struct|class)\s+([A-Za-z_]\w*)\s*(?::[^{;]*)?\{")
# What strip() blanks: comments, raw strings, strings and character literals
# (a quote after a letter or digit is a digit separator, not a literal).
LITERAL_OR_COMMENT = re.compile(
    r"""//[^\n]*|/\*.*?\*/|R"\(.*?\)"|"(?:\\.|[^"\\\n])*"|(?<!\w)'(?:\\.|[^'\\\n])*'""", re.S)


def strip(text):
    """The text with comments, string and character literals blanked, line
    breaks kept: a string stays a pair of quotes around blanks."""
    def blank(match):
        body = re.sub(r"[^\n]", " ", match.group(0))
        return match.group(0)[0] + body[1:-1] + match.group(0)[-1] if match.group(0)[0] in "\"'" else body
    return LITERAL_OR_COMMENT.sub(blank, text)


def arguments(text, open_paren):
    """The top-level arguments of the call whose '(' is at open_paren, and the
    index after its ')'."""
    depth, start, args = 0, open_paren + 1, []
    i = open_paren
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(text[start:i].strip())
                return ([] if args == [""] else args), i + 1
        elif c == "," and depth == 1:
            args.append(text[start:i].strip())
            start = i + 1
        i += 1
    return args, len(text)


def body_at(text, start):
    """The braced body whose '{' is at start."""
    depth = 0
    for match in BRACE.finditer(text, start):
        depth += 1 if match.group(0) == "{" else -1
        if depth == 0:
            return text[start:match.end()]
    return text[start:]


def parameter_names(params):
    """The name of each parameter, or "" for one that cannot hold a number."""
    names = []
    for param in params:
        param = param.split("=")[0].strip()
        words = IDENT.findall(param)
        integral = re.match(r"^(?:const\s+)?(?:int|auto)\s+[A-Za-z_]\w*$", param)
        names.append(words[-1] if integral else "")
    return names


def functions_of(text):
    """(name, parameter names, body) of each function or named lambda defined
    in the text that takes an integer: `name(params) {` or
    `name = [captures](params) {`, qualifiers or a trailing return type
    allowed before the body."""
    for match in DEFINITION.finditer(text):
        if match.group(1) in KEYWORDS or not re.search(r"\b(?:int|auto)\b", match.group(2)):
            continue
        params = [param.strip() for param in match.group(2).split(",")]
        yield match.group(1), parameter_names(params), body_at(text, match.end() - 1)


CALL_OF = {}


def calls_of(text, routines):
    """(name, number argument, offset) of each call of a message function."""
    for name, positions in routines.items():
        if name not in text:
            continue
        if name not in CALL_OF:
            CALL_OF[name] = re.compile(r"(?<!\w)" + name + r"\s*(?:<[^<>;(){}]*>)?\s*\(")
        for match in CALL_OF[name].finditer(text):
            args, _ = arguments(text, match.end() - 1)
            for position in positions:
                if position < len(args):
                    yield name, args[position], match.start()


def is_shared(path, name):
    """Whether a function defined in `path` may be called from other files:
    one defined in a header, or a library routine (TARQ_...)."""
    return path.endswith((".h", ".hpp")) or name.startswith("TARQ_")


class MessageFunctions:
    """The message functions: the message layer's routines and the wrappers
    around them. A wrapper of a source file counts in that file only, so that
    two helpers of the same name in different files are not mixed up."""

    def __init__(self, texts):
        self.shared = {name: {position} for name, position in MESSAGE_ROUTINES.items()}
        self.local = {path: {} for path in texts}
        # Only a function with an integer parameter can pass a number on.
        definitions = [(path, d) for path, text in texts.items() for d in functions_of(text) if any(d[1])]
        changed = True
        while changed:
            changed = False
            for path, (name, params, body) in definitions:
                for _, argument, _ in calls_of(body, self.of(path)):
                    if argument and argument in params:
                        table = self.shared if is_shared(path, name) else self.local[path]
                        positions = table.setdefault(name, set())
                        if params.index(argument) not in positions:
                            positions.add(params.index(argument))
                            changed = True

    def of(self, path):
        """name -> number positions of the message functions seen from `path`."""
        return {**self.shared, **self.local[path]}


def constants_of(text):
    """name -> (value, offset) of the integer constants and enumerators the
    text declares."""
    found = {}
    for match in CONSTANT.finditer(text):
        found.setdefault(match.group(1), (int(match.group(2)), match.start()))
    for body in ENUM_BODY.finditer(text):
        for match in ENUMERATOR.finditer(body.group(1)):
            found.setdefault(match.group(1), (int(match.group(2)), body.start(1) + match.start(1)))
    return found


def expressions_reaching(text, argument, depth=0):
    """The expressions whose value may be the number given as `argument`: the
    argument itself, the initialisers of local variables named there, and
    for a field access (row.number) every name listed in braces in the file,
    since a table's row may hold it."""
    expressions = [argument]
    if depth < 2:
        for name in set(IDENT.findall(argument)):
            for match in re.finditer(LOCAL_FROM.format(re.escape(name)), text):
                expressions += expressions_reaching(text, match.group(1), depth + 1)
    if depth == 0 and ("." in argument or "->" in argument):
        expressions += LIST_ITEM.findall(text)
    return expressions


def names_reaching(text, argument):
    """The identifiers whose value may be the number given as `argument`."""
    return {name for expression in expressions_reaching(text, argument) for name in IDENT.findall(expression)}


def literals_reaching(text, argument, numbers):
    """The literal catalogue numbers that may be the number given as
    `argument`: in the argument or the initialiser of a local variable it
    names. A name set to a lone number is a named constant, which the other
    rule reports; rows of tables are left out, their other columns hold
    other numbers."""
    field = "." in argument or "->" in argument
    expressions = [e for e in expressions_reaching(text, argument)
                   if e == argument or (not field and not re.fullmatch(r"\s*\d+\s*", e))]
    return sorted({value for expression in expressions for value in literals_in(expression, numbers)})


def top_level_items(body):
    """The items of a brace-enclosed list's body, split at its top-level commas."""
    items, depth, start = [], 0, 0
    for i, c in enumerate(body):
        if c in "([{<" and not (c == "<" and body[i - 1:i] == " "):
            depth += 1
        elif c in ")]}>" and not (c == ">" and (body[i - 1:i] in (" ", "-"))):
            depth -= 1
        elif c == "," and depth == 0:
            items.append(body[start:i].strip())
            start = i + 1
    items.append(body[start:].strip())
    return [item for item in items if item]


def field_literals(text, argument, numbers):
    """(number, offset) of the literal catalogue numbers that the rows of a
    table hold in the field a field access (row.field) reads: the field's
    place among the data members of a struct of the file, and the rows of
    every initialiser of that struct."""
    field = re.search(r"(?:\.|->)\s*([A-Za-z_]\w*)\s*$", argument)
    if field is None:
        return
    for struct in STRUCT.finditer(text):
        body = text[struct.end():struct.end() + len(body_at(text, struct.end() - 1)) - 2]
        members = [m.strip() for m in body.split(";") if m.strip() and "(" not in m]
        names = [IDENT.findall(m.split("=")[0].split("{")[0])[-1:] for m in members]
        place = next((i for i, n in enumerate(names) if n == [field.group(1)]), None)
        if place is None:
            continue
        for use in re.finditer(r"(?<!\w)" + struct.group(1) + r"\b(?:\s*<[^<>;]*>)?\s+[A-Za-z_]\w*\s*"
                               r"(\[\w*\])?\s*=?\s*\{", text):
            start = use.end() - 1
            rows_text = body_at(text, start)[1:-1]
            rows = [rows_text] if use.group(1) is None else [r[1:-1] for r in top_level_items(rows_text)
                                                              if r.startswith("{")]
            for row in rows:
                items = top_level_items(row)
                if place < len(items) and re.fullmatch(r"\d+", items[place]):
                    value = int(items[place])
                    if value in numbers and value >= 1000:
                        yield value, start + text[start:].find(row) + row.find(items[place])


def number_positions(text, routines):
    """(what, argument, offset) of each place that takes a message number: the
    number argument of a message function, and a value compared with the
    pending message's number."""
    for routine, argument, offset in calls_of(text, routines):
        yield routine, argument, offset
    if "TARQ_mess_pending_number" not in text:
        return
    for match in PENDING_COMPARED.finditer(text):
        yield "a comparison with the pending number", match.group(1) or match.group(2), match.start()


def literals_in(argument, numbers):
    """The catalogue numbers written as literals in a number argument (the
    whole argument, or a branch of a choice such as `a ? 1071 : 1072`); an
    index or offset (row[0], n + 1) is no message number."""
    return [int(m.group(0)) for m in re.finditer(r"(?<![\w.\[])\d+(?![\w.\]])", argument)
            if int(m.group(0)) in numbers and int(m.group(0)) >= 1000]


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def catalogue_numbers(root):
    with open(os.path.join(root, CATALOGUE), encoding="utf-8") as text:
        return {int(code) for code in re.findall(r"\{\s*\d\s*,\s*\d\s*,\s*(\d+)\s*,", text.read())}


def included_headers(raw_text):
    """The base names of the files a source text includes."""
    return {os.path.basename(name) for name in re.findall(r'^\s*#\s*include\s+"([^"]+)"', raw_text, re.M)}


def faults_of(raw_texts, numbers):
    texts = {path: strip(text) for path, text in raw_texts.items()}
    functions = MessageFunctions(texts)
    checked = [path for path in texts if path not in (SHARED_HEADER, CATALOGUE)]
    # Constants of a header are seen by the files that include it; those of a
    # source file by that file only.
    declared = {path: {name: (path, value, where) for name, (value, where) in constants_of(texts[path]).items()
                       if value in numbers and value >= 1000}
                for path in checked}
    by_name = {}
    for path in checked:
        by_name.setdefault(os.path.basename(path), []).append(path)
    faults = {}
    for path in sorted(checked):
        text = texts[path]
        visible = {}
        for header in included_headers(raw_texts[path]):
            for other in by_name.get(header, ()):
                visible.update(declared[other])
        visible.update(declared[path])
        for what, argument, offset in number_positions(text, functions.of(path)):
            if not path.startswith(LITERALS_ALLOWED):
                for literal in literals_reaching(text, argument, numbers):
                    place = f"{path}:{line_of(text, offset)}"
                    faults.setdefault((place, literal),
                                      f"{place}: {what} is given the literal message number {literal}")
                for literal, where in field_literals(text, argument, numbers):
                    place = f"{path}:{line_of(text, where)}"
                    faults.setdefault((place, literal), f"{place}: a table row holds the literal message number "
                                                        f"{literal} (given to {what})")
            for name in names_reaching(text, argument) & visible.keys():
                where_path, value, where = visible[name]
                faults.setdefault((where_path, name), f"{where_path}:{line_of(texts[where_path], where)}: {name} = "
                                                      f"{value} repeats a message number (given to {what})")
    return sorted(faults.values())


def tree_faults(root, pretended):
    pretended = by_file(pretended)
    texts = {path: text_of(root, path, pretended.get(path, [])) for path in sources(root, SKIPPED_TOPS)}
    return faults_of(texts, catalogue_numbers(root))


def main(argv):
    return run(argv, __doc__, tree_faults, f"message number(s) stated outside {SHARED_HEADER}")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
