// The sections of the formatted time-series result files: one section per
// result series, a header line and an ASCII value block in the series text
// form, one TXY element in the XML form. The section writers below choose
// the objects, series and names; the frames that order them are
// result_series_file.h and sim_series_files.h.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

class TimeSeries;
class tarq_sys;

// What every section writer of one file call shares: the stream, the field
// separator, the form, the range of model steps [from, to), the scenario
// written and whether repeated points are dropped when slicing.
struct SectionOutput {
  tarq_sys* system = nullptr;
  std::FILE* file = nullptr;
  const char* sep = ";";
  bool xml = false;
  int from = 0;
  int to = 0;
  int scenario = 0;
  bool compress = false;
  // The simulation series files: objects' simulated ("sim_") series stand
  // in for their optimised results where they have them.
  bool simulated = false;
};

// Whether the output's range of steps is the whole horizon.
bool TARQ_result_range_is_whole(const SectionOutput& out);

// The index of a section without one.
inline constexpr int kNoSectionIndex = -1;

// One section (0): "\n\n" type sep attribute sep [name sep] [index sep] "\n" and
// the value block of row `scenario`, or the XML element. A null name leaves
// the name field out, an empty one prints an empty field; the index is
// printed "%4i", or "%d" when `plain_index` is set.
int TARQ_write_result_section(const SectionOutput& out, const TimeSeries& series, const char* section,
                              const char* name, int index, const char* attribute, bool plain_index = false);
// The series sliced to the range and written as one section; nothing (0)
// for a missing series.
int TARQ_write_series_section(const SectionOutput& out, const TimeSeries* series, const char* section,
                              const char* name, int index, const char* attribute, bool plain_index = false);
// The optimised series, or with `out.simulated` the simulated one, which
// keeps its own start and time unit (the simulator's output steps) and is
// cut to the points [from, to) of the range (`whole`: all its points).
// Nothing (0) for a missing series.
int TARQ_write_result_or_sim_section(const SectionOutput& out, const TimeSeries* optimised,
                                     const TimeSeries* simulated, const char* section, const char* name, int index,
                                     const char* attribute, bool whole = false, bool plain_index = false);
// The series written whole as one section (sliced to the range when the
// range is not the whole horizon); nothing (0) for a missing series.
int TARQ_write_whole_section(const SectionOutput& out, const TimeSeries* series, const char* section,
                             const char* name, int index, const char* attribute);

// A value series with an optional flag series on the model's axis: point t
// holds the value at (t, scenario), or 1e40 where the flag is 0; sliced to
// the range, in one row that serves every scenario. Null without a value
// series.
std::unique_ptr<TimeSeries> TARQ_flagged_result_series(const SectionOutput& out, const TimeSeries* values,
                                                       const TimeSeries* flags);
int TARQ_write_flagged_section(const SectionOutput& out, const TimeSeries* values, const TimeSeries* flags,
                               const char* section, const char* name, int index, const char* attribute);

// A working series of n points on the model's time unit and start, one row,
// for the derived sections (totals, balances, plant quantities).
std::unique_ptr<TimeSeries> TARQ_result_work_series(const tarq_sys* system, int points, int y_unit,
                                                    bool scenario_dependent);
// The offset of the point of model step t in a section of the range: the
// start offset of step `from` plus the lengths of the steps before t; with
// simulated results present, `from`'s offset plus the simulator's output step
// per point.
int TARQ_result_point_offset(const tarq_sys* system, int from, int t);
// The range of model steps a file call writes: `to` 0 is the horizon's end,
// and both ends are kept within the horizon, `to` not below `from`.
void TARQ_clamp_result_range(const tarq_sys* system, int& from, int& to);
// Whether the offsets of stored result series are those of the simulator's
// output steps.
bool TARQ_sim_result_times(const tarq_sys* system);

// The section writers, one per group; each returns the status of its last
// print (0 when it wrote nothing).
int TARQ_write_reservoir_sections(const SectionOutput& out);          // volume, head, incr_cost (whole)
int TARQ_write_reservoir_inflow_sections(const SectionOutput& out);   // input inflow, flagged
int TARQ_write_junction_sections(const SectionOutput& out);
int TARQ_write_junction_gate_flow_sections(const SectionOutput& out);
int TARQ_write_junction_gate_schedule_sections(const SectionOutput& out);
int TARQ_write_creek_intake_sections(const SectionOutput& out);
int TARQ_write_gate_sections(const SectionOutput& out);           // discharge and penalties
int TARQ_write_gate_min_flow_sections(const SectionOutput& out);  // input min_flow, flagged
int TARQ_write_unit_input_sections(const SectionOutput& out);     // plant, generator and pump inputs
int TARQ_write_area_load_sections(const SectionOutput& out);
int TARQ_write_reservoir_penalty_sections(const SectionOutput& out);  // then the penalty sections
int TARQ_write_penalty_sections(const SectionOutput& out);
int TARQ_write_restriction_sections(const SectionOutput& out);  // restriction value series
int TARQ_write_spinning_reserve_sections(const SectionOutput& out);
int TARQ_write_reserve_group_sections(const SectionOutput& out);
int TARQ_write_discharge_group_sections(const SectionOutput& out);
int TARQ_write_contract_sections(const SectionOutput& out);
int TARQ_write_objective_sections(const SectionOutput& out);
int TARQ_write_tunnel_sections(const SectionOutput& out);
int TARQ_write_river_sections(const SectionOutput& out);
// AREA incr_cost, the market sales and purchases, the CASE totals and the
// CASE balance (index `case_index`) from the per-step plant production and
// consumption totals of the range.
int TARQ_write_area_market_sections(const SectionOutput& out, const TimeSeries& production,
                                    const TimeSeries& consumption, int case_index);
