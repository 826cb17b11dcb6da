#include "reports/report_file.h"

#include "core/messages/messages.h"

namespace {

constexpr int kFileLocked = 3460;

}  // namespace

ReportFile TARQ_open_report_file(tarq_sys* system, const std::string& name, int& status) {
  ReportFile file(std::fopen(name.c_str(), "w"));
  status = file ? 0 : TARQ_mess_print_mess(system, kFileLocked, name.c_str());
  return file;
}
