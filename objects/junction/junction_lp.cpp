#include "objects/junction/junction_lp.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/gate/gate_lp_common.h"
#include "objects/junction/creek_intake_lp.h"
#include "objects/junction/junction_paths.h"
#include "objects/junction/junction_split.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr double kDerivativeStep = 0.001;   // m of level difference, m3/s of plant flow
constexpr double kMinPressureSlackCost = 1e8;  // per metre below the minimum pressure
constexpr double kSlackLrlGap = 0.01;       // m; closer lowest levels get no slack column
constexpr double kUnbounded = 1e20;

bool connected(const ObjectRecord* record) { return record != nullptr && record->unlinked == 0; }

tarq_junction& junction_object(const ObjectRecord* record) { return static_cast<tarq_junction&>(*record->object); }
const tarq_reservoir& reservoir_object(const ObjectRecord* record) {
  return static_cast<const tarq_reservoir&>(*record->object);
}

void set_point(TimeSeries* series, int t, int s, double value) {
  if (series != nullptr && t >= 0 && t < series->point_count() && s >= 0) series->set_value(t, s, value);
}

// A reservoir's level linearised at its storage at the end of the step:
// level + slope x (V - volume), V its storage column.
struct LinearisedLevel {
  double volume;
  double level;
  double slope;
  int column;
};

LinearisedLevel linearised_level(const LpBuilder& lp, const ObjectRecord* record, int t, int s) {
  const tarq_reservoir& reservoir = reservoir_object(record);
  const double volume = gate_storage(reservoir, t, s);
  return {volume, reservoir_level_from_volume(reservoir, volume), reservoir_level_slope(reservoir, volume),
          lp.find(lp_col::kReservoirStorage, t, s, TARQ_reservoir_index(record))};
}

// Adds `factor` x (the linearised level) to a row: factor x slope on the
// storage column, and the constant part, level - slope x volume, to the
// right-hand side with the opposite sign.
void add_level(LpBuilder& lp, int row, const LinearisedLevel& level, double factor) {
  if (level.column >= 0) lp.add_element(row, level.column, factor * level.slope);
  lp.add_to_rhs(row, -factor * (level.level - level.slope * level.volume));
}

// The discharge column k of input i, whole flow of the step, free in sign.
int discharge_column(LpBuilder& lp, int j, int i, int t, int s, int k = 0) {
  const int column = lp.find_or_add(lp_col::kJunctionDischarge, t, s, j, i, k);
  lp.set_cost(column, 0.0);
  lp.set_bounds(column, -kLpInfinity, kLpInfinity);
  return column;
}

bool segmented(const tarq_junction& junction, int t, int s) {
  return lp_value_or(junction.pressure_balance_segmentation.get(), t, s, 0.0) != 0.0;
}

// Adds value to the coefficient of a cell, making it when there is none: a
// loss term meets columns that other terms of the row hold already.
void add_to_cell(LpBuilder& lp, int row, int column, double value) {
  const int element = lp.find_element_id(row, column);
  if (element >= 0) {
    lp.change_element(element, value);
  } else {
    lp.add_element(row, column, value);
  }
}

