// A text file opened for writing a report, closed when it goes out of scope.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

class tarq_sys;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using ReportFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens `name` for writing; when it cannot be opened, prints message 3460
// and leaves `status` at that message's kind.
ReportFile TARQ_open_report_file(tarq_sys* system, const std::string& name, int& status);
