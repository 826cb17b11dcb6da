// What every report writer shares about its files beyond opening and closing
// them (core/messages/report_file_io.h): the output of a writer that writes
// to standard output without a file of its own, the name of each scenario's
// file, and the refusals of a writer that has nothing to write.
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

// Whether the last simulation ("start tarqsim") wrote results onto the
// objects for at least one scenario, and no other model or time axis came in
// since.
bool TARQ_has_simulation_results(const tarq_sys* system);
// Whether the last simulation ran scenario s (from 0) and wrote its series.
bool TARQ_scenario_simulated(const tarq_sys* system, int s);
// A simulated writer passes over a scenario the last simulation did not run
// (it refused or failed it): warning 3331 naming the command and the
// scenario; returns 0. The earlier series of that scenario are not its
// results.
int TARQ_skip_unsimulated_scenario(tarq_sys* system, const char* command, int s);
// Whether the model has a watercourse (reservoirs, plants, gates, junctions,
// junction gates, tunnels or creek intakes), which the simulated tables and
// series are about.
bool TARQ_has_watercourse(const tarq_sys* system);
// Refuses a writer of simulated results before any simulation: message 3541
// "<command>: there are no simulated results to write; run "start tarqsim"
// first", and its kind.
int TARQ_refuse_without_simulation(tarq_sys* system, const char* command);

// Refuses `command` when nothing it could write applies to the model:
// message 3541 "<command>: <reason>; nothing written", and its kind. A
// command never succeeds without writing anything.
int TARQ_refuse_nothing_to_write(tarq_sys* system, const char* command, const std::string& reason);