// Adds factor x (the loss of a tunnel, lf x q x |q|, linearised at the flow
// qe of junction_input_flow) to a row, q being the flow of the input's
// discharge column x (m3/s per Mm3 of the step).
//
// The tangent 2 lf |qe| q - lf qe |qe| (X / Xe), where X is the flow into
// the junction that feeds the plant (the sum of its input columns) and Xe
// that flow at the linearisation flows: for the split of a given flow X
// this is the tangent at qe, a Newton step towards the split that equals
// the pressures, and it is 0 where nothing flows (X and q 0). The secant
// lf |qe| q through 0 splits a shared flow in the ratio of the loss factors
// over the ratio of the last solution's flows, and taken from iteration to
// iteration that ratio swings between two values around the true split and
// never settles; the plain tangent is not 0 at no flow, so with the plant
// off it drives water round between reservoirs of one level. Where the
// linearisation flows tell no share of a flow into the plant (no such flow,
// or flows that run against each other), the secant is taken.
void add_loss(LpBuilder& lp, int row, const ObjectRecord* record, int input, double factor, int t, int s) {
  tarq_sys& system = lp.system();
  const tarq_junction& junction = junction_object(record);
  const double flow = junction_input_flow(system, junction, input, t, s);
  const double lf = junction_loss_factor(junction, input);
  const double per_volume = lp.volume_to_flow(t, 1.0);
  const int x = discharge_column(lp, TARQ_junction_index(&system, record), input, t, s);
  const ObjectRecord* feeding = junction_feeding_plant(record);
  const std::optional<double> inflow =
      feeding != nullptr ? junction_linearised_inflow(system, junction_object(feeding), t, s) : std::nullopt;
  if (!inflow) {
    add_to_cell(lp, row, x, factor * lf * std::abs(flow) * per_volume);
    return;
  }
  add_to_cell(lp, row, x, factor * 2.0 * lf * std::abs(flow) * per_volume);
  const double offset = factor * lf * flow * std::abs(flow) / *inflow * per_volume;
  const int j = TARQ_junction_index(&system, feeding);
  for (const JunctionInput& other : junction_inputs(*feeding)) {
    add_to_cell(lp, row, discharge_column(lp, j, other.number, t, s), -offset);
  }
}

// The net flow of a plant at (t, s) in the last solution: discharge less
// upflow; 0 for no plant.
double plant_net_flow(const ObjectRecord* record, int t, int s) {
  if (record == nullptr) return 0.0;
  const auto& plant = static_cast<const tarq_plant&>(*record->object);
  return lp_value_or(plant.discharge.get(), t, s, 0.0) - lp_value_or(plant.upflow.get(), t, s, 0.0);
}

// Adds sigma x (the pressure reached through the path): the path's reservoir
// level less the losses of its steps. With `mark` each step's input is
// marked built; `on_step` runs for each step before its mark is set.
template <typename OnStep>
void add_path(LpBuilder& lp, int row, const tarq_junction& junction, double sigma, int t, int s, OnStep on_step) {
  for (const JunctionPathStep& step : junction.path) {
    add_loss(lp, row, step.junction, step.input, sigma * step.sign, t, s);
    on_step(step);
  }
  add_level(lp, row, linearised_level(lp, junction_path_reservoir(junction), t, s), -sigma);
}

void mark_step(tarq_sys& system, const JunctionPathStep& step, int t, int s) {
  junction_mark_built(system, junction_object(step.junction), step.input, t, s);
}

// The minimum pressure row of a junction with its slack column; none when
// the row exists already or no minimum is given at (t, s).
int min_pressure_row(LpBuilder& lp, const ObjectRecord* record, int t, int s) {
  const tarq_junction& junction = junction_object(record);
  const std::optional<double> minimum = lp_given_value(junction.min_pressure.get(), t, s);
  const int j = TARQ_junction_index(&lp.system(), record);
  if (!minimum || lp.find(lp_row::kJunctionMinPressure, t, s, j) >= 0) return -1;
  const int row = lp.add(lp_row::kJunctionMinPressure, t, s, j);
  lp.set_sense(row, 'L');
  lp.set_rhs(row, -*minimum);
  const int slack = lp.find_or_add(lp_col::kJunctionMinimumPressureSlack, t, s, j);
  lp.set_column(slack, kMinPressureSlackCost, kUnbounded, 0.0);
  lp.add_element(row, slack, -1.0);
  return row;
}

