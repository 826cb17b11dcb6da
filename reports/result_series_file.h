// The formatted time-series result file: the result series of one scenario
// over a range of model steps, one section per series, as series text
// ("ser") or XML ("xml"); and the plant, generator and pump result sections
// it shares with the simulation series files.
#pragma once

#include <string>

class TimeSeries;
class tarq_sys;
struct SectionOutput;

inline constexpr int kSeriesTextForm = 0;
inline constexpr int kSeriesXmlForm = 1;

// The file's name: `name` with "." and the form's extension appended when it
// holds no '.'; in the XML form, with `use_xml_system_name` set and a system
// name, "_" and that name inserted before the first '.'.
std::string TARQ_result_series_file_name(const tarq_sys* system, const std::string& name, int form);

// Writes the file for scenario s over the model steps [from, to) (`to` 0:
// the horizon's end), with several scenarios to scenario s's own file
// ("res_0002.ser"); a null name writes to standard output. `case_index` is
// printed as the index of the CASE balance. 0, or the kind of message 3460
// when the file cannot be opened, written or closed. Without a time axis
// the file stays empty (XML: its head alone); a model without reservoirs
// has the sections of what it has (markets, contracts, the objective).
int TARQ_write_result_series_file(tarq_sys* system, const char* name, int case_index, const char* sep, int form,
                                  int from, int to, int s, bool compress);

// The PLANT, GENERATOR and PUMP result sections of every plant. Each step's
// plant production and consumption are added into the two per-step totals
// (at the step's position in the range). The worst status of the
// marginal-cost computations; 0 without plants.
int TARQ_write_plant_result_sections(const SectionOutput& out, TimeSeries& total_production,
                                     TimeSeries& total_consumption);

// The header text both forms begin with.
inline constexpr const char* kResultSeriesHeader =
    "This file contains formatted results as time-series\nSee if necessary specifications for the file.\n";
