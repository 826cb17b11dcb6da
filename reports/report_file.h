// What every report writer shares about its files beyond opening and closing
// them (core/messages/report_file_io.h): the output of a writer that writes
// to standard output without a file of its own, the name of each scenario's
// file, and the refusal of a writer that has no results to write.
#pragma once

#include <cstdio>
#include <string>

#include "core/messages/report_file_io.h"

class tarq_sys;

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
