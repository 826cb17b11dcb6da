/*
 * Writes one scenario's results as a time-series report, to a named file or to standard output, as
 * text or XML. The entry point clamps the step range, builds the name, opens the file and packs
 * stream, separator, range and scenario into one SectionOutput that each section writer receives.
 * The writers run in a fixed order, and two per-step totals carry production and consumption from
 * the plant sections to the market sections. The XML form puts a head and a tail around the same
 * sections.
 */
#include "reports/result_series_file.h"

#include <cstdio>
#include <memory>

#include "core/settings/global_settings.h"
#include "core/settings/input_files.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "formats/ascii/writing/txy_xml_writer.h"
#include "reports/report_file.h"
#include "reports/result_sections.h"

namespace {

using SectionWriter = int (*)(const SectionOutput&);

// The section writers after the plant and market sections, in file order.
// The reservoir penalty writer runs the area load-penalty and restriction
// writers after the reservoirs.
// clang-format off
constexpr SectionWriter kWritersBeforePlants[] = {
    TARQ_write_reservoir_sections,
    TARQ_write_reservoir_inflow_sections,
    TARQ_write_junction_sections,
    TARQ_write_junction_gate_flow_sections,
    TARQ_write_junction_gate_schedule_sections,
    TARQ_write_gate_sections,
    TARQ_write_gate_min_flow_sections,
};
constexpr SectionWriter kWritersAfterMarkets[] = {
    TARQ_write_area_load_sections,
    TARQ_write_reservoir_penalty_sections,
    TARQ_write_spinning_reserve_sections,
    TARQ_write_reserve_group_sections,
    TARQ_write_discharge_group_sections,
    TARQ_write_contract_sections,
    TARQ_write_objective_sections,
    TARQ_write_tunnel_sections,
    TARQ_write_river_sections,
};
// clang-format on

const char* form_extension(int form) { return form == kSeriesXmlForm ? "xml" : "ser"; }

// The range must be clamped before this call, because its length sizes both totals: steps 10 to 34
// give 24 points, with step 10 at position 0. The plant writer adds into the totals and the market
// writer takes them afterwards, so those two calls cannot change places.
void write_sections(const SectionOutput& out, int case_index) {
  const int points = out.to - out.from;
  auto total_production = TARQ_result_work_series(out.system, points, 104, true);
  auto total_consumption = TARQ_result_work_series(out.system, points, 104, true);
  for (SectionWriter writer : kWritersBeforePlants) writer(out);
  TARQ_write_plant_result_sections(out, *total_production, *total_consumption);
  TARQ_write_unit_input_sections(out);
  TARQ_write_area_market_sections(out, *total_production, *total_consumption, case_index);
  for (SectionWriter writer : kWritersAfterMarkets) writer(out);
}

}  // namespace

std::string TARQ_result_series_file_name(const tarq_sys* system, const std::string& name, int form) {
  std::string file_name = TARQ_add_default_extension(name, form_extension(form), name);
  const std::string& system_name = system->settings->model_name_suffix;
  if (form == kSeriesXmlForm && system->settings->use_xml_system_name == 1 && !system_name.empty()) {
    const std::size_t dot = file_name.find('.');
    // With the suffix "north", "res" has become "res.xml" by now and ends as "res_north.xml". A
    // name without '.' would get the suffix at its end.
    file_name.insert(dot == std::string::npos ? file_name.size() : dot, "_" + system_name);
  }
  return file_name;
}

int TARQ_write_result_series_file(tarq_sys* system, const char* name, int case_index, const char* sep, int form,
                                  int from, int to, int s, bool compress) {
  const TimeResolution* axis = system->time_resolution.get();
  // Has to come before SectionOutput is filled, which hands from and to on to the writers.
  TARQ_clamp_result_range(system, from, to);
  ReportFile own_file;
  std::FILE* file = stdout;
  const std::string file_name =
      name != nullptr ? TARQ_scenario_file_name(system, TARQ_result_series_file_name(system, name, form), s) : "";
  if (name != nullptr) {
    int status = 0;
    own_file = TARQ_open_report_file(system, file_name, status);
    // A failed open ends the call with the opener's status, before anything is written.
    if (!own_file) return status;
    file = own_file.get();
  }
  const bool xml = form == kSeriesXmlForm;
  if (xml) write_txy_xml_head(file);
  // Each section writer writes what the model has: a model without
  // reservoirs still has its market, contract and objective sections.
  if (axis != nullptr) {
    TARQ_fprintf(file, "%s", kResultSeriesHeader);
    const SectionOutput out{system, file, sep, xml, from, to, s, compress};
    write_sections(out, case_index);
    if (xml) write_txy_xml_tail(file);
  }
  return TARQ_finish_report_output(system, own_file, file, file_name);
}
