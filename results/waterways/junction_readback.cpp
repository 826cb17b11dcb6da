/*
 * Reads junction flows, pressures and slack use back from the column values x. The flow pass sums
 * the volumes in a junction's discharge columns, converts them to flows and stores them in the
 * input flow series. The pressure pass then takes its flows from those series, not from x, so the
 * flows of a step must be written before its pressures, and the reservoir storages before both the
 * pressures and the slack check. From x the pressure pass needs only the slack, which decides how
 * an inactive junction combines its reservoirs. The slack check writes no series and only prints
 * messages.
 */
#include "results/waterways/junction_readback.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/junction/junction_loss_results.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/reservoir/reservoir.h"
#include "results/result_series.h"

namespace {

constexpr double kSlackUsed = 0.0001;    // a slack above this is in use
constexpr double kEmptyStorage = 0.0001;  // Mm3; a reservoir holding more is not empty
constexpr int kSpillGate = 1;

// The cast checks nothing, so the record must already be known to be a reservoir with an object.
const tarq_reservoir& reservoir_object(const ObjectRecord* record) {
  return static_cast<const tarq_reservoir&>(*record->object);
}

// The steps to read: one, or all for -1.
std::vector<int> steps_of(const tarq_sys& system, int t) {
  // Any negative t selects all steps, not just -1.
  if (t >= 0) return {t};
  std::vector<int> steps;
  for (int k = 0; k < result_step_count(system); ++k) steps.push_back(k);
  return steps;
}

// A negative column number means the program has no such column, and its value then counts as 0.
double column_value(const double* x, int column) { return column >= 0 ? x[column] : 0.0; }

double sum_of(const LpQueryView& columns, const double* x) {
  double total = 0.0;
  for (const LpQueryView::Record record : columns) total += x[record.number];
  return total;
}

// The spill of a creek intake into its spill gate, the gate's discharge,
// and where it spills while the split row has no value, the flag of a spill
// that no physical limit forces.
void creek_spill_results(tarq_sys& system, const LpBuilder& lp, const ObjectRecord* creek, int j, const double* x,
                         const double* pi, int t, int s) {
  const ObjectRecord* spill_gate = creek->outputs[1];
  const tarq_gate* gate = TARQ_gate_of(spill_gate);
  if (gate == nullptr || gate->special_type != kSpillGate) return;
  // The spill columns hold volumes, so they are summed first and converted to a flow once, for
  // step t.
  const double spill =
      lp.volume_to_flow(t, sum_of(lp.query(lp_col::kCreekIntakeSpill, t, s, TARQ_creek_intake_index(creek), kLpAny), x));
  auto& gate_object = static_cast<tarq_gate&>(*spill_gate->object);
  set_result(system, gate_object.discharge, t, s, spill);
  const int split_row = lp.find(lp_row::kJunctionQ1, t, s, j, 0);
  // A missing split row or missing duals count as a zero dual, so a spill is then flagged as well.
  // With a spill of 3 the flag is 1 for a dual of 0 and 0 for a dual of 0.2; without spill it is 0
  // whatever the dual.
  const bool split_free = split_row < 0 || pi == nullptr || pi[split_row] == 0.0;
  auto& creek_object = static_cast<tarq_creek_intake&>(*creek->object);
  set_result(system, creek_object.non_physical_overflow_flag, t, s, spill > 0.0 && split_free ? 1.0 : 0.0);
}

// The flow of one input over step t, as a volume.
double input_volume(const LpBuilder& lp, const JunctionInput& input, int j, const double* x, int t, int s) {
  // A gate input has its flow in the gate's own columns, found by gate index and not by junction
  // index, and all of them are added up.
  if (const tarq_gate* gate = TARQ_gate_of(input.record); gate != nullptr) {
    return sum_of(lp.query(lp_col::kGateDischarge, t, s, TARQ_gate_index(input.record), kLpAny), x);
  }
  double volume = column_value(x, lp.find(lp_col::kJunctionDischarge, t, s, j, input.number, 0));
  // The last index separates two discharge columns of the same input. For a creek intake only the
  // first one is read; for other inputs both are added.
  if (!is_kind(input.record, HKW_CREEK_INTAKE)) {
    volume += column_value(x, lp.find(lp_col::kJunctionDischarge, t, s, j, input.number, 1));
  }
  return volume;
}

double loss(const tarq_junction& junction, int input, double flow) {
  // Multiplying by the absolute flow keeps the direction: with a factor of 0.001 a flow of 10
  // loses 0.1, while a flow of -10 gives -0.1 and so raises the pressure computed from it.
  return junction_loss_factor(junction, input) * flow * std::abs(flow);
}

double input_flow(const tarq_junction& junction, int input, int t, int s) {
  return result_value(junction.input_flows[static_cast<std::size_t>(input)].get(), t, s);
}

double level_at_storage(const ObjectRecord* record, int t, int s) {
  const tarq_reservoir& reservoir = reservoir_object(record);
  return reservoir_level_from_volume(reservoir, result_value(reservoir.storage, t, s));
}

std::optional<double> slack_value(const LpBuilder& lp, const ObjectRecord* record, const double* x, int t, int s) {
  // No value means the junction has no slack column at this step; both callers take that as a
  // slack of 0.
  const int column = lp.find(lp_col::kJunctionSlack, t, s, TARQ_junction_index(&lp.system(), record));
  if (column < 0) return std::nullopt;
  return x[column];
}

// The pressure of an inactive junction; none where its slack is used and
// its first two inputs are not both reservoirs (the previous value stays).
std::optional<double> inactive_pressure(const LpBuilder& lp, const ObjectRecord* record, const double* x, int t,
                                        int s) {
  const tarq_junction& junction = *TARQ_junction_of(record);
  std::vector<double> pressures;
  for (const JunctionInput& input : junction_inputs(*record)) {
    if (!is_kind(input.record, HKW_RESERVOIR)) continue;
    // Storage is read at index t, the start of the step, whereas the slack check looks at t + 1,
    // its end.
    pressures.push_back(level_at_storage(input.record, t, s) -
                        loss(junction, input.number, input_flow(junction, input.number, t, s)));
  }
  // With the slack unused, the tunnels are taken to meet at one pressure, and the mean evens out
  // small differences: 100 and 102 give 101.
  if (slack_value(lp, record, x, t, s).value_or(0.0) <= kSlackUsed) {
    if (pressures.empty()) return std::nullopt;
    double sum = 0.0;
    for (const double p : pressures) sum += p;
    return sum / static_cast<double>(pressures.size());
  }
  const ObjectRecord* a = junction_input(*record, 0);
  const ObjectRecord* b = junction_input(*record, 1);
  if (!is_kind(a, HKW_RESERVOIR) || !is_kind(b, HKW_RESERVOIR)) return std::nullopt;
  // Lowest levels of 100 and 95 give 1, and equal levels give 0. The number also serves as an
  // index into pressures, which holds reservoir inputs only. That works because the first two
  // inputs are both reservoirs here, and it relies on junction_inputs listing them in input order.
  const int lower = reservoir_object(b).lrl < reservoir_object(a).lrl ? 1 : 0;
  return pressures[static_cast<std::size_t>(lower)];
}

std::optional<double> active_pressure(const ObjectRecord* record, int t, int s) {
  const tarq_junction& junction = *TARQ_junction_of(record);
  const ObjectRecord* reservoir = junction_path_reservoir(junction);
  if (reservoir == nullptr) return std::nullopt;
  double pressure = level_at_storage(reservoir, t, s);
  for (const JunctionPathStep& step : junction.path) {
    const tarq_junction& step_junction = *TARQ_junction_of(step.junction);
    // The sign tells whether the path follows or opposes the tunnel's flow direction: from a level
    // of 500, a loss of 2 leaves 498 with sign 1 and 502 with sign -1. The flows come from the
    // series of each junction on the path, so those must already be filled.
    pressure -= step.sign * loss(step_junction, step.input, input_flow(step_junction, step.input, t, s));
  }
  return pressure;
}

}  // namespace

