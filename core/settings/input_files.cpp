// Input files and the line reader of the model and command readers.
#include "core/settings/input_files.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

#include <fmt/core.h>

#include "core/messages/message_system_access.h"

using namespace tarq_messages;

namespace {

// Longest line piece handed out, its line end included.
constexpr std::size_t kLinePieceLength = kInputLineSize - 1;

bool is_blank_line(const char* line) {
  for (const char* c = line; *c != '\0'; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\n') return false;
  }
  return true;
}

bool is_skipped_line(const char* line) { return line[0] == '#' || is_blank_line(line); }

// A piece of a line longer than a piece: the line goes on after it.
bool is_first_piece_of_longer_line(const char* line) {
  const std::size_t length = std::strlen(line);
  return length == kLinePieceLength && line[length - 1] != '\n';
}

// The rest of a file's physical line, passed over as it stands.
void skip_rest_of_file_line(std::FILE* file) {
  char piece[kInputLineSize];
  while (std::fgets(piece, kInputLineSize, file) != nullptr) {
    if (!is_first_piece_of_longer_line(piece)) return;
  }
}

// Whether a file line is skipped. A comment line is skipped whole, whatever
// its length. A piece of blanks that a longer line goes on after is no blank
// line: the line is handed out, and its reader refuses it as too long.
bool skip_file_line(const char* line, std::FILE* file) {
  if (!is_first_piece_of_longer_line(line)) return is_skipped_line(line);
  if (line[0] != '#') return false;
  skip_rest_of_file_line(file);
  return true;
}

// Whether the model-text line [start, end) is skipped: a comment line or a
// line of blanks, judged on the whole line whatever its length.
bool is_skipped_text_line(std::string_view line) {
  return (!line.empty() && line.front() == '#') || line.find_first_not_of(" \t\n") == std::string_view::npos;
}

void replace_decimal_commas(tarq_sys* sys, char* line) {
  if (decimal_comma(sys) == 0) return;
  std::replace(line, line + std::strlen(line), ',', '.');
}

// What a line of a file does to the depth of "__COMMENT" blocks: the markers
// count only where the line's first non-blank character stands.
enum class CommentMarker { kNone, kOpen, kClose };

CommentMarker comment_marker(const char* line) {
  const std::size_t first = std::strspn(line, " \t\n");
  const char* open = std::strstr(line, "__COMMENT");
  if (open == line + first) return CommentMarker::kOpen;
  const char* close = std::strstr(line, "/__COMMENT");
  if (close == line + first) return CommentMarker::kClose;
  return CommentMarker::kNone;
}

char* read_file_line(tarq_sys* sys, char* line, std::FILE* file) {
  InputFileRecord* record = TARQ_find_input_file(sys, file);
  if (record != nullptr && record->pushed_back != 0) {
    record->pushed_back = 0;
    TARQ_set_input_location(sys, record);
    if (record->last_line.empty()) return nullptr;
    const std::size_t length = std::min(record->last_line.size(), kLinePieceLength);
    std::memcpy(line, record->last_line.data(), length);
    line[length] = '\0';
    return line;
  }
  int depth = 0;
  while (true) {
    if (std::fgets(line, kInputLineSize, file) == nullptr) {
      line[0] = '\0';
      if (record != nullptr) record->last_line.clear();
      TARQ_set_input_location(sys, record);
      return nullptr;
    }
    if (record != nullptr) ++record->line_number;
    if (skip_file_line(line, file)) continue;
    const CommentMarker marker = comment_marker(line);
    if (marker == CommentMarker::kOpen) {
      ++depth;
      if (depth > 0) continue;
      break;
    }
    if (marker == CommentMarker::kClose) {
      --depth;
      continue;
    }
    if (depth <= 0) break;
  }
  if (record != nullptr) {
    replace_decimal_commas(sys, line);
    record->last_line = line;
  }
  TARQ_set_input_location(sys, record);
  return line;
}

// The number of the model-text line that starts at `start`, counted from the
// line found last, so that reading a text line by line stays linear.
int model_text_line_at(tarq_sys* sys, std::size_t start) {
  const std::string& text = model_text(sys);
  std::size_t from = static_cast<std::size_t>(std::max(sys->model_text_line_position, 0));
  int line = sys->model_text_line_number;
  if (from > text.size() || line < 1) {
    from = 0;
    line = 1;
  }
  if (start >= from) {
    line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                        text.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
  } else {
    line -= static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(start),
                                        text.begin() + static_cast<std::ptrdiff_t>(from), '\n'));
  }
  sys->model_text_line_position = static_cast<int>(start);
  sys->model_text_line_number = line;
  return line;
}

// While the model text holds a model file, a line's location is its file
// and line number, as for lines read from the file itself.
void set_model_text_location(tarq_sys* sys, std::size_t start) {
  if (sys->model_text_file.empty()) return;
  input_location(sys) = fmt::format("File: {:s}, line {:d}\n", sys->model_text_file, model_text_line_at(sys, start));
}

