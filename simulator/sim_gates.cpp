/*
 * Builds the simulator's gates, links them to the reservoirs around them and moves their water in
 * the time loop. A builder turns a gate's curves or schedule into lookup tables or one value per
 * sub-step, and files the record last, so that a refusal comes before any filing. Links start at
 * the ocean volume or at a reservoir already built; TARQ_sim_link_gate then sets those that have a
 * simulated reservoir, and must run before the first step. The step functions find a discharge,
 * write it as the gate's own quantity and add it to the flow quantities at the links, which the
 * reservoirs read as their outflow and inflow.
 */
#include "simulator/sim_gates.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/reservoir/reservoir.h"
#include "simulator/sim_built_record.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_results.h"

namespace {

// Compared with >= in TARQ_sim_build_schedule_gate, so mode 3 is covered as well as mode 2.
constexpr int kSimulationModeOptimisedProduction = 2;
// Points of the tables: level rows of the flow-function gate over tenths
// of the regulated range, level-difference columns over 20,000ths of their
// range; opening rows of the percent gate by whole percents, its level
// columns over tenths.
constexpr double kFunctionRowDivisions = 10.0;
// The columns span the sum of both reservoirs' ranges, so they need a far finer division than the
// rows: a span of 20 m gives a column every 0.001 m.
constexpr double kFunctionColumnDivisions = 20000.0;
constexpr double kPercentRowStep = 1.0;
constexpr double kFullyOpen = 100.0;

// The kind is tested before the cast because a record's object pointer carries no type of its own.
// A record of another kind counts as no reservoir, just as a null record does.
tarq_reservoir* reservoir_at(const ObjectRecord* record) {
  return record != nullptr && record->kind == HKW_RESERVOIR ? static_cast<tarq_reservoir*>(record->object) : nullptr;
}

// Finds the simulated counterpart of a reservoir object. Callers test the result for null, since
// the object may exist without a simulated record filed for it.
const SimReservoir* sim_reservoir_at(const SimulatorState& state, const ObjectRecord* record) {
  return state.reservoir_records.find(reservoir_at(record));
}

// A gate's record while its builder runs (see SimBuiltRecord), filed
// with its discharge quantity "<kind text> <name> discharge".
template <typename T>
class GateRecord : public SimBuiltRecord<T> {
 public:
  // Set at construction because file() reads the record for both the filing key and the quantity's
  // name.
  explicit GateRecord(ObjectRecord* record) { (*this)->gate = record; }
  // The quantity is registered here and not in the constructor, so a builder that returns early
  // adds no discharge quantity. The index is stored in the filed record, not in the builder's own.
  void file(SimulatorState* state, SimRecordList<T>& list, const char* kind_text) {
    T& gate = SimBuiltRecord<T>::file(list, state->gate_records, *TARQ_gate_of((*this)->gate));
    gate.discharge = TARQ_sim_add_quantity(state, fmt::format("{:s} {:s} discharge", kind_text, gate.gate->name));
  }
};

// A family without curves is treated like a missing one, so that callers need a single null test
// before they build a table.
const XYN* discharge_functions(const ObjectRecord* record) {
  const XYN* functions = TARQ_gate_of(record)->function_set->discharge_functions.get();
  return functions != nullptr && !functions->empty() ? functions : nullptr;
}

int missing_functions(SimulatorState* state, const ObjectRecord* record) {
  return TARQ_mess_print_mess(state->owner, kMessageRequiredForSimulation, "flow function", "gate", record->name);
}

// The discharge functions as the reservoir above sees them: shifted by its
// elevation adjustment when it has one. `shifted` keeps the copy alive.
const XYN& functions_for(const XYN& functions, const tarq_reservoir& up, std::unique_ptr<XYN>& shifted) {
  if (!up.elevation_adjustment) return functions;
  shifted = TARQ_sim_shift_curve_references(&functions, up);
  return *shifted;
}

// A copy of the reservoir's "flow_descr" on the adjusted level scale, or a
// curve of one point (0, 0) that never spills.
XY spill_curve(const tarq_reservoir& reservoir) {
  // Past this test the curve is copied, so the reservoir keeps its own points. With an adjustment
  // of 0.5, a point at level 100 with discharge 20 moves to level 100.5 and still gives 20.
  if (!reservoir.flow_descr || reservoir.flow_descr->empty()) return XY(std::vector<double>{0.0}, {0.0}, unit::METER, unit::M3S);
  XY curve = *reservoir.flow_descr;
  const double adjustment = reservoir_adjustment(reservoir);
  curve.transform_x([adjustment](std::size_t, double x) { return x + adjustment; });
  return curve;
}

// The links a scheduled gate starts with: its water leaves the reservoir
// above (the ocean when there is none) and goes to the ocean until the
// gate is linked to what lies below.
void link_below_reservoir_above(const SimulatorState* state, SimGate& gate, const ObjectRecord* record) {
  const SimReservoir* above = sim_reservoir_at(*state, record->inputs[0]);
  gate.flow_out_link = above != nullptr ? above->flow_out : state->ocean_volume_index;
  gate.flow_in_link = state->ocean_volume_index;
}

// The discharge belongs to this gate alone and is set. The link quantities can be shared by
// several gates at one reservoir, so they are added to; setting them would wipe out what other
// gates have passed on in the same sub-step.
void pass_on(SimulatorState& state, const SimGate& gate, double q) {
  sim_set(state, gate.discharge, q);
  sim_add(state, gate.flow_out_link, q);
  sim_add(state, gate.flow_in_link, q);
}

}  // namespace

