#!/usr/bin/env python3
"""Checks what libtarq.so exports: the public interface and the C
interfaces, not the library's internal functions.

Usage: exports.py LIBRARY
Exit status 0 when the exports are as expected, 1 otherwise.
"""
import subprocess
import sys

# (demangled symbol, exported?)
CASES = [
    ("TarqInit()", True),
    ("TarqRunCommandFile(tarq_lib_system*, char const*)", True),
    ("TarqYaml::LoadFromFile(tarq_lib_system*, char const*, bool)", True),
    ("arg_parse(int, char const* const*)", True),
    ("typeinfo for TarqCoreException", True),
    ("cd_init_text", True),
    ("cd_decode", True),
    ("findfile", True),
    ("STR_rjus", True),
    ("TIME_timeadd", True),
    ("TIME_formdate", True),
    ("TarqTimeDetail::parse_tarq_timeformat(std::basic_string_view<char, std::char_traits<char> >)", True),
    ("typeinfo for TarqTimeDetail::ParseTimeException", True),
    ("UTF8toISO8859_1[abi:cxx11](std::basic_string_view<char, std::char_traits<char> >)", True),
    ("ISO8859_1toUTF8[abi:cxx11](std::basic_string_view<char, std::char_traits<char> >)", True),
    ("AsciiToString[abi:cxx11](char const*)", True),
    ("AllocateCharPointerFromString(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >&)", True),
    ("ModelFileToString[abi:cxx11](char const*)", False),
    ("TARQ_str_upper(char*)", False),
    ("format_date[abi:cxx11](char const*, char const*)", False),
    ("TARQ_mess_print_mess(tarq_sys*, int, ...)", False),
    ("TARQ_read_command_file(tarq_sys*, _IO_FILE*, char const*, int, int, int)", False),
    ("TarqYaml::EmitDocument(tarq_lib_system*, TarqYaml::EmitFlags const&)", False),
    ("lower_case[abi:cxx11](std::basic_string_view<char, std::char_traits<char> >)", False),
]


def exported(library):
    out = subprocess.run(["nm", "-D", "--defined-only", "-C", library], check=True, capture_output=True, text=True)
    names = set()
    for line in out.stdout.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3:
            names.add(parts[2])
    return names


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    names = exported(argv[1])
    faults = [f"{symbol}: {'missing' if wanted else 'exported'}" for symbol, wanted in CASES
              if (symbol in names) != wanted]
    for fault in faults:
        print(fault)
    print(f"{len(names)} symbols exported")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
