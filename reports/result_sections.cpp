/*
 * Turns result series into sections of a text or XML file. The writers first pick a series and cut
 * it to the step range in SectionOutput, then pass it to TARQ_write_result_section, which alone
 * chooses between the two forms. Optimised series are cut with TimeSeries::slice, simulated ones
 * point by point on their own time points. The range is expected to have gone through
 * TARQ_clamp_result_range before the sections are written.
 */
#include "reports/result_sections.h"

#include <algorithm>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "formats/ascii/writing/ascii_block_writers.h"
#include "formats/ascii/writing/txy_xml_writer.h"

namespace {

int model_steps(const tarq_sys* system) {
  return system->time_resolution ? system->time_resolution->step_count : 0;
}

int model_scenarios(const tarq_sys* system) { return system->n_scenarios > 0 ? system->n_scenarios : 1; }

// The printed order differs from the parameter order: the attribute comes before the name. With
// separator ";", section "A", attribute "b", name "c" and index 3 the line is "A;b;c;   3;", or
// "A;b;c;3;" with a plain index.
int write_header(const SectionOutput& out, const char* section, const char* name, int index, const char* attribute,
                 bool plain_index) {
  TARQ_fprintf(out.file, "\n\n%s%s%s%s", section, out.sep, attribute, out.sep);
  if (name != nullptr) TARQ_fprintf(out.file, "%s%s", name, out.sep);
  if (index != kNoSectionIndex) TARQ_fprintf(out.file, plain_index ? "%d%s" : "%4i%s", index, out.sep);
  return TARQ_fprintf(out.file, "\n");
}

}  // namespace

int TARQ_write_result_section(const SectionOutput& out, const TimeSeries& series, const char* section,
                              const char* name, int index, const char* attribute, bool plain_index) {
  // The XML element takes neither the separator nor `plain_index`; both matter only to the text
  // form.
  if (out.xml) {
    write_txy_xml_element(out.file, series, section, name, attribute, index, out.scenario);
    return 0;
  }
  write_header(out, section, name, index, attribute, plain_index);
  write_txy_block(out.file, series, out.sep, out.scenario);
  return 0;
}

int TARQ_write_series_section(const SectionOutput& out, const TimeSeries* series, const char* section,
                              const char* name, int index, const char* attribute, bool plain_index) {
  if (series == nullptr) return 0;
  std::unique_ptr<TimeSeries> sliced;
  TimeSeries::slice(sliced, *series, out.system, out.from, out.to, out.compress);
  return TARQ_write_result_section(out, *sliced, section, name, index, attribute, plain_index);
}

bool TARQ_result_range_is_whole(const SectionOutput& out) {
  // Without a time axis the step count is 0, so a range of 0 to 0 counts as whole.
  return out.from <= 0 && out.to >= model_steps(out.system);
}

int TARQ_write_result_or_sim_section(const SectionOutput& out, const TimeSeries* optimised,
                                     const TimeSeries* simulated, const char* section, const char* name, int index,
                                     const char* attribute, bool whole, bool plain_index) {
  if (!out.simulated) {
    if (whole) return TARQ_write_whole_section(out, optimised, section, name, index, attribute);
    return TARQ_write_series_section(out, optimised, section, name, index, attribute, plain_index);
  }
  if (simulated == nullptr) return 0;
  if (whole && TARQ_result_range_is_whole(out)) {
    return TARQ_write_result_section(out, *simulated, section, name, index, attribute, plain_index);
  }
  // The range is fitted to the points the simulated series has: 10 points and a range of 8 to 15
  // leave points 8 and 9. `from` must be clamped first, since it is the lower bound for `to` and
  // std::clamp needs its bounds in order.
  const int from = std::clamp(out.from, 0, simulated->point_count());
  const int to = std::clamp(out.to, from, simulated->point_count());
  // The cut keeps the simulated series' own start text and time unit, and the offsets are copied
  // unchanged below, so they still count from that start and not from the first point kept.
  TimeSeries cut(simulated->scenario_count(), simulated->id, simulated->number, simulated->start_text(),
                 simulated->time_unit, simulated->period, simulated->interpolation, simulated->y_unit, to - from,
                 simulated->scenario_dependent());
  for (int r = 0; r < cut.scenario_count(); ++r) {
    for (int k = 0; k < to - from; ++k) cut.set_value(k, r, simulated->get_value(from + k, r));
  }
  for (int k = 0; k < to - from; ++k) cut.set_offset(k, simulated->offset(from + k));
  // Merging comes last because it needs both the values and the offsets in place.
  if (out.compress) cut.merge_equal_steps();
  return TARQ_write_result_section(out, cut, section, name, index, attribute, plain_index);
}

