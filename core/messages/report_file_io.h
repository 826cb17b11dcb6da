// A text file the system writes on command (a report, a curve file), and
// what every writer shares about it: a file that cannot be opened, written
// or closed is reported by message 3460 with the system's reason (no such
// folder, permission denied, disk full ...), and the writer's status is that
// message's kind.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

class tarq_sys;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
// Closed unchecked when it goes out of scope; TARQ_close_report_file closes
// it and says whether every write reached the file.
using ReportFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens `name` in `mode`; when it cannot be opened, prints message 3460
// with the system's reason and leaves `status` at that message's kind, else 0.
ReportFile TARQ_open_report_file(tarq_sys* system, const std::string& name, int& status, const char* mode = "w");

// Flushes and closes the file. When a write or the close failed (a full
// disk), prints message 3460 with the system's reason and returns its kind;
// 0 otherwise and for a file not open.
int TARQ_close_report_file(tarq_sys* system, ReportFile& file, const std::string& name);

// The same check for a stream the writer does not own (standard output or
// the caller's file): flushes it; a failed write gives message 3460 with
// `name` and its kind.
int TARQ_check_report_stream(tarq_sys* system, std::FILE* stream, const std::string& name);

// Writes `text` whole into a new file `name` (an existing one is replaced):
// 0, or the kind of message 3460 with the reason.
int TARQ_write_report_text(tarq_sys* system, const std::string& name, const std::string& text);

// Message 3460 for `name` with the reason of the error number `error` (0:
// the file could not be written); returns its kind. A name too long for a
// message is cited by its beginning.
int TARQ_report_unwritten_file(tarq_sys* system, const std::string& name, int error);
