/*
 * Writes the simulated series of one scenario as a run of sections, in text or XML. Both public
 * writers clamp the step range, open the named file or take standard output, and gather stream,
 * separator, range and scenario in one SectionOutput for the shared section writers. Its simulated
 * flag has to be set before the first section. The first writer ends with generator sections; the
 * second adds a header, the plant sections and the XML head and tail.
 */
#include "reports/sim_series_files.h"

#include <cstddef>
#include <memory>
#include <string>

#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/settings/input_files.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "formats/ascii/writing/txy_xml_writer.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "reports/report_file.h"
#include "reports/result_sections.h"
#include "reports/result_series_file.h"

namespace {

// The sections need a time axis; each writer then writes what the model
// has of the watercourse.
bool has_axis(const tarq_sys* system) { return system->time_resolution != nullptr; }

// Opens the named file with the form's extension, scenario s's own with
// several scenarios; standard output without a name. Null with `status` set
// when the file cannot be opened.
std::FILE* open_series_file(tarq_sys* system, const char* name, int form, int s, ReportFile& own_file,
                            std::string& file_name, int& status) {
  status = 0;
  if (name == nullptr) return stdout;
  // The extension goes on before the scenario number: "sim" as XML becomes "sim.xml", then
  // "sim_0002.xml" when there are several scenarios.
  file_name = TARQ_scenario_file_name(
      system, TARQ_add_default_extension(name, form == kSeriesXmlForm ? "xml" : "ser", name), s);
  own_file = TARQ_open_report_file(system, file_name, status);
  // own_file keeps ownership of the stream, so the returned pointer is good only while the caller
  // holds own_file.
  return own_file.get();
}

void write_generator_sections(const SectionOutput& out) {
  for (const tarq_plant& plant : plants_of(out.system)) {
    // Generators are numbered from 1 within their plant: two plants with two units each give 1, 2,
    // 1, 2, so a section is identified by plant name and number together.
    int k = 0;
    for (const tarq_generator* generator : plant.generators) {
      ++k;
      TARQ_write_result_or_sim_section(out, generator->production.get(), generator->sim_production.get(), "GENERATOR",
                                       plant.name.c_str(), k, "production");
      TARQ_write_result_or_sim_section(out, generator->discharge.get(), generator->sim_discharge.get(), "GENERATOR",
                                       plant.name.c_str(), k, "discharge");
    }
  }
}

}  // namespace

int TARQ_write_sim_series_file(tarq_sys* system, const char* name, const char* sep, int form, int from, int to,
                               int s, bool compress) {
  if (!has_axis(system)) return 0;
  // The clamp has to come before the SectionOutput, which is built from the adjusted from and to.
  TARQ_clamp_result_range(system, from, to);
  ReportFile own_file;
  std::string file_name;
  int status = 0;
  std::FILE* file = open_series_file(system, name, form, s, own_file, file_name, status);
  if (file == nullptr) return status;
  SectionOutput out{system, file, sep, form == kSeriesXmlForm, from, to, s, compress};
  out.simulated = true;
  TARQ_write_reservoir_sections(out);
  TARQ_write_gate_sections(out);
  TARQ_write_junction_sections(out);
  TARQ_write_junction_gate_flow_sections(out);
  write_generator_sections(out);
  return TARQ_finish_report_output(system, own_file, file, file_name);
}

int TARQ_write_sim_xml_series_file(tarq_sys* system, const char* name, const char* sep, int form, int from, int to,
                                   int s, bool compress) {
  TARQ_clamp_result_range(system, from, to);
  ReportFile own_file;
  std::string file_name;
  int status = 0;
  std::FILE* file = open_series_file(system, name, form, s, own_file, file_name, status);
  if (file == nullptr) return status;
  const bool xml = form == kSeriesXmlForm;
  if (xml) write_txy_xml_head(file);
  // The axis is tested only after the open and the XML head, unlike in the writer above, so here
  // the file exists even without an axis and still has to be finished.
  if (!has_axis(system)) return TARQ_finish_report_output(system, own_file, file, file_name);
  TARQ_fprintf(file, "%s", kResultSeriesHeader);
  SectionOutput out{system, file, sep, xml, from, to, s, compress};
  out.simulated = true;
  // Both series are held here for the plant sections. Their length follows the clamped range: from
  // 10 to 34 gives 24.
  auto total_production = TARQ_result_work_series(system, to - from, 104, false);
  auto total_consumption = TARQ_result_work_series(system, to - from, 104, false);
  TARQ_write_reservoir_sections(out);
  if (system->settings->print_sim_inflow == 1) TARQ_write_creek_intake_sections(out);
  TARQ_write_gate_sections(out);
  TARQ_write_plant_result_sections(out, *total_production, *total_consumption);
  TARQ_write_junction_sections(out);
  status = TARQ_write_junction_gate_flow_sections(out);
  // The tail is written even when the junction-gate sections report a failure, so a failed section
  // does not cut the XML short.
  if (xml) write_txy_xml_tail(file);
  return TARQ_worst_status(status, TARQ_finish_report_output(system, own_file, file, file_name));
}