// Inactive junction: the level of reservoir input i less its linearised
// tunnel loss, plus the slack, at least the minimum pressure.
void min_pressure_inactive(LpBuilder& lp, const ObjectRecord* record, const ObjectRecord* upstream, int i, int t,
                           int s) {
  const int row = min_pressure_row(lp, record, t, s);
  if (row < 0) return;
  const tarq_junction& junction = junction_object(record);
  const int j = TARQ_junction_index(&lp.system(), record);
  const double flow = junction_input_flow(lp.system(), junction, i, t, s);
  // The tangent of the tunnel's loss at the flow of the last solution: the
  // flow itself comes from the split row, which this bound does not move.
  lp.add_element(row, discharge_column(lp, j, i, t, s),
                 2.0 * junction_loss_factor(junction, i) * std::abs(flow) * lp.volume_to_flow(t, 1.0));
  if (segmented(junction, t, s)) lp.find_or_add(lp_col::kJunctionDischarge, t, s, j, i, 1);
  lp.add_to_rhs(row, junction_loss_factor(junction, i) * flow * std::abs(flow));
  add_level(lp, row, linearised_level(lp, upstream, t, s), -1.0);
}

// Active junction: the pressure through its governing path plus the slack
// at least the minimum pressure.
void min_pressure_active(LpBuilder& lp, const ObjectRecord* record, int t, int s) {
  const tarq_junction& junction = junction_object(record);
  if (junction_path_reservoir(junction) == nullptr) return;
  const int row = min_pressure_row(lp, record, t, s);
  if (row >= 0) add_path(lp, row, junction, 1.0, t, s, [](const JunctionPathStep&) {});
}

// The slack of the split row, between two reservoirs whose lowest levels
// differ; cheaper towards the end of the horizon.
void junction_slack_lp(LpBuilder& lp, const ObjectRecord* record, int row, int t, int s) {
  const ObjectRecord* a = junction_input(*record, 0);
  const ObjectRecord* b = junction_input(*record, 1);
  if (!is_kind(a, HKW_RESERVOIR) || !is_kind(b, HKW_RESERVOIR)) return;
  const double lrl_a = reservoir_object(a).lrl;
  const double lrl_b = reservoir_object(b).lrl;
  if (std::abs(lrl_a - lrl_b) < kSlackLrlGap) return;
  tarq_sys& system = lp.system();
  const double cost = std::max(system.settings->slack_coeff, 0.0) *
                      (1.0 - 0.5 * static_cast<double>(t) / static_cast<double>(lp.step_count()));
  const int column = lp.find_or_add(lp_col::kJunctionSlack, t, s, TARQ_junction_index(&system, record));
  lp.set_column(column, cost, kUnbounded, 0.0);
  lp.add_element(row, column, lrl_a >= lrl_b ? 1.0 : -1.0);
}

// The split row of an inactive junction, for its reservoir input i:
// x_0 = c3 + c0 x (level change of input 0 - that of input 1) - c1 x w.
void split_row_terms(LpBuilder& lp, ObjectRecord* record, const ObjectRecord* upstream, int i, int x0, double w,
                     int t, int s) {
  tarq_junction& junction = junction_object(record);
  const int j = TARQ_junction_index(&lp.system(), record);
  const int row = lp.find_or_add(lp_row::kJunctionQ1, t, s, j, 0);
  const JunctionSplit split = junction.split != nullptr ? *junction.split : JunctionSplit{};
  const LinearisedLevel level = linearised_level(lp, upstream, t, s);
  if (i == 1) {
    if (level.column >= 0) lp.add_element(row, level.column, split.c0 * level.slope);
    lp.add_to_rhs(row, split.c0 * level.slope * level.volume);
    return;
  }
  if (i != 0) return;
  for (const JunctionInput& other : junction_inputs(*record)) {
    if (other.number == 0 || !is_kind(other.record, HKW_CREEK_INTAKE)) continue;
    lp.set_sense(row, 'G');
    creek_intake_junction_lp(lp.system(), other.record, record, j, t, s);
  }
  lp.add_element(row, x0, 1.0);
  if (level.column >= 0) lp.add_element(row, level.column, -split.c0 * level.slope);
  lp.add_to_rhs(row, split.c3 - split.c0 * level.slope * level.volume - split.c1 * w);
  if (junction.min_pressure != nullptr) min_pressure_inactive(lp, record, upstream, i, t, s);
  if (junction.junc_slack != 0) junction_slack_lp(lp, record, row, t, s);
}

