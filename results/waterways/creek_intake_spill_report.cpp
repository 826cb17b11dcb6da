// The report of non-physical spill at creek intakes: spill at a step where
// the tunnel below the intake could have taken more of the creek's inflow
// than it did.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/junction/junction_split.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "results/result_series.h"
#include "results/waterways/overflow_report.h"

namespace {

bool is_built_kind(const ObjectRecord* record, HKW_HYDCO kind) {
  return is_kind(record, kind) && record->object != nullptr;
}

ObjectRecord* first_output(const ObjectRecord* record) {
  return record != nullptr && record->n_outputs > 0 ? record->outputs[0] : nullptr;
}

const tarq_junction& junction_of(const ObjectRecord* record) { return *static_cast<const tarq_junction*>(record->object); }

double input_flow(const tarq_junction& junction, int input, int t, int s) {
  if (input < 0 || static_cast<std::size_t>(input) >= junction.input_flows.size()) return 0.0;
  return result_value(junction.input_flows[static_cast<std::size_t>(input)], t, s);
}

// The flow below junction J: the plant's discharge, or the flow of J's
// input into the junction below it; 0 below anything else.
double flow_below(const ObjectRecord* junction, int t, int s) {
  const ObjectRecord* below = first_output(junction);
  if (is_built_kind(below, HKW_PLANT)) {
    return result_value(static_cast<const tarq_plant*>(below->object)->discharge, t, s);
  }
  if (!is_built_kind(below, HKW_JUNCTION)) return 0.0;
  return input_flow(junction_of(below), std::max(TARQ_connection_index(below, junction), 0), t, s);
}

// The level at the upper end of junction J's tunnel 1: the level of the
// reservoir reached through the first inputs of junctions, less the tunnel
// losses on the way; none when the way ends at anything else.
std::optional<double> upstream_level(const tarq_sys& system, const ObjectRecord* junction, int t, int s) {
  const ObjectRecord* current = junction->inputs[0];
  double loss = 0.0;
  // A chain longer than the junctions there are runs in a circle.
  for (int hops = 0; is_built_kind(current, HKW_JUNCTION) && hops <= system.object_tables.junctions.count; ++hops) {
    const tarq_junction& above = junction_of(current);
    const double q = input_flow(above, 0, t, s);
    loss += above.loss_factors[0] * q * std::abs(q);
    current = current->inputs[0];
  }
  if (!is_built_kind(current, HKW_RESERVOIR)) return std::nullopt;
  const auto& reservoir = *static_cast<const tarq_reservoir*>(current->object);
  return reservoir_level_from_volume(reservoir, result_value(reservoir.storage, t + 1, s)) - loss;
}

}  // namespace

int TARQ_creek_intake_spill_report(tarq_sys* system, int s) {
  const ObjectRecordTable& intakes = system->object_tables.creek_intakes;
  const int steps = result_step_count(*system);
  LpBuilder lp(*system);
  int status = 0;
  for (const auto& [c, record, creek] : entries_of<const tarq_creek_intake>(intakes)) {
    const ObjectRecord* junction = first_output(record);
    if (!is_built_kind(junction, HKW_JUNCTION)) continue;
    const tarq_junction& j = junction_of(junction);
    int count = 0;
    double unit_cost = 0.0;
    for (int t = 0; t < steps; ++t) {
      if (result_value(creek.non_physical_overflow_flag, t, s) == 0.0) continue;
      const std::optional<double> level = upstream_level(*system, junction, t, s);
      if (!level) continue;
      const double below = flow_below(junction, t, s);
      // A split without a root leaves half of the flow to each tunnel.
      double tunnel_2 = below / 2.0;
      TARQ_split_junction_flow(nullptr, &tunnel_2, *level - creek.net_head, below, j.loss_factors[0], j.loss_factors[1]);
      const double missed = std::min(result_value(creek.inflow, t, s), tunnel_2) - input_flow(j, 1, t, s);
      const int spill = lp.find(lp_col::kCreekIntakeSpill, t, s, c, 0);
      unit_cost = spill >= 0 ? lp.get_cost(spill) : 0.0;
      status = TARQ_worst_status(status, TARQ_mess_print_mess(system, kMessageCreekIntakeSpillStep, record->name,
                                                              result_step_text(*system, t).c_str(), missed,
                                                              unit_cost * lp.flow_to_volume(t, missed)));
      ++count;
    }
    if (count > 0) {
      status = TARQ_worst_status(
          status, TARQ_mess_print_mess(system, kMessageCreekIntakeSpillTotal, record->name, count, unit_cost));
    }
  }
  return status;
}