std::unique_ptr<XYN> TARQ_sim_shift_curve_references(const XYN* curves, const tarq_reservoir& reservoir) {
  if (curves == nullptr) return nullptr;
  auto shifted = std::make_unique<XYN>(*curves);
  const double adjustment = get_series_value(reservoir.elevation_adjustment, 0, 0);
  for (std::int32_t i = 0; i < shifted->size(); ++i) {
    // A reference into the copy, so the change lands in `shifted` and the caller's family keeps
    // its values. Only the reference value moves, not the points of the curve: with an adjustment
    // of 0.5, a reference of 100 becomes 100.5.
    XY& curve = shifted->curve(i);
    curve.set_reference_value(curve.reference_value() + adjustment);
  }
  return shifted;
}

// Needs discharge functions and a reservoir on both sides, since the flow follows from two levels;
// all three are tested before the table is laid out. The two head links are not set here and keep
// index 0 until TARQ_sim_link_gate runs.
int TARQ_sim_build_function_gate(SimulatorState* state, ObjectRecord* record) {
  GateRecord<SimFunctionGate> gate(record);
  const XYN* functions = discharge_functions(record);
  if (functions == nullptr) return missing_functions(state, record);
  const tarq_reservoir* up = reservoir_at(record->inputs[0]);
  if (up == nullptr)
    return TARQ_mess_print_mess(state->owner, kMessageNoInputForSimulation, "Gate", record->name, "reservoir");
  const tarq_reservoir* down = reservoir_at(record->outputs[0]);
  if (down == nullptr) {
    return TARQ_mess_print_mess(state->owner, kMessageNoOutputForSimulation, "Gate", record->name, "reservoir");
  }
  const double up_low = reservoir_lrl(*up);
  const double up_high = reservoir_hrl(*up);
  // The lowest difference pairs the lowest level below with the highest above, and the highest
  // difference the reverse. With 100 to 110 above and 50 to 60 below, the columns run from 50 -
  // 110 = -60 to 60 - 100 = -40, and the rows step by 1.
  const double column_low = reservoir_lrl(*down) - up_high;
  const double column_high = reservoir_hrl(*down) - up_low;
  std::unique_ptr<XYN> shifted;
  gate->function_table = SimTable2D::from_curves(
      functions_for(*functions, *up, shifted), up_low, up_high, column_low, column_high,
      (up_high - up_low) / kFunctionRowDivisions, (column_high - column_low) / kFunctionColumnDivisions);
  gate->flow_in_link = state->ocean_volume_index;
  gate->flow_out_link = state->ocean_volume_index;
  gate.file(state, state->function_gates, "Flow function gate");
  return 0;
}

