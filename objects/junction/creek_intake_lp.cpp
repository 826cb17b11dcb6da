#include "objects/junction/creek_intake_lp.h"

#include <algorithm>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/gate/gate_lp_common.h"
#include "objects/river/time_delay_steps.h"
#include "records/gate/gate.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"

namespace {

// An intake without a cost of its own spills at this share above the
// reservoirs' overflow cost, so that the program lets reservoirs overflow
// before intakes.
constexpr double kOwnCostMissingFactor = 1.2;
constexpr int kSpillGateSlot = 1;  // the record's output slot of its spill gate

const tarq_creek_intake& creek_of(const ObjectRecord* record) {
  if (record == nullptr || record->kind != HKW_CREEK_INTAKE || record->object == nullptr) {
    throw TarqCoreException("The record {:s} is no creek intake", record != nullptr ? record->name : "(none)");
  }
  return *static_cast<const tarq_creek_intake*>(record->object);
}

// The intake's capacity at (t, s) in m3/s.
double capacity(const tarq_creek_intake& creek, int t, int s) {
  const std::optional<double> dynamic = lp_given_value(creek.max_inflow_dynamic.get(), t, s);
  return dynamic ? std::min(creek.max_inflow, *dynamic) : creek.max_inflow;
}

// The reservoir that receives the intake's spill: the first output of its
// spill gate; null without one.
const ObjectRecord* spill_reservoir(const ObjectRecord* creek, const tarq_gate** gate) {
  const ObjectRecord* record = creek->outputs[kSpillGateSlot];
  *gate = TARQ_gate_of(record);
  if (*gate == nullptr || record->n_outputs == 0) return nullptr;
  const ObjectRecord* below = record->outputs[0];
  return below != nullptr && below->kind == HKW_RESERVOIR ? below : nullptr;
}

// The spill of step t leaves the balance row of the reservoir below the spill
// gate at the step it arrives there.
void spill_arrival(LpBuilder& lp, const ObjectRecord* creek, int spill, int t, int s) {
  const tarq_gate* gate = nullptr;
  const ObjectRecord* reservoir = spill_reservoir(creek, &gate);
  if (reservoir == nullptr) return;
  const int arrival = t + time_delay_steps(lp.system(), gate->time_delay, t);
  if (arrival >= lp.step_count()) return;
  const int row = lp.find(lp_row::kReservoirStorage, arrival, s, TARQ_reservoir_index(reservoir));
  if (row < 0) {
    throw TarqCoreException("Reservoir {:s} has no balance row at step {:d} for the spill of creek intake {:s}",
                            reservoir->name, arrival, creek->name);
  }
  lp.add_element(row, spill, -1.0);
}

}  // namespace

double creek_intake_overflow_cost(const tarq_sys& system, int c, int t, int s) {
  const tarq_creek_intake& creek = creek_of(system.object_tables.creek_intakes.slots.at(static_cast<std::size_t>(c)));
  const double cost = lp_value_or(creek.overflow_cost.get(), t, s,
                                  kOwnCostMissingFactor * system.settings->overflow_cost, creek.overflow_cost_flag.get());
  return spill_cost_at_step(system, t, cost);
}

void creek_intake_junction_lp(tarq_sys& system, const ObjectRecord* creek_record, const ObjectRecord* junction, int j,
                              int t, int s) {
  const tarq_creek_intake& creek = creek_of(creek_record);
  const int i = junction != nullptr ? junction_input_number(*junction, creek_record) : -1;
  if (i < 0) {
    throw TarqCoreException("Creek intake {:s} is not an input of junction {:s}", creek_record->name,
                            junction != nullptr ? junction->name : "(none)");
  }
  LpBuilder lp(system);
  const int c = TARQ_creek_intake_index(creek_record);
  const int row = lp.add(lp_row::kCreekDischarge, t, s, c, 0);
  if (row < 0) return;
  const double inflow = lp.flow_to_volume(t, lp_value_or(creek.inflow.get(), t, s, 0.0, creek.inflow_flag.get()));
  const int intake = lp.find_or_add(lp_col::kJunctionDischarge, t, s, j, i, 0);
  lp.set_column(intake, 0.0, std::min(lp.flow_to_volume(t, capacity(creek, t, s)), inflow), 0.0);
  const int spill = lp.find_or_add(lp_col::kCreekIntakeSpill, t, s, c, 0);
  lp.set_column(spill, creek_intake_overflow_cost(system, c, t, s), kLpInfinity, 0.0);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, inflow);
  lp.add_element(row, spill, 1.0);
  lp.add_element(row, intake, 1.0);
  spill_arrival(lp, creek_record, spill, t, s);
}