// Lines of the model text: like a file without comment blocks. A line
// longer than a piece comes back in pieces, as from a file, and a last line
// without a line end is returned too.
char* read_model_text_line(tarq_sys* sys, char* line) {
  const std::string& text = model_text(sys);
  int& position = model_text_position(sys);
  while (true) {
    if (text.empty() || position < 0 || static_cast<std::size_t>(position) >= text.size()) return nullptr;
    const std::size_t start = static_cast<std::size_t>(position);
    const std::size_t line_end = text.find('\n', start);
    const std::size_t whole = (line_end == std::string::npos) ? text.size() - start : line_end - start + 1;
    // A skipped line is skipped whole: a piece of blanks at the start of a
    // longer line is no blank line, and the rest of a long comment line is
    // no line of its own.
    if (is_skipped_text_line(std::string_view(text).substr(start, whole))) {
      position = static_cast<int>(start + whole);
      continue;
    }
    const std::size_t length = std::min(whole, kLinePieceLength);
    std::memcpy(line, text.data() + start, length);
    line[length] = '\0';
    position = static_cast<int>(start + length);
    set_model_text_location(sys, start);
    break;
  }
  replace_decimal_commas(sys, line);
  return line;
}

// Moves the model-text position back to the start of the line (or line
// piece) returned last.
void unread_model_text_line(tarq_sys* sys) {
  const std::string& text = model_text(sys);
  int& position = model_text_position(sys);
  if (text.empty() || position <= 0) return;
  const std::size_t end = std::min(static_cast<std::size_t>(position), text.size());
  // The line returned last ends just before `end` (with its line end when it
  // had one); its start follows the line end before it.
  std::ptrdiff_t scan = static_cast<std::ptrdiff_t>(end) - 2;
  while (scan >= 0 && text[static_cast<std::size_t>(scan)] != '\n') --scan;
  const std::size_t line_start = static_cast<std::size_t>(scan + 1);
  const std::size_t last = end - 1;
  const std::size_t piece_start = line_start + ((last - line_start) / kLinePieceLength) * kLinePieceLength;
  position = static_cast<int>(piece_start);
}

}  // namespace

std::FILE* TARQ_fopen(const char* path, const char* mode, int& error) {
  errno = 0;
  std::FILE* file = (path == nullptr || mode == nullptr) ? nullptr : std::fopen(path, mode);
  error = errno;
  return file;
}

std::FILE* TARQ_open_input_file(tarq_sys* sys, const char* path, const char* mode, int& error) {
  std::FILE* file = TARQ_fopen(path, mode, error);
  if (file != nullptr) TARQ_register_input_file(sys, file, path);
  return file;
}

void TARQ_register_input_file(tarq_sys* sys, std::FILE* file, const char* name) {
  if (InputFileRecord* record = TARQ_find_input_file(sys, file)) {
    record->pushed_back = 0;
    record->last_line.clear();
    record->line_number = 0;
    return;
  }
  auto record = std::make_unique<InputFileRecord>();
  record->file = file;
  if (name != nullptr) record->name = std::string(name);
  std::unique_ptr<InputFileRecord>& head = input_file_list(sys);
  record->next = std::move(head);
  head = std::move(record);
}

int TARQ_close_input_file(tarq_sys* sys, std::FILE* file) {
  if (file == nullptr) return EOF;
  TARQ_forget_input_file(sys, file);
  return std::fclose(file);
}

void TARQ_forget_input_file(tarq_sys* sys, std::FILE* file) {
  if (file == nullptr) return;
  std::unique_ptr<InputFileRecord>* link = &input_file_list(sys);
  while (*link != nullptr) {
    if ((*link)->file == file) {
      std::unique_ptr<InputFileRecord> removed = std::move(*link);
      *link = std::move(removed->next);
      return;
    }
    link = &(*link)->next;
  }
}

InputFileRecord* TARQ_find_input_file(const tarq_sys* sys, const std::FILE* file) {
  if (file == nullptr) return nullptr;
  for (InputFileRecord* record = input_file_list(sys).get(); record != nullptr; record = record->next.get()) {
    if (record->file == file) return record;
  }
  return nullptr;
}

int TARQ_set_decimal_comma(tarq_sys* sys, int flag) {
  const int previous = decimal_comma(sys);
  decimal_comma(sys) = flag;
  return previous;
}

char* read_input_line(tarq_sys* sys, char* line, std::FILE* file) {
  if (line == nullptr) return nullptr;
  return file != nullptr ? read_file_line(sys, line, file) : read_model_text_line(sys, line);
}

void TARQ_unread_line(tarq_sys* sys, std::FILE* file) {
  if (file == nullptr) {
    unread_model_text_line(sys);
    return;
  }
  if (InputFileRecord* record = TARQ_find_input_file(sys, file)) record->pushed_back = 1;
}

void TARQ_set_input_location(tarq_sys* sys, const InputFileRecord* record) {
  if (record != nullptr && record->name.has_value()) {
    input_location(sys) = fmt::format("File: {:s}, line {:d}\n", *record->name, record->line_number);
  } else {
    input_location(sys).clear();
  }
}

std::string TARQ_add_default_extension(std::string_view given, std::string_view extension,
                                       std::string_view default_name) {
  std::string name(given.empty() ? default_name : given);
  if (name.find('.') == std::string::npos && !extension.empty()) {
    name += '.';
    name += extension;
  }
  return name;
}

void TARQ_set_model_name_suffix(tarq_sys* sys, std::string_view model_file_name) {
  const std::size_t underscore = model_file_name.rfind('_');
  if (underscore == std::string_view::npos) return;
  std::string_view suffix = model_file_name.substr(underscore + 1);
  suffix = suffix.substr(0, suffix.find('.'));
  if (tarq_global_settings* config = settings(sys)) config->model_name_suffix.assign(suffix);
}
