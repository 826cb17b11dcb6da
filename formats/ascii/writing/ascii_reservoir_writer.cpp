/*
 * Writes a reservoir as an attributes line followed by blocks for curves, series, inflow and water
 * values, with tables that pair a file code with a member driving the plain ones. The inflow is
 * handled apart: when only part of a model is saved, the discharge of left-out gates and plants
 * linked as inputs is folded into it, so the saved part still receives that water. That step works
 * from discharge results the model already holds, and is a public function of its own.
 */
#include "formats/ascii/writing/ascii_reservoir_writer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/connections/linked_slots.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/not_given.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "formats/ascii/reading/ascii_section_items.h"
#include "formats/ascii/writing/ascii_fixed_figure.h"
#include "formats/ascii/writing/ascii_model_writer.h"
#include "records/gate/gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace {

using R = tarq_reservoir;
using Item = SectionItem<R>;

// clang-format off
constexpr Item kCurveItems[] = {
    {.code = "vol_head",   .curve = &R::vol_head},
    {.code = "flow_descr", .curve = &R::flow_descr},
};
// Before the inflow, the series the section reader takes ("max_constr",
// "min_constr" and their flags) and those the attribute lines take.
constexpr Item kSeriesBeforeInflow[] = {
    {.code = "max_constr",      .series = &R::max_vol_constr},
    {.code = "max_constr_flag", .series = &R::max_vol_constr_flag},
    {.code = "min_constr",      .series = &R::min_vol_constr},
    {.code = "min_constr_flag", .series = &R::min_vol_constr_flag},
    {.code = "schedule",        .series = &R::schedule},
    {.code = "schedule_flag",   .series = &R::schedule_flag},
    {.code = "upper_slack",     .series = &R::upper_slack},
    {.code = "lower_slack",     .series = &R::lower_slack},
};
constexpr Item kSeriesAfterInflow[] = {
    {.code = "inflow_flag",             .series = &R::inflow_flag},
    {.code = "tactical_cost_max",       .series = &R::tactical_cost_max},
    {.code = "tactical_cost_max_flag",  .series = &R::tactical_cost_max_flag},
    {.code = "tactical_cost_min",       .series = &R::tactical_cost_min},
    {.code = "tactical_cost_min_flag",  .series = &R::tactical_cost_min_flag},
    {.code = "tactical_limit_max",      .series = &R::tactical_limit_max},
    {.code = "tactical_limit_max_flag", .series = &R::tactical_limit_max_flag},
    {.code = "tactical_limit_min",      .series = &R::tactical_limit_min},
    {.code = "tactical_limit_min_flag", .series = &R::tactical_limit_min_flag},
    {.code = "overflow_mip_flag",       .series = &R::overflow_mip_flag},
};
constexpr Item kOverflowCostItems[] = {
    {.code = "overflow_cost",      .series = &R::overflow_cost},
    {.code = "overflow_cost_flag", .series = &R::overflow_cost_flag},
};
// clang-format on

void write_attributes(const SectionHead& head, const R& reservoir) {
  const char* s = head.separator;
  TARQ_fprintf(head.file, "RESERVOIR%sattributes%s%s%s\n", s, s, head.name.c_str(), s);
  TARQ_fprintf(head.file, "#ID;Water_course;Type;Maxvol;Lrl;Hrl;\n");
  TARQ_fprintf(head.file, "%6d%s%6d%s%6d%s%s%s%s%s%s%s\n", reservoir.id, s, reservoir.water_course, s,
               reservoir.type, s, ascii_fixed_figure(reservoir.max_vol, 10, 3).c_str(), s,
               ascii_fixed_figure(reservoir.lrl, 10, 3).c_str(), s, ascii_fixed_figure(reservoir.hrl, 10, 3).c_str(), s);
}

// The inflow as written: with a selection, a copy that carries the water of
// the objects left out above the reservoir.
void write_inflow(tarq_sys* sys, const SectionHead& head, const ObjectRecord& record, const R& reservoir,
                  const ObjectSelection* selection) {
  if (!reservoir.inflow) return;
  // No selection means the whole model is saved: the gates and plants above are in the file too,
  // and the inflow goes out unchanged.
  if (selection == nullptr) {
    write_series_item(head, "inflow", *reservoir.inflow);
    return;
  }
  // A local series takes the additions, since the reservoir is only being saved and must not
  // change.
  TimeSeries inflow(*reservoir.inflow);
  TARQ_add_upstream_discharge_to_inflow(sys, record, *selection, inflow, head.scenario);
  write_series_item(head, "inflow", inflow);
}