// Refuses nothing: without a reservoir above, the gate is still filed, with a table that gives no
// spill. The discharge itself is worked out by the caller of the spill functions, not in a step of
// the gate.
int TARQ_sim_build_spill_gate(SimulatorState* state, ObjectRecord* record) {
  GateRecord<SimSpillGate> gate(record);
  const tarq_reservoir* up = reservoir_at(record->inputs[0]);
  const SimReservoir* above = sim_reservoir_at(*state, record->inputs[0]);
  gate->flow_out_link = state->ocean_volume_index;
  // Tests the reservoir object, while the links below need its simulated record. When that record
  // is not filed yet, the table is built all the same and TARQ_sim_link_gate supplies the links
  // later.
  if (up != nullptr) {
    gate->has_reservoir = true;
    gate->level_table = SimTable1D::from_curve(spill_curve(*up), kSimLevelTableFactor * state->table_points);
    if (above != nullptr) {
      gate->head_link = above->height;
      gate->flow_out_link = above->flow_out;
    }
  } else {
    // Both points have discharge 0, so two table points are enough.
    gate->level_table = SimTable1D::from_curve(XY(std::vector<double>{0.0, 1000.0}, {0.0, 0.0}, unit::METER, unit::M3S), 2);
  }
  gate->flow_in_link = state->ocean_volume_index;
  gate.file(state, state->spill_gates, "Spill gate");
  return 0;
}

// The schedule is settled first and the table second. A missing schedule only warns, and the gate
// is then built closed; missing functions or a missing reservoir above end the build.
int TARQ_sim_build_percent_gate(SimulatorState* state, ObjectRecord* record, std::int32_t s) {
  GateRecord<SimPercentGate> gate(record);
  int status = 0;  // the warning of a schedule taken as zero
  const TimeSeries* schedule = TARQ_gate_of(record)->function_set->schedule.get();
  if (schedule != nullptr && schedule->y_unit == unit::PERCENT) {
    gate->percent_schedule = TARQ_sim_series_per_substep(state, schedule, s);
  } else {
    status =
        TARQ_mess_print_mess(state->owner, kMessageSetToZeroInSimulation, "schedule_percent", "gate", record->name);
    // One zero for every sub-step, because the step function indexes the schedule by sub-step
    // without asking whether there was one.
    gate->percent_schedule.assign(static_cast<std::size_t>(state->substep_count), 0.0);
  }
  const XYN* functions = discharge_functions(record);
  if (functions == nullptr) return missing_functions(state, record);
  const tarq_reservoir* up = reservoir_at(record->inputs[0]);
  if (up == nullptr)
    return TARQ_mess_print_mess(state->owner, kMessageNoInputForSimulation, "Gate", record->name, "reservoir");
  // The columns reach up to the maximum level, not just to the highest regulated level where the
  // flow-function table ends.
  const double low = reservoir_lrl(*up);
  const double high = reservoir_max_level(*up);
  std::unique_ptr<XYN> shifted;
  // The level columns are as fine as a spill gate's level table, so that
  // the table follows the discharge functions' bends (a crest below which
  // they give nothing) rather than bridging them.
  const double level_step = (high - low) / (kSimLevelTableFactor * state->table_points);
  gate->percent_table = SimTable2D::from_curves(functions_for(*functions, *up, shifted), 0.0, kFullyOpen, low, high,
                                                kPercentRowStep, level_step);
  link_below_reservoir_above(state, *gate, record);
  gate.file(state, state->percent_gates, "Schedule percent gate");
  return status;
}

// The gate's own schedule comes first, even in the modes that follow the optimisation. Failing
// that, modes 2 and up take the optimised discharge when results exist, and what remains runs at
// zero with a warning.
int TARQ_sim_build_schedule_gate(SimulatorState* state, ObjectRecord* record, std::int32_t s) {
  GateRecord<SimScheduleGate> gate(record);
  int status = 0;  // the warning of a schedule taken as zero
  const tarq_gate& object = *TARQ_gate_of(record);
  const TimeSeries* schedule = object.function_set->schedule.get();
  // TARQ_sim_build_gate sends percent schedules elsewhere; this test keeps a direct call from
  // reading percents as m3/s.
  if (schedule != nullptr && schedule->y_unit == unit::PERCENT) schedule = nullptr;
  if (schedule == nullptr && state->simulation_mode >= kSimulationModeOptimisedProduction &&
      TARQ_sim_results_exist(*state)) {
    schedule = object.discharge.get();
  }
  if (schedule != nullptr) {
    gate->scheduled_discharge = TARQ_sim_series_per_substep(state, schedule, s);
  } else {
    status = TARQ_mess_print_mess(state->owner, kMessageSetToZeroInSimulation, "schedule_m3s", "gate", record->name);
    gate->scheduled_discharge.assign(static_cast<std::size_t>(state->substep_count), 0.0);
  }
  link_below_reservoir_above(state, *gate, record);
  gate.file(state, state->schedule_gates, "Schedule m3s gate");
  return status;
}