bool path_starts_with(const tarq_junction& junction, const ObjectRecord* record, int input) {
  return !junction.path.empty() && junction.path.front().junction == record && junction.path.front().input == input;
}

// The pressure row of input i of an active junction: the pressure reached
// through the input equals (for a creek intake: is at least) the pressure
// reached through the junction's governing path. Built once per (t, s).
void junction_pressure_equality_lp(LpBuilder& lp, ObjectRecord* record, const ObjectRecord* upstream, int i, int t,
                                   int s) {
  tarq_sys& system = lp.system();
  tarq_junction& junction = junction_object(record);
  if (i < 0 || junction_built(system, junction, i, t, s)) return;
  if (is_kind(upstream, HKW_RESERVOIR) && path_starts_with(junction, record, i)) return;
  // Without a reservoir behind either side there is no pressure to equate.
  if (junction_path_reservoir(junction) == nullptr) return;
  if (is_kind(upstream, HKW_JUNCTION) && junction_path_reservoir(junction_object(upstream)) == nullptr) return;
  const int j = TARQ_junction_index(&system, record);
  const int row = lp.find_or_add(lp_row::kJunctionQ1, t, s, j, i);
  if (is_kind(upstream, HKW_JUNCTION)) {
    lp.set_sense(row, 'E');
    add_path(lp, row, junction_object(upstream), -1.0, t, s,
             [&](const JunctionPathStep& step) { mark_step(system, step, t, s); });
  } else if (is_kind(upstream, HKW_CREEK_INTAKE)) {
    lp.set_sense(row, 'G');
    lp.add_to_rhs(row, -static_cast<const tarq_creek_intake&>(*upstream->object).net_head);
  } else {
    lp.set_sense(row, 'E');
    add_level(lp, row, linearised_level(lp, upstream, t, s), 1.0);
  }
  add_loss(lp, row, record, i, -1.0, t, s);
  junction_mark_built(system, junction, i, t, s);
  add_path(lp, row, junction, 1.0, t, s, [&](const JunctionPathStep& step) {
    const tarq_junction& step_junction = junction_object(step.junction);
    if (step_junction.min_pressure != nullptr && !junction_built(system, step_junction, step.input, t, s)) {
      min_pressure_active(lp, step.junction, t, s);
    }
    mark_step(system, step, t, s);
  });
}

// The level at the upper end of a junction input for the split: a
// reservoir's level at the end of the step, a junction's pressure height,
// a creek intake's net head.
double input_level(const ObjectRecord* input, int t, int s) {
  switch (input->kind) {
    case HKW_RESERVOIR: return gate_level(reservoir_object(input), t, s);
    case HKW_JUNCTION: return lp_value_or(junction_object(input).pressure_height.get(), t, s, 0.0);
    case HKW_CREEK_INTAKE: return static_cast<const tarq_creek_intake&>(*input->object).net_head;
    default: return 0.0;
  }
}

// The flow out of the junction in the last solution: into the junction
// below it, and to the plant below, less what a pump feeds in.
double outflow(const ObjectRecord& record, int t, int s) {
  double q = 0.0;
  const ObjectRecord* below = record.n_outputs > 0 ? record.outputs[0] : nullptr;
  if (is_kind(below, HKW_JUNCTION)) {
    const int number = junction_input_number(*below, &record);
    if (number >= 0) {
      q += lp_value_or(junction_object(below).input_flows[static_cast<std::size_t>(number)].get(), t, s, 0.0);
    }
  }
  return q + plant_net_flow(junction_output_plant(record), t, s) - plant_net_flow(junction_input_plant(record), t, s);
}

