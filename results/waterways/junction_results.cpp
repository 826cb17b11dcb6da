// Junctions in one scenario's solution: their flows, pressures and slack
// checks, their incremental cost, and then the plants they connect, each
// recomputed once when the pressures at its ends are known.
#include <cstddef>
#include <vector>

#include "core/connections/linked_slots.h"
#include "core/connections/object_tables.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/junction/junction.h"
#include "records/object_ranges.h"
#include "results/result_pass.h"
#include "results/result_phases.h"
#include "results/waterways/junction_readback.h"

namespace {

bool connected(const ObjectRecord* record) { return record != nullptr && record->unlinked == 0; }

// The flows and pressures of a junction at every step, and its slack check.
int junction_hydraulics(ResultPass& pass, const ObjectRecord* junction) {
  junction_flow_results(pass.system, junction, pass.x, pass.pi, -1, pass.s);
  junction_pressure_results(pass.system, junction, pass.x, -1, pass.s);
  return pass.note(junction_check_slack(pass.system, junction, pass.s, pass.x));
}

// The incremental cost is the negated dual of the junction's balance row;
// neither the scenario factor nor the minute factor applies. At a step
// scenarios share, the scenario's part of the group's value stands for its
// own dual (the group's value over w), as the solver may have put the
// group's whole dual on another scenario's row.
void incremental_cost(ResultPass& pass, const ObjectRecord* record) {
  auto& junction = TARQ_record_object<tarq_junction>(record);
  const int j = TARQ_junction_index(&pass.system, record);
  for (int t = 0; t < pass.n; ++t) {
    std::optional<double> dual = pass.dual(lp_row::kJunctionBalance, t, pass.s, j);
    if (dual && pass.shares_step(t)) dual = *pass.scenario_dual(lp_row::kJunctionBalance, t, j) / pass.w;
    if (dual) TARQ_result_set(junction.incr_cost.get(), t, pass.s, -*dual);
  }
}

void recompute_once(ResultPass& pass, ObjectRecord* plant, std::vector<bool>& done) {
  if (plant == nullptr || plant->kind != HKW_PLANT) return;
  const auto p = static_cast<std::size_t>(plant->index);
  if (p < done.size() && done[p]) return;
  TARQ_plant_recompute_steps(&pass.system, plant, pass.x, -1, pass.s);
  if (p < done.size()) done[p] = true;
}

}  // namespace

int TARQ_results_junctions(ResultPass& pass) {
  int status = 0;
  for (const ObjectRecord* junction : junction_records(&pass.system)) {
    if (!connected(junction)) continue;
    status = TARQ_worst_status(status, junction_hydraulics(pass, junction));
    incremental_cost(pass, junction);
  }
  std::vector<bool> done(static_cast<std::size_t>(pass.system.object_tables.plants.count), false);
  for (ObjectRecord* junction : junction_records(&pass.system)) {
    if (!connected(junction)) continue;
    recompute_once(pass, junction->outputs[0], done);
    for (ObjectRecord* input : TARQ_linked_inputs(*junction)) recompute_once(pass, input, done);
  }
  return status;
}
