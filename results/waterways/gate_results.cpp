/*
 * Turns a gate's part of the solution into a penalty series and warning messages. The peak flow
 * pass clears the penalty at every step and books the whole segment cost at one step, which it
 * finds by comparing the peak column with the gate's discharge series, so that series must be
 * written before. The slack report pairs a used slack with the storage of one neighbouring
 * reservoir and stays silent where that reservoir is empty, so it needs the storage series in
 * place as well.
 */
#include "results/waterways/gate_results.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/reservoir/reservoir.h"
#include "results/result_series.h"
#include "results/solution_reader.h"

namespace {

constexpr double kPeakMatch = 1e-5;
constexpr double kSlackUsed = 1e-4;
constexpr double kReservoirEmpty = 1e-4;

tarq_reservoir* reservoir_at(const ObjectRecord* record) {
  return record != nullptr && record->kind == HKW_RESERVOIR ? static_cast<tarq_reservoir*>(record->object) : nullptr;
}

// The reservoir whose storage tells whether the slack had a reason: the one
// below, unless the one above lies higher.
const tarq_reservoir* watched_reservoir(const ObjectRecord& gate) {
  const tarq_reservoir* above = reservoir_at(gate.n_inputs > 0 ? gate.inputs[0] : nullptr);
  const tarq_reservoir* below = reservoir_at(gate.n_outputs > 0 ? gate.outputs[0] : nullptr);
  // Without a reservoir below, the one above is returned; if that is null too, the slack report
  // ends without a message.
  if (below == nullptr) return above;
  // The comparison is strict, so equal levels keep the reservoir below.
  if (above != nullptr && reservoir_lrl(*above) > reservoir_lrl(*below)) return above;
  return below;
}

}  // namespace

void TARQ_gate_peak_flow_results(tarq_sys* system, const ObjectRecord* gate_record, int s, const double* x) {
  const SolutionReader read(*system, x);
  const int g = TARQ_gate_index(gate_record);
  const std::optional<double> peak = read.value_if(lp_col::kGatePeakFlow, s, g);
  if (!peak) return;
  auto& gate = *static_cast<tarq_gate*>(gate_record->object);
  TimeSeries& penalty = result_series(*system, gate.peak_flow_penalty);
  const int steps = read.lp().step_count();
  // Starting at the last step gives the cost a place when no discharge matches the peak. With no
  // steps this is -1, which the check before the final write catches.
  int at = steps - 1;
  for (int t = 0; t < steps; ++t) {
    penalty.set_value(t, s, 0.0);
    // The loop runs on after a match, so the latest one wins: with a peak of 50 and discharges 50,
    // 40, 50 the cost lands on step 2.
    if (std::fabs(*peak - result_value(gate.discharge, t, s)) < kPeakMatch) at = t;
  }
  if (at >= 0) penalty.set_value(at, s, read.sum_cost_values(lp_col::kGatePeakFlowSegment, s, g, kLpAny));
}

int TARQ_gate_slack_report(tarq_sys* system, const ObjectRecord* gate_record, int s, const double* x) {
  const tarq_reservoir* watched = watched_reservoir(*gate_record);
  if (watched == nullptr) return 0;
  const SolutionReader read(*system, x);
  const std::string unit = result_unit_text(watched->storage.get());
  int kind = 0;
  for (int t = 0; t < read.lp().step_count(); ++t) {
    const int column = read.column(lp_col::kGateSlack, t, s, TARQ_gate_index(gate_record));
    // The negated comparison also skips a slack that is not a number, as does the storage test
    // below.
    if (column < 0 || !(read.at(column) > kSlackUsed)) continue;
    const double storage = result_value(watched->storage, t + 1, s);
    if (!(storage > kReservoirEmpty)) continue;
    // The storage printed is the one tested: the reservoir at the end of
    // the step.
    kind = TARQ_mess_print_mess(system, kMessageTunnelFlowDiverging, "Gate", gate_record->name,
                                result_step_text(*system, t).c_str(), read.at(column), storage, unit.c_str());
    TARQ_mess_flush(system);
  }
  return kind;
}

double TARQ_junction_slack_value(tarq_sys* system, const ObjectRecord* junction_record, int t, int s,
                                 const double* x) {
  const SolutionReader read(*system, x);
  return read.value(lp_col::kJunctionSlack, t, s, TARQ_junction_index(system, junction_record));
}