// Flow of input 0 for the split at (dh, Q); a split without a root takes
// half, as two loss-free tunnels would.
double flow_of_input_0(double dh, double q, double k1, double k2) {
  double q1 = q / 2.0;
  TARQ_split_junction_flow(&q1, nullptr, dh, q, k1, k2);
  return q1;
}

}  // namespace

void TARQ_junction_add_balance_rows(tarq_sys& system, int j, const tarq_junction& junction, int t, int s) {
  LpBuilder lp(system);
  const int balance = lp.find_or_add(lp_row::kJunctionBalance, t, s, j);
  lp.set_sense(balance, 'E');
  lp.set_rhs(balance, 0.0);
  if (junction.active != 0) return;
  const int split = lp.find_or_add(lp_row::kJunctionQ1, t, s, j, 0);
  lp.set_sense(split, 'E');
  lp.set_rhs(split, 0.0);
}

void junction_pressure_start(tarq_sys& /*system*/, tarq_junction& junction, int t, int s) {
  if (junction.active == 0 || junction.record == nullptr) return;
  const std::vector<JunctionInput> inputs = junction_inputs(*junction.record);
  const auto first = std::find_if(inputs.begin(), inputs.end(), [](const JunctionInput& input) {
    return is_kind(input.record, HKW_RESERVOIR) || is_kind(input.record, HKW_JUNCTION);
  });
  if (first == inputs.end()) return;
  // Up through the first inputs of the junctions above; each once.
  std::set<const ObjectRecord*> seen;
  const ObjectRecord* source = first->record;
  while (is_kind(source, HKW_JUNCTION) && seen.insert(source).second) source = junction_input(*source, 0);
  if (is_kind(source, HKW_RESERVOIR)) {
    set_point(junction.pressure_height.get(), t, s, reservoir_start_level(reservoir_object(source)));
  }
}

void junction_linearise_split(tarq_sys& system, tarq_junction& junction, int t, int s) {
  if (junction.record == nullptr) return;
  const ObjectRecord& record = *junction.record;
  std::vector<double> levels;
  for (const JunctionInput& input : junction_inputs(record)) {
    if (is_kind(input.record, HKW_RESERVOIR) || is_kind(input.record, HKW_JUNCTION) ||
        is_kind(input.record, HKW_CREEK_INTAKE)) {
      levels.push_back(input_level(input.record, t, s));
    }
  }
  const double dh = levels.size() > 1 ? levels[0] - levels[1] : 0.0;
  const double q = outflow(record, t, s);
  const double k1 = junction_loss_factor(junction, 0);
  const double k2 = junction_loss_factor(junction, 1);
  const double qa = flow_of_input_0(dh, q, k1, k2);
  const double qb = flow_of_input_0(dh + kDerivativeStep, q, k1, k2);
  const double qc = flow_of_input_0(dh, q + kDerivativeStep, k1, k2);
  const double q0 = flow_of_input_0(0.0, q, k1, k2);
  const double d = dh == 0.0 ? (qb - qa) / kDerivativeStep : (qa - q0) / dh;
  const LpBuilder lp(system);
  if (junction.split == nullptr) junction.split = std::make_unique<JunctionSplit>();
  *junction.split = {lp.flow_to_volume(t, 1.0) * d, (qc - qa) / kDerivativeStep, dh, lp.flow_to_volume(t, qa)};
}

