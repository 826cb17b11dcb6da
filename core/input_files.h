// Input files of the line reader: the system object keeps one record per
// registered input file, newest first, with the file's name and the number of
// physical lines read from it, so that messages can say where a line stood.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

// Size of the callers' line buffers: a line is returned as at most
// kInputLineSize - 1 characters (its line end included) and a zero; a longer
// physical line comes back in pieces of that length.
inline constexpr int kInputLineSize = 3000;

struct InputFileRecord {
  // The open file: the key of the record; not owned.
  std::FILE* file = nullptr;
  // 1: the next read returns last_line again.
  int pushed_back = 0;
  // The last line returned for this file; empty after the end of the file.
  std::string last_line;
  // The next record of the list.
  std::unique_ptr<InputFileRecord> next;
  // Physical lines read so far: comment, blank and meaningful lines alike.
  int line_number = 0;
  // The name given at registration, if any.
  std::optional<std::string> name;
};
