#include "formats/ascii/reading/ascii_model_file.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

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

}  // namespace

std::FILE* TARQ_open_model_file(tarq_sys* sys, const std::string& name, std::string& resolved) {
  resolved = name;
  for (const std::string& candidate : model_file_candidates(name)) {
    if (std::FILE* file = try_open(sys, candidate)) {
      resolved = candidate;
      return file;
    }
  }
  return nullptr;
}

bool TARQ_model_file_present(const std::string& name) {
  for (const std::string& candidate : model_file_candidates(name)) {
    if (std::FILE* file = std::fopen(candidate.c_str(), "r")) {
      std::fclose(file);
      return true;
    }
  }
  return false;
}

int TARQ_read_model_file(tarq_sys* sys, const std::string& name, int& errors, int& warnings) {
  errors = 0;
  warnings = 0;
  std::string resolved;
  std::FILE* file = TARQ_open_model_file(sys, name, resolved);
  if (file == nullptr) {
    ++errors;
    return TARQ_mess_set_mess(sys, kMessageDataFileNotFound, name.c_str());
  }
  // Only a file that is there changes the model.
  if (!sys->time_resolution && sys->settings) {
    sys->set_time_resolution(sys->settings->start_time, sys->settings->end_time);
  }
  TARQ_close_input_file(sys, file);
  TARQ_mess_print_mess(sys, kMessageReadingDataFile, resolved.c_str());
  std::string text = ModelFileToString(resolved.c_str());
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
