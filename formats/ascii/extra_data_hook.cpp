#include "formats/ascii/extra_data_hook.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "commands/command_file_runner.h"
#include "core/global_settings.h"
#include "core/messages.h"
#include "core/tarq_sys.h"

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

}  // namespace

int TARQ_run_extra_data(tarq_sys* sys, int interactive, int batch, int point) {
  const char* folder = std::getenv("TARQ_EXTRA_DATA");
  const std::string_view name = command_file_of_point(point);
  if (folder == nullptr || name.empty() || sys == nullptr) return 0;
  const std::string base = std::string(folder) + '/';
  int status = run_if_present(sys, base + std::string(name), interactive, batch);
  const std::string case_name = sys->settings != nullptr ? sys->settings->model_name_suffix : std::string();
  if (succeeded(status) && !case_name.empty()) {
    status = TARQ_worst_status(status, run_if_present(sys, base + case_name + '_' + std::string(name), interactive, batch));
  }
  return status;
}
