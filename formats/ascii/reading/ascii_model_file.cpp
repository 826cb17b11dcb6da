#include "formats/ascii/reading/ascii_model_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/input_files.h"
#include "core/string_utils.h"
#include "core/tarq_sys.h"
#include "formats/ascii/reading/ascii_model_reader.h"

namespace {

// One try to open; a file refused with permission denied is reported.
std::FILE* try_open(tarq_sys* sys, const std::string& name) {
  int error = 0;
  std::FILE* file = TARQ_open_input_file(sys, name.c_str(), "r", error);
  if (file == nullptr && error == EACCES) TARQ_mess_print_mess(sys, kMessageFileLocked, name.c_str());
  return file;
}

// While a model file is read as model text, lines are located in that file;
// afterwards the text, its position and the location are cleared, also when
// the reader throws.
class ModelFileText {
 public:
  ModelFileText(tarq_sys& sys, const std::string& file_name, std::string text) : sys_(sys) {
    sys_.model_text = std::move(text);
    sys_.model_text_position = 0;
    sys_.model_text_file = file_name;
    sys_.model_text_line_position = 0;
    sys_.model_text_line_number = 1;
  }
  ~ModelFileText() {
    sys_.model_text.clear();
    sys_.model_text_position = 0;
    sys_.model_text_file.clear();
    sys_.input_location.clear();
  }
  ModelFileText(const ModelFileText&) = delete;
  ModelFileText& operator=(const ModelFileText&) = delete;

 private:
  tarq_sys& sys_;
};

}  // namespace

namespace {

// The names a model file is looked for under, in order: the name itself when
// it holds a '.', the name with ".ascii" appended, and the bare name when it
// holds no '.'.
std::vector<std::string> model_file_candidates(const std::string& name) {
  const bool has_point = name.find('.') != std::string::npos;
  std::vector<std::string> names;
  if (has_point) names.push_back(name);
  names.push_back(name + ".ascii");
  if (!has_point) names.push_back(name);
  return names;
}

// A folder opens for reading on this system, and reads as nothing.
bool is_folder(const std::string& name) {
  std::error_code ignored;
  return std::filesystem::is_directory(name, ignored);
}

// The first candidate that is a folder, or empty.
std::string folder_given(const std::string& name) {
  for (const std::string& candidate : model_file_candidates(name)) {
    if (is_folder(candidate)) return candidate;
  }
  return {};
}

bool only_blanks(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

// A read that would read nothing is refused: the model, and the results of
// its last run, stay as they were.
int refuse_reading_nothing(tarq_sys* sys, int& errors, const std::string& why) {
  ++errors;
  const std::string text = fmt::format("Reading data from file failed. {:s}; nothing is read", why);
  return TARQ_mess_print_mess(sys, kMessageInputErrorText, text.c_str());
}

}  // namespace

std::FILE* TARQ_open_model_file(tarq_sys* sys, const std::string& name, std::string& resolved) {
  resolved = name;
  for (const std::string& candidate : model_file_candidates(name)) {
    if (is_folder(candidate)) continue;
    if (std::FILE* file = try_open(sys, candidate)) {
      resolved = candidate;
      return file;
    }
  }
  return nullptr;
}

int TARQ_read_model_file(tarq_sys* sys, const std::string& name, int& errors, int& warnings,
                         const ModelFileRead& how) {
  errors = 0;
  warnings = 0;
  std::string resolved;
  std::FILE* file = TARQ_open_model_file(sys, name, resolved);
  if (file == nullptr) {
    if (const std::string folder = folder_given(name); !folder.empty()) {
      return refuse_reading_nothing(sys, errors, fmt::format("{:s} is a folder, not a model file", folder));
    }
    ++errors;
    return TARQ_mess_set_mess(sys, kMessageDataFileNotFound, name.c_str());
  }
  TARQ_close_input_file(sys, file);
  std::string text = ModelFileToString(resolved.c_str());
  if (how.refuse_empty && only_blanks(text)) {
    return refuse_reading_nothing(sys, errors, fmt::format("File {:s} holds no model", resolved));
  }
  // Only a file that is read changes the model.
  if (how.before_reading) how.before_reading();
  if (!sys->time_resolution && sys->settings) {
    sys->set_time_resolution(sys->settings->start_time, sys->settings->end_time);
  }
  TARQ_mess_print_mess(sys, kMessageReadingDataFile, resolved.c_str());
  if (text.empty()) return 0;
  int status = 0;
  TARQ_mess_mark_errors(sys);
  {
    const ModelFileText reading(*sys, resolved, std::move(text));
    status = TARQ_worst_status(0, TARQ_read_ascii_model(sys, nullptr, errors, warnings));
  }
  // The summary names the file that was read, as message 1000 did; a failed
  // read counts at least every error printed while it was read and names
  // the first.
  if (status == 2) return TARQ_mess_set_mess(sys, kMessageFileReadWarnings, resolved.c_str(), warnings);
  if (status == 4) {
    errors = std::max(errors, TARQ_mess_errors_since_mark(sys));
    const int kind = TARQ_mess_set_mess(sys, kMessageFileReadErrors, resolved.c_str(), errors, warnings);
    const std::string first = TARQ_mess_first_error_since_mark(sys);
    if (!first.empty()) TARQ_mess_append_pending_text(sys, ("The first error: " + first).c_str());
    return kind;
  }
  return status;
}
