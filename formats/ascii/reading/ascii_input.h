// The input of the ASCII model reader: an open model file, or the system
// object's model text when there is no file. Every reader of the format takes
// its lines from here, so that a physical line too long for the line reader
// is refused once, as a whole, instead of being handed out in pieces that
// would be read as lines of their own.
#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <utility>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/input_files.h"

class tarq_sys;

class AsciiInput {
 public:
  // `file` may be null: the lines then come from the model text.
  AsciiInput(tarq_sys* sys, std::FILE* file) : sys_(sys), file_(file) {}
  AsciiInput(const AsciiInput&) = delete;
  AsciiInput& operator=(const AsciiInput&) = delete;

  // The next meaningful line (comment and blank lines skipped, ',' turned
  // into '.' by the decimal-comma setting), with its line end; null at the end
  // of the input. A line over kInputLineSize - 1 characters is refused with
  // message 3535 and counted; in its place comes an empty line, for which
  // refused() is true, so that the refused line takes the place of one line
  // and no more: a reader that wanted a value from it reads none, and the
  // line after it is not taken for that value.
  const char* next();
  // The next call of next() gives the last line again.
  void unread();
  // Whether the line handed out last stands for a refused line.
  bool refused() const { return refused_; }

  tarq_sys* sys() const { return sys_; }
  std::FILE* file() const { return file_; }
  // Meaningful lines handed out so far (a line given again counts again).
  int lines_read() const { return lines_read_; }
  // Over-long lines refused so far, each one error.
  int refused_lines() const { return refused_lines_; }
  // The number, from 1, of the physical line handed out last (comment and
  // blank lines counted); 0 before the first.
  int line_number() const;
  // Whether a curve of the family `attribute` of object `object` is the
  // first this input gives (it is then noted): a file gives a family whole.
  bool first_of_family(std::size_t object, std::size_t attribute) {
    return families_begun_.insert({object, attribute}).second;
  }

 private:
  bool is_piece_of_longer_line() const;
  void skip_rest_of_long_line();

  tarq_sys* sys_;
  std::FILE* file_;
  std::array<char, kInputLineSize> line_{};
  int lines_read_ = 0;
  int refused_lines_ = 0;
  bool refused_ = false;
  bool refused_unread_ = false;
  std::set<std::pair<std::size_t, std::size_t>> families_begun_;
};

// The words of a line: runs of characters that are not in `separators`.
std::vector<std::string_view> split_words(std::string_view line, std::string_view separators);

// Blanks, tabs and line ends: what separates the words of a keyword line.
inline constexpr std::string_view kBlankSeparators = " \t\n\r\v\f";

// A line without its line end.
std::string_view without_line_end(std::string_view line);
