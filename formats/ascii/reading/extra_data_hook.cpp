#include "formats/ascii/reading/extra_data_hook.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "commands/command_file_runner.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "formats/ascii/reading/ascii_model_file.h"

namespace {

// The command file of each command-file point; its case-specific companion is
// the case name, '_' and the same name.
std::string_view command_file_of_point(int point) {
  switch (point) {
    case 0: return "cmd_q";
    case 1: return "cmd_start_sim";
    case 3: return "init_start_sim";
    default: return {};
  }
}

bool succeeded(int status) { return status == 0 || status == 2 || status == 3; }

// Runs one command file of the folder when it is there; a missing file is
// no error.
int run_if_present(tarq_sys* sys, const std::string& path, int interactive, int batch) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return 0;
  return TARQ_worst_status(0, TARQ_read_command_file(sys, nullptr, path.c_str(), interactive, batch, 0));
}

bool is_readable_file(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

std::string case_name_of(const tarq_sys* sys) {
  return sys->settings != nullptr ? sys->settings->model_name_suffix : std::string();
}

// Point 2: the extra model file named by the setting extra_file_name, else
// the case's "_extra_data.ascii" file; none there is no error.
int read_extra_model_file(tarq_sys* sys, const std::string& base) {
  std::string path;
  const std::string extra_file = sys->settings != nullptr ? sys->settings->extra_file_name : std::string();
  if (!extra_file.empty() && is_readable_file(base + extra_file)) {
    path = base + extra_file;
  } else if (const std::string case_name = case_name_of(sys); !case_name.empty()) {
    path = base + case_name + "_extra_data.ascii";
    if (!is_readable_file(path)) return 0;
  } else {
    return 0;
  }
  int errors = 0;
  int warnings = 0;
  return TARQ_worst_status(0, TARQ_read_model_file(sys, path, errors, warnings));
}

}  // namespace

int TARQ_run_extra_data(tarq_sys* sys, int interactive, int batch, int point) {
  const char* folder = std::getenv("TARQ_EXTRA_DATA");
  if (folder == nullptr || sys == nullptr) return 0;
  const std::string base = std::string(folder) + '/';
  if (point == 2) return read_extra_model_file(sys, base);
  const std::string_view name = command_file_of_point(point);
  if (name.empty()) return 0;
  int status = run_if_present(sys, base + std::string(name), interactive, batch);
  const std::string case_name = case_name_of(sys);
  if (succeeded(status) && !case_name.empty()) {
    status = TARQ_worst_status(status, run_if_present(sys, base + case_name + '_' + std::string(name), interactive, batch));
  }
  return status;
}

namespace {

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_set_extra_data_runner(TARQ_run_extra_data);
  return true;
}();

}  // namespace
