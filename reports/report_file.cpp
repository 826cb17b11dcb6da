#include "reports/report_file.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"

namespace {

std::string reason_text(int error) {
  return fmt::format("Reason: {:s}", error != 0 ? std::strerror(error) : "the file could not be written");
}

int report_failure(tarq_sys* system, const std::string& name, int error) {
  return TARQ_mess_print_mess_detail(system, reason_text(error), kMessageFileLocked, name.c_str());
}

}  // namespace

ReportFile TARQ_open_report_file(tarq_sys* system, const std::string& name, int& status, const char* mode) {
  errno = 0;
  ReportFile file(std::fopen(name.c_str(), mode));
  status = file ? 0 : report_failure(system, name, errno);
  errno = 0;
  return file;
}

int TARQ_close_report_file(tarq_sys* system, ReportFile& file, const std::string& name) {
  if (!file) return 0;
  std::FILE* stream = file.release();
  const bool written = std::fflush(stream) == 0 && std::ferror(stream) == 0;
  int error = errno;
  const bool closed = std::fclose(stream) == 0;
  if (written && !closed) error = errno;
  return written && closed ? 0 : report_failure(system, name, error);
}

int TARQ_check_report_stream(tarq_sys* system, std::FILE* stream, const std::string& name) {
  if (stream == nullptr) return 0;
  if (std::fflush(stream) == 0 && std::ferror(stream) == 0) return 0;
  const int error = errno;
  std::clearerr(stream);
  return report_failure(system, name, error);
}

int TARQ_finish_report_output(tarq_sys* system, ReportFile& own_file, std::FILE* stream, const std::string& name) {
  if (own_file) return TARQ_close_report_file(system, own_file, name);
  return TARQ_check_report_stream(system, stream, "standard output");
}

std::string TARQ_scenario_file_name(const tarq_sys* system, const std::string& name, int s) {
  if (system->n_scenarios <= 1) return name;
  const std::size_t folder_end = name.rfind('/');
  const std::size_t own_start = folder_end == std::string::npos ? 0 : folder_end + 1;
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < own_start) dot = name.size();
  std::string scenario_name = name;
  scenario_name.insert(dot, fmt::format("_{:04d}", s + 1));
  return scenario_name;
}

bool TARQ_has_optimisation_results(const tarq_sys* system) { return system->results_valid; }

int TARQ_refuse_without_results(tarq_sys* system, const char* command) {
  const std::string text = fmt::format("{:s}: there are no results to write; run an optimisation first", command);
  return TARQ_mess_print_mess(system, kMessageErrorText, text.c_str());
}