// The attribute line reader takes each "water_value_input" line as one curve
// of the list and "energy_value_input" as one number on the next line. A
// reservoir valued by cuts gets neither.
void write_water_values(const SectionHead& head, const R& reservoir) {
  if (reservoir.cuts != nullptr) return;
  if (reservoir.water_value_input && !reservoir.water_value_input->empty()) {
    write_curves_item(head, "water_value_input", *reservoir.water_value_input);
  }
  // Zero and negative figures write no block.
  if (reservoir.energy_value_input > 0.0) {
    write_keyword_line(head, "energy_value_input");
    TARQ_fprintf(head.file, "%s%s\n", ascii_number_text(14, reservoir.energy_value_input, kValueNotGiven).c_str(),
                 head.separator);
  }
}

// The kind code picks the branch, then the cast confirms the object. The result is null for other
// kinds and for a gate or plant without a discharge result; otherwise the series stays owned by
// that object.
const TimeSeries* discharge_of(const ObjectRecord& input) {
  if (input.kind == HKW_GATE) {
    if (const auto* gate = dynamic_cast<const tarq_gate*>(input.object)) return gate->discharge.get();
  }
  if (input.kind == HKW_PLANT) {
    if (const auto* plant = dynamic_cast<const tarq_plant*>(input.object)) return plant->discharge.get();
  }
  return nullptr;
}

}  // namespace

void TARQ_write_reservoir_section(tarq_sys* sys, const ObjectRecord* record, std::FILE* file, const char* separator,
                                  const ObjectSelection* selection, int scenario) {
  const auto* reservoir = record != nullptr ? dynamic_cast<const R*>(record->object) : nullptr;
  if (reservoir == nullptr) return;
  const SectionHead head{file, "RESERVOIR", section_name(record->name), separator, scenario, std::nullopt};
  write_attributes(head, *reservoir);
  write_section_items<R>(head, *reservoir, kCurveItems);
  // "max_constr" and "min_constr" carry the volume limits here; the limits by head are left to
  // TARQ_write_values_beside_sections.
  write_section_items<R>(head, *reservoir, kSeriesBeforeInflow);
  write_inflow(sys, head, *record, *reservoir, selection);
  write_section_items<R>(head, *reservoir, kSeriesAfterInflow);
  write_water_values(head, *reservoir);
  write_section_items<R>(head, *reservoir, kOverflowCostItems);
}

void TARQ_add_upstream_discharge_to_inflow(tarq_sys* sys, const ObjectRecord& record,
                                           const ObjectSelection& selection, TimeSeries& inflow, int scenario) {
  // Without a time resolution there are no steps to match on, and the inflow is left as it came.
  if (!sys->time_resolution) return;
  // Has to run before the counts below are taken, because it can change the number of points in
  // the inflow.
  inflow.fit_to_time_resolution(sys, false);
  const int steps = sys->time_resolution->step_count;
  for (const ObjectRecord* input : TARQ_linked_inputs(record)) {
    // A selected input is saved itself and brings its own water; adding it here as well would
    // count it twice.
    if (TARQ_object_selected(input, &selection)) continue;
    const TimeSeries* discharge = discharge_of(*input);
    if (discharge == nullptr) continue;
    // The shortest of the three bounds the loop: with 24 steps, 24 inflow points and 20 discharge
    // points, t runs from 0 to 19 and the last four inflow points keep their values.
    const int shared = std::min({steps, discharge->point_count(), inflow.point_count()});
    for (int t = 0; t < shared; ++t) {
      const double water = discharge->get_value(t, scenario);
      // The not-given mark is an ordinary number to the arithmetic, so both sides are tested:
      // added to a real figure it would give a false flow, and water added to it would hide that
      // the inflow is missing. Several inputs add up: inflow 5 with discharges 3 and 4 becomes 12.
      if (water != kValueNotGiven && inflow.get_value(t, scenario) != kValueNotGiven) {
        inflow.add_to_value(t, scenario, water);
      }
    }
  }
}
