// The schedule file for the simulator: the optimised gate discharges,
// junction-gate schedules and unit schedules of one scenario, written as
// keyword sections of the ASCII model format so that "read model" loads them
// as the schedules of a later simulation.
#include <cstddef>
#include <memory>
#include <string>

#include "core/connections/object_tables.h"
#include "core/settings/input_files.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "formats/ascii/writing/ascii_block_writers.h"
#include "objects/pump/pump_state.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/junction/junction_gate.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "reports/report_file.h"
#include "reports/result_sections.h"
#include "reports/sim_series_files.h"

namespace {

constexpr int kRegularGate = 0;
constexpr int kBypassGate = 2;

// What every section of the file shares.
struct ScheduleOutput {
  tarq_sys* system;
  std::FILE* file;
  const char* sep;
  int from;
  int to;
  int scenario;
  bool compress;
};

std::unique_ptr<TimeSeries> sliced(const ScheduleOutput& out, const TimeSeries& series, int to) {
  std::unique_ptr<TimeSeries> slot;
  TimeSeries::slice(slot, series, out.system, out.from, to, out.compress);
  return slot;
}

// A gate is scheduled by its discharge unless it spills or its flow follows
// the level difference; a bypass gate always is.
bool gate_takes_schedule(const tarq_gate& gate) {
  if (gate.special_type == kBypassGate) return true;
  return gate.special_type == kRegularGate && !TARQ_gate_is_deltameter(gate.record);
}

// The schedule flag is on from the first point of the discharge on.
void write_flag_block(const ScheduleOutput& out, const TimeSeries& discharge) {
  const char* s = out.sep;
  char time_unit[32] = {};
  TARQ_unit_name(discharge.time_unit, time_unit);
  TARQ_fprintf(out.file, "#Id;Number;Start_Time;Time_unit;Period;Data_type;Y_unit;Pts;\n");
  TARQ_fprintf(out.file, "%6d%s%6d%s%s%s%s%s%6d%s%6d%s%s%s%6d%s\n", discharge.id, s, discharge.number, s,
               discharge.start_text(), s, time_unit, s, discharge.period, s, discharge.interpolation, s, "No_unit", s,
               discharge.point_count(), s);
  TARQ_fprintf(out.file, "#            Time;      f(t);\n");
  TARQ_fprintf(out.file, "%s%s%i%s\n", discharge.start_text(), s, 1, s);
}

// The keyword line of a gate section. The reader takes a number after the
// name as a scenario, so the line ends after the name; the old gate format
// puts a line "1" after it.
void write_gate_line(const ScheduleOutput& out, const tarq_gate& gate, const char* attribute) {
  TARQ_fprintf(out.file, "\n\nGATE%s%s%s%s%s\n", out.sep, attribute, out.sep, gate.name.c_str(), out.sep);
  if (out.system->old_gate_format != 0) TARQ_fprintf(out.file, "1\n");
}

void write_gate_sections(const ScheduleOutput& out) {
  for (const tarq_gate& gate : gates_of(out.system)) {
    if (!gate.discharge || !gate_takes_schedule(gate)) continue;
    const std::unique_ptr<TimeSeries> discharge = sliced(out, *gate.discharge, out.to);
    write_gate_line(out, gate, "schedule_flag");
    write_flag_block(out, *discharge);
    write_gate_line(out, gate, "schedule");
    write_txy_block(out.file, *discharge, out.sep, out.scenario);
  }
}

void write_junction_gate_sections(const ScheduleOutput& out) {
  for (const tarq_junction_gate& gate : junction_gates_of(out.system)) {
    if (!gate.schedule) continue;
    TARQ_fprintf(out.file, "\n\nJUNCTION_GATE%sschedule%s%s\n", out.sep, out.sep, gate.name.c_str());
    write_txy_block(out.file, *sliced(out, *gate.schedule, out.to), out.sep, out.scenario);
  }
}

void write_unit_section(const ScheduleOutput& out, const char* unit, const char* attribute, const tarq_plant& plant,
                        int number, const TimeSeries* series) {
  if (series == nullptr) return;  // no run has filled it
  const char* s = out.sep;
  TARQ_fprintf(out.file, "\n\n%s%s%s%s%s%s%i%s\n", unit, s, attribute, s, plant.name.c_str(), s, number, s);
  write_txy_block(out.file, *sliced(out, *series, out.to), s, out.scenario);
}

void write_unit_sections(const ScheduleOutput& out, bool m3s) {
  for (const tarq_plant& plant : plants_of(out.system)) {
    int k = 0;
    for (const tarq_generator* generator : plant.generators) {
      ++k;
      if (m3s) write_unit_section(out, "GENERATOR", "discharge_schedule", plant, k, generator->discharge.get());
      else write_unit_section(out, "GENERATOR", "schedule", plant, k, generator->production.get());
    }
    k = 0;
    for (const tarq_pump* pump : plant.pumps) {
      ++k;
      // Discharge schedules replay pumps by their upflow, single-point
      // pumps too: the simulator drives every pump by its upflow then.
      if (m3s) {
        write_unit_section(out, "PUMP", "upflow_schedule", plant, k, pump->upflow.get());
      } else if (TARQ_pump_has_single_point_curve(*pump)) {
        write_unit_section(out, "PUMP", "committed", plant, k, pump->committed_work.get());
      } else {
        write_unit_section(out, "PUMP", "consumption_schedule", plant, k, pump->consumption.get());
      }
    }
  }
}

}  // namespace

int TARQ_write_optres_file(tarq_sys* system, const char* name, const char* sep, int from, int to, int s,
                           bool compress, bool m3s) {
  TARQ_clamp_result_range(system, from, to);
  const std::string given = name != nullptr ? name : "";
  int status = 0;
  const std::string file_name = TARQ_add_default_extension(given, "ascii", "optres_for_tarqsim");
  ReportFile file = TARQ_open_report_file(system, file_name, status);
  if (!file) return status;
  if (system->time_resolution && system->object_tables.reservoirs.count >= 1) {
    const ScheduleOutput out{system, file.get(), sep, from, to, s, compress};
    write_gate_sections(out);
    write_junction_gate_sections(out);
    write_unit_sections(out, m3s);
  }
  return TARQ_close_report_file(system, file, file_name);
}

int TARQ_write_storage_sections(tarq_sys* system, std::FILE* file, const char* sep, int from, int to, int s,
                                bool compress) {
  const ScheduleOutput out{system, file, sep, from, to, s, compress};
  int status = 0;
  for (const tarq_reservoir& reservoir : reservoirs_of(system)) {
    if (!reservoir.storage) continue;
    TARQ_fprintf(file, "\n\nRESERVOIR%sstorage%s%s\n", sep, sep, reservoir.name.c_str());
    status = write_txy_block(file, *sliced(out, *reservoir.storage, to + 1), sep, s);
  }
  return status;
}