void junction_flow_results(tarq_sys& system, const ObjectRecord* record, const double* x, const double* pi, int t,
                           int s) {
  tarq_junction* junction = TARQ_junction_of(record);
  if (junction == nullptr || x == nullptr) return;
  const LpBuilder lp(system);
  const int j = TARQ_junction_index(&system, record);
  const std::vector<JunctionInput> inputs = junction_inputs(*record);
  for (const int step : steps_of(system, t)) {
    for (const JunctionInput& input : inputs) {
      const double flow = lp.volume_to_flow(step, input_volume(lp, input, j, x, step, s));
      set_result(system, junction->input_flows[static_cast<std::size_t>(input.number)], step, s, flow);
      if (is_kind(input.record, HKW_CREEK_INTAKE)) creek_spill_results(system, lp, input.record, j, x, pi, step, s);
    }
    // The losses come after the input loop, when all flows of this step are stored.
    if (!junction->tunnel_loss_series.empty()) junction_tunnel_loss_results(system, *junction, step, s);
  }
}

void junction_pressure_results(tarq_sys& system, const ObjectRecord* record, const double* x, int t, int s) {
  tarq_junction* junction = TARQ_junction_of(record);
  if (junction == nullptr || x == nullptr) return;
  const LpBuilder lp(system);
  for (const int step : steps_of(system, t)) {
    const std::optional<double> pressure =
        junction->active != 0 ? active_pressure(record, step, s) : inactive_pressure(lp, record, x, step, s);
    // Without a pressure the series keeps its previous value, but the built markers of the step
    // are cleared either way.
    if (pressure) set_result(system, junction->pressure_height, step, s, *pressure);
    junction_clear_built(system, *junction, step, s);
  }
}