int TARQ_write_whole_section(const SectionOutput& out, const TimeSeries* series, const char* section,
                             const char* name, int index, const char* attribute) {
  if (series == nullptr) return 0;
  // A range of steps holds the points within it, the point at its end
  // (an end-of-horizon state) only with the whole horizon.
  if (!TARQ_result_range_is_whole(out)) return TARQ_write_series_section(out, series, section, name, index, attribute);
  return TARQ_write_result_section(out, *series, section, name, index, attribute);
}

std::unique_ptr<TimeSeries> TARQ_result_work_series(const tarq_sys* system, int points, int y_unit,
                                                    bool scenario_dependent) {
  const TimeResolution* axis = system->time_resolution.get();
  return std::make_unique<TimeSeries>(scenario_dependent ? model_scenarios(system) : 1, 0, 0,
                                      axis != nullptr ? axis->start_time.c_str() : "", axis != nullptr ? axis->time_unit : 4,
                                      0, kInterpolateHoldPrevious, y_unit, points, scenario_dependent);
}

void TARQ_clamp_result_range(const tarq_sys* system, int& from, int& to) {
  const int steps = model_steps(system);
  // Must come before the clamping, which would otherwise turn a `to` of 0 into an empty range.
  // With 24 steps, 5 and 0 become 5 and 24, while 5 and 3 become 5 and 5.
  if (to == 0) to = steps;
  from = std::clamp(from, 0, steps);
  to = std::clamp(to, from, steps);
}

bool TARQ_sim_result_times(const tarq_sys* system) {
  // The point count matters because TARQ_result_point_offset reads the first value of this series.
  return system->sim_results_present != 0 && system->sim_output_time_resolution != nullptr &&
         system->sim_output_time_resolution->point_count() > 0;
}

int TARQ_result_point_offset(const tarq_sys* system, int from, int t) {
  if (TARQ_sim_result_times(system)) {
    const auto step = static_cast<int>(system->sim_output_time_resolution->get_value(0, 0));
    // One step length, the first value cut to an integer, serves every point. With from 4, t 6 and
    // a length of 15, the result is the offset of step 4 plus 30.
    return step_offset(system, from) + (t - from) * step;
  }
  return step_offset(system, t);
}

std::unique_ptr<TimeSeries> TARQ_flagged_result_series(const SectionOutput& out, const TimeSeries* values,
                                                       const TimeSeries* flags) {
  if (values == nullptr) return nullptr;
  const int steps = model_steps(out.system);
  auto flagged = TARQ_result_work_series(out.system, steps, values->y_unit, false);
  for (int t = 0; t < steps; ++t) {
    // A missing flag series, or one that ends before t, counts as on, so only an explicit 0 blanks
    // a value.
    const bool on = flags == nullptr || t >= flags->point_count() || flags->get_value(t, out.scenario) != 0.0;
    const double value = t < values->point_count() ? values->get_value(t, out.scenario) : kValueNotGiven;
    // The chosen scenario is read, but the result has a single row, so it is stored in row 0.
    flagged->set_point(t, 0, step_offset(out.system, t), on ? value : kValueNotGiven);
  }
  std::unique_ptr<TimeSeries> sliced;
  TimeSeries::slice(sliced, *flagged, out.system, out.from, out.to, out.compress);
  return sliced;
}

int TARQ_write_flagged_section(const SectionOutput& out, const TimeSeries* values, const TimeSeries* flags,
                               const char* section, const char* name, int index, const char* attribute) {
  const std::unique_ptr<TimeSeries> flagged = TARQ_flagged_result_series(out, values, flags);
  if (!flagged) return 0;
  return TARQ_write_result_section(out, *flagged, section, name, index, attribute);
}
