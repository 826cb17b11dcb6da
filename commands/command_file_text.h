// The text of a command file as the command-file runner reads it: the file
// is read whole before its first line runs, so that a file the runner cannot
// take (not text, or not readable to its end) is refused before any of its
// commands has an effect, and so that every kind of line end counts.
#pragma once

#include <cstdio>
#include <string>

enum class CommandFileProblem {
  kNone,
  kReadError,  // reading failed before the end of the file
  kUtf16,      // starts with a UTF-16 byte-order mark
  kNulByte,    // holds a NUL byte (binary data, or UTF-16 without a mark)
};

struct CommandFileText {
  CommandFileProblem problem = CommandFileProblem::kNone;
  // The lines, each ended by "\n": "\r\n" and a lone "\r" are line ends
  // too, and a leading UTF-8 byte-order mark is dropped. Empty when there
  // is a problem.
  std::string text;
  // The line of the first NUL byte, or the system's error text of a read
  // error.
  int line = 0;
  std::string error;
};

// Reads the file from where it stands to its end.
CommandFileText TARQ_read_command_file_text(std::FILE* file);

// Why the file named `name` was refused, for message texts; empty for
// kNone.
std::string TARQ_command_file_problem_text(const CommandFileText& text, const std::string& name);