int junction_check_slack(tarq_sys& system, const ObjectRecord* record, int s, const double* x) {
  if (TARQ_junction_of(record) == nullptr || x == nullptr) return 0;
  const ObjectRecord* second = record->inputs[1];
  if (is_kind(second, HKW_PLANT) || is_kind(second, HKW_CREEK_INTAKE)) return 0;
  std::vector<const ObjectRecord*> reservoirs;
  for (const JunctionInput& input : junction_inputs(*record)) {
    if (is_kind(input.record, HKW_RESERVOIR)) reservoirs.push_back(input.record);
  }
  // The check applies only to exactly two reservoir inputs; any other number ends it with 0.
  if (reservoirs.size() != 2) return 0;
  // On equal lowest levels the first reservoir is the one watched.
  const ObjectRecord* higher =
      reservoir_object(reservoirs[1]).lrl > reservoir_object(reservoirs[0]).lrl ? reservoirs[1] : reservoirs[0];
  const tarq_reservoir& reservoir = reservoir_object(higher);
  const LpBuilder lp(system);
  int kind = 0;
  for (int t = 0; t < result_step_count(system); ++t) {
    const double slack = slack_value(lp, record, x, t, s).value_or(0.0);
    const double storage = result_value(reservoir.storage, t + 1, s);
    // A slack is accepted without a message once the higher reservoir has run empty by the end of
    // the step. A slack of 0.5 with 2 Mm3 left is reported, with 0 left it is not.
    if (slack <= kSlackUsed || storage <= kEmptyStorage) continue;
    kind = TARQ_mess_print_mess(&system, kMessageTunnelFlowDiverging, "Junction", record->name,
                                result_step_text(system, t).c_str(), slack, storage,
                                result_unit_text(reservoir.storage.get()).c_str());
  }
  return kind;
}