// The order decides between rules that overlap: a deltameter gate or a spill gate that also has a
// schedule is built by its own kind, and its builder does not read that schedule.
int TARQ_sim_build_gate(SimulatorState* state, ObjectRecord* record, std::int32_t s) {
  const tarq_gate& gate = *TARQ_gate_of(record);
  if (TARQ_gate_is_deltameter(record)) return TARQ_sim_build_function_gate(state, record);
  if (gate.special_type == 1) return TARQ_sim_build_spill_gate(state, record);
  const TimeSeries* schedule = gate.function_set->schedule.get();
  if (schedule != nullptr && schedule->y_unit == unit::PERCENT) return TARQ_sim_build_percent_gate(state, record, s);
  return TARQ_sim_build_schedule_gate(state, record, s);
}

// Runs after the reservoirs are built, so that their quantity indices exist. A side without a
// simulated reservoir keeps the link its builder gave it. The casts rely on the kind that each
// derived record sets in its constructor.
void TARQ_sim_link_gate(const SimulatorState& state, SimGate& gate) {
  const SimReservoir* above = sim_reservoir_at(state, gate.gate->inputs[0]);
  const SimReservoir* below = sim_reservoir_at(state, gate.gate->outputs[0]);
  if (above != nullptr) {
    gate.flow_out_link = above->flow_out;
    if (gate.kind == SimGateKind::kSpill) static_cast<SimSpillGate&>(gate).head_link = above->height;
    if (gate.kind == SimGateKind::kPercent) static_cast<SimPercentGate&>(gate).head_link = above->height;
    if (gate.kind == SimGateKind::kFunction) static_cast<SimFunctionGate&>(gate).head_link = above->height;
  }
  // Of the gate kinds, only the flow-function gate reads the level below.
  if (below != nullptr) {
    gate.flow_in_link = below->flow_in;
    if (gate.kind == SimGateKind::kFunction) static_cast<SimFunctionGate&>(gate).down_head_link = below->height;
  }
}

void TARQ_sim_spill(SimulatorState& state, const SimSpillGate& gate, double spill) { pass_on(state, gate, spill); }

// A spill of 3 sets the gate's discharge to 3 and adds 3 to the flow-in link; the flow-out link is
// left alone, since adding there would count the water twice.
void TARQ_sim_deliver_spill(SimulatorState& state, const SimSpillGate& gate, double spill) {
  sim_set(state, gate.discharge, spill);
  sim_add(state, gate.flow_in_link, spill);
}

// `b` must lie below the sub-step count the schedule was laid out for.
void TARQ_sim_schedule_gate_step(SimulatorState& state, const SimScheduleGate& gate, std::int32_t b) {
  pass_on(state, gate, gate.scheduled_discharge[static_cast<std::size_t>(b)]);
}

// The opening is that of this sub-step, but the level is the previous one, so the gate needs no
// level that its own discharge would change.
void TARQ_sim_percent_gate_step(SimulatorState& state, const SimPercentGate& gate, std::int32_t b) {
  const double opening = gate.percent_schedule[static_cast<std::size_t>(b)];
  pass_on(state, gate, gate.percent_table.value(opening, sim_previous(state, gate.head_link)));
}

// The arguments follow the table's axes: the level above, then the level below minus the level
// above. Levels of 105 above and 55 below look up row 105 and column -50. Both come from the
// previous values, so the difference is taken between levels of the same moment.
void TARQ_sim_function_gate_step(SimulatorState& state, const SimFunctionGate& gate) {
  const double up = sim_previous(state, gate.head_link);
  pass_on(state, gate, gate.function_table.value(up, sim_previous(state, gate.down_head_link) - up));
}

void TARQ_sim_collect_gate(SimulatorState& state, const SimGate& gate, std::int32_t s) {
  TARQ_sim_write_series(state, gate.discharge, TARQ_gate_of(gate.gate)->sim_discharge, s, unit::M3S, false, 0.0);
}
