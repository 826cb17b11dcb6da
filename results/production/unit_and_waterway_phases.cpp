// The phases of the post-processing built from the plant, gate, spill,
// water-value and unit pieces: each runs its pieces over the objects of the
// system in table order and folds their message kinds into the pass.
#include <string>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/gate/gate.h"
#include "records/object_ranges.h"
#include "results/penalties/penalty_reports.h"
#include "results/penalties/unit_schedule_penalties.h"
#include "results/penalties/universal_penalty_report.h"
#include "results/result_pass.h"
#include "results/result_phases.h"
#include "results/waterways/gate_results.h"
#include "results/waterways/local_water_values.h"
#include "results/waterways/overflow_report.h"
#include "results/waterways/river_results.h"

namespace {

// Whether the gate's discharge functions are given against the head
// difference: the x unit of its first curve says so.
bool discharge_against_head_difference(const ObjectRecord* record) {
  // The untyped object pointer is cast without a check, so only records from the gate table may be
  // passed, as TARQ_results_gates does.
  const auto& gate = *static_cast<const tarq_gate*>(record->object);
  // A gate without a function set, or with an empty one, yields false, so the first curve is only
  // read when there is one.
  const XYN* functions = gate.function_set != nullptr ? gate.function_set->discharge_functions.get() : nullptr;
  return functions != nullptr && !functions->empty() && functions->curve(0).x_unit() == unit::DELTA_METER;
}

}  // namespace

int TARQ_results_universal_penalties(ResultPass& pass) {
  // The report takes the solution but no scenario number, so it is made once, in the pass of the
  // last scenario, instead of being repeated for each.
  if (!pass.last_scenario() || pass.system.settings->add_universal_penalty_vars == 0) return 0;
  return pass.note(TARQ_universal_penalty_report(&pass.system, pass.x));
}

int TARQ_results_gates(ResultPass& pass) {
  for (const ObjectRecord* record : gate_records(&pass.system)) {
    // Only gates described against the head difference get the slack report; the peak flow results
    // below are written for every gate, whatever this one notes.
    if (discharge_against_head_difference(record)) pass.note(TARQ_gate_slack_report(&pass.system, record, pass.s, pass.x));
    TARQ_gate_peak_flow_results(&pass.system, record, pass.s, pass.x);
  }
  return pass.status;
}

int TARQ_results_rivers(ResultPass& pass) {
  // Nothing is noted here, so the value returned is the status the pass already carried into this
  // phase.
  TARQ_river_results(&pass.system, pass.x, pass.s);
  return pass.status;
}

int TARQ_results_start_perturbation(ResultPass& pass) {
  if (pass.system.settings->fractional_start_perturbation != 0) {
    TARQ_start_perturbation_costs(&pass.system, pass.x, pass.s);
  }
  return 0;
}

int TARQ_results_plant_gate_penalties(ResultPass& pass) {
  // Each report is noted on its own, so a message from one does not keep the later ones from
  // running.
  pass.note(TARQ_constraint_penalty_reports(&pass.system, pass.x, pass.s));
  pass.note(TARQ_overflow_report(&pass.system, pass.s));
  pass.note(TARQ_creek_intake_spill_report(&pass.system, pass.s));
  return pass.note(TARQ_plant_schedule_penalty_report(&pass.system, pass.x, pass.s));
}

int TARQ_results_local_water_values(ResultPass& pass) {
  // Reservoirs are handled one record at a time, whereas the junction call after the loop covers
  // the whole scenario at once.
  for (ObjectRecord* record : reservoir_records(&pass.system)) {
    TARQ_reservoir_local_water_values(pass.system, record, pass.s);
  }
  TARQ_junction_local_incr_cost(&pass.system, pass.s);
  return 0;
}

int TARQ_results_generator_reserves(ResultPass& pass) {
  // Takes the whole solution with neither step nor scenario, unlike the per-step reserve results
  // of the plants.
  TARQ_pelton_rr_up_needle_results(&pass.system, pass.x);
  return 0;
}

// Called for one plant and step by TARQ_results_plant_steps, after the reserve results and before
// the production limits; the work is entirely that of the unit schedule penalties.
void TARQ_plant_needle_comb_results(tarq_sys* system, tarq_plant& plant, int t, int s, const double* x) {
  TARQ_unit_schedule_penalties(system, plant, t, s, x);
}