void junction_pressure_lp(tarq_sys& system, const ObjectRecord* upstream, ObjectRecord* record, int t, int s) {
  if (!is_kind(record, HKW_JUNCTION) || upstream == nullptr) return;
  const int i = junction_input_number(*record, upstream);
  if (i < 0) return;
  if (!is_kind(upstream, HKW_RESERVOIR) && !is_kind(upstream, HKW_JUNCTION) && !is_kind(upstream, HKW_CREEK_INTAKE)) {
    return;
  }
  LpBuilder lp(system);
  tarq_junction& junction = junction_object(record);
  const int j = TARQ_junction_index(&system, record);
  const ObjectRecord* below = record->n_outputs > 0 && is_kind(record->outputs[0], HKW_PLANT) ? record->outputs[0]
                                                                                            : nullptr;
  const double w =
      lp.flow_to_volume(t, plant_net_flow(below, t, s) - plant_net_flow(junction_input_plant(*record), t, s));
  // A creek intake's column keeps the bounds its terms give it.
  const int x0 = is_kind(upstream, HKW_CREEK_INTAKE) ? lp.find_or_add(lp_col::kJunctionDischarge, t, s, j, i, 0)
                                                     : discharge_column(lp, j, i, t, s);
  std::vector<int> columns{x0};
  if (segmented(junction, t, s)) columns.push_back(lp.find_or_add(lp_col::kJunctionDischarge, t, s, j, i, 1));
  if (is_kind(upstream, HKW_JUNCTION)) {
    const int above = lp.find_or_add(lp_row::kJunctionBalance, t, s, TARQ_junction_index(&system, upstream));
    for (const int column : columns) lp.add_element(above, column, -1.0);
  } else if (is_kind(upstream, HKW_RESERVOIR)) {
    const int storage = lp.find(lp_row::kReservoirStorage, t, s, TARQ_reservoir_index(upstream));
    if (storage >= 0) {
      for (const int column : columns) lp.add_element(storage, column, 1.0);
    }
  } else if (junction.active != 0) {
    creek_intake_junction_lp(system, upstream, record, j, t, s);
  }
  const int balance = lp.find_or_add(lp_row::kJunctionBalance, t, s, j);
  lp.set_sense(balance, 'E');
  for (const int column : columns) lp.add_element(balance, column, 1.0);
  if (junction.active != 0) {
    junction_pressure_equality_lp(lp, record, upstream, i, t, s);
  } else if (is_kind(upstream, HKW_RESERVOIR)) {
    split_row_terms(lp, record, upstream, i, x0, w, t, s);
  }
}

void junction_build_lp(tarq_sys& system, int t, int s) {
  for (const ObjectRecord* record : junction_records(&system)) {
    if (!connected(record)) continue;
    tarq_junction& junction = junction_object(record);
    TARQ_junction_add_balance_rows(system, TARQ_junction_index(&system, record), junction, t, s);
    if (system.test_model != 0) junction_pressure_start(system, junction, t, s);
  }
  for (const ObjectRecord* record : junction_records(&system)) {
    if (connected(record)) junction_linearise_split(system, junction_object(record), t, s);
  }
  // Junction gates with both tunnels open stand in their temporary junctions.
  for (const ObjectRecord* gate : junction_gate_records(&system)) {
    if (!connected(gate)) continue;
    ObjectRecord* temporary = static_cast<const tarq_junction_gate*>(gate->object)->temporary_junction;
    if (temporary == nullptr) continue;
    tarq_junction& junction = junction_object(temporary);
    TARQ_junction_add_balance_rows(system, TARQ_junction_index(&system, temporary), junction, t, s);
    junction_linearise_split(system, junction, t, s);
  }
}

void junction_pressure_terms(tarq_sys& system, int t, int s) {
  for (const ObjectRecord* reservoir : reservoir_records(&system)) {
    for (ObjectRecord* output : reservoir->outputs) {
      if (is_kind(output, HKW_JUNCTION)) junction_pressure_lp(system, reservoir, output, t, s);
    }
  }
  for (const ObjectRecord* creek : creek_intake_records(&system)) {
    if (connected(creek) && creek->n_outputs > 0) junction_pressure_lp(system, creek, creek->outputs[0], t, s);
  }
  for (const ObjectRecord* junction : junction_records(&system)) {
    for (ObjectRecord* output : junction->outputs) {
      if (is_kind(output, HKW_JUNCTION)) junction_pressure_lp(system, junction, output, t, s);
    }
  }
}
