// A text file opened for writing a report, and what every report writer
// shares about its files: the message and status of a file that cannot be
// opened, written or closed, the name of each scenario's file, and the
// refusal of a writer that has no results to write.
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
// with the system's reason (no such folder, permission denied ...) and
// leaves `status` at that message's kind, else 0.
ReportFile TARQ_open_report_file(tarq_sys* system, const std::string& name, int& status, const char* mode = "w");

// Flushes and closes the file. When a write or the close failed (a full
// disk), prints message 3460 with the system's reason and returns its kind;
// 0 otherwise and for a file not open.
int TARQ_close_report_file(tarq_sys* system, ReportFile& file, const std::string& name);

// The same check for a stream the writer does not own (standard output or
// the caller's file): flushes it; a failed write gives message 3460 with
// `name` and its kind.
int TARQ_check_report_stream(tarq_sys* system, std::FILE* stream, const std::string& name);

// Closes `own_file` when the writer opened one, else checks `stream`
// (standard output); 0, or the kind of message 3460.
int TARQ_finish_report_output(tarq_sys* system, ReportFile& own_file, std::FILE* stream, const std::string& name);

// The file of scenario s: with several scenarios "_0001", "_0002", ... (s + 1
// in four digits) goes before the extension of the file's own name (at the
// end when it has none), so that no scenario overwrites another; with one
// scenario the name is unchanged.
std::string TARQ_scenario_file_name(const tarq_sys* system, const std::string& name, int s);

// Whether the objects hold results of the model now loaded: its last run
// solved it and succeeded, and no model was read in since.
bool TARQ_has_optimisation_results(const tarq_sys* system);
// Refuses `command` without such results: prints message 3541 "<command>:
// there are no results to write; run an optimisation first" and returns its
// kind.
int TARQ_refuse_without_results(tarq_sys* system, const char* command);
