// A reservoir's terms of the program at each time step.
#include "objects/reservoir/reservoir_lp.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "objects/gate/gate_special_lp.h"
#include "objects/plant/plant_units.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_limits_lp.h"
#include "objects/reservoir/reservoir_lp_common.h"
#include "objects/reservoir/reservoir_overflow_lp.h"
#include "objects/reservoir/reservoir_ramping_rows.h"
#include "objects/reservoir/reservoir_topology.h"
#include "objects/reservoir/reservoir_window_ramping.h"
#include "objects/reservoir/reservoir_windows_lp.h"
#include "records/gate/deltameter_linearisation.h"
#include "records/gate/gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

constexpr double kLevelStep = 0.01;  // Mm3, and the share of max_vol, over which the level slope is taken

// A null pointer and an empty curve both count as no input, so code behind this test may
// dereference the curve and read its first point.
template <typename Pointer>
bool given(const Pointer& input) {
  return input != nullptr && !input->empty();
}

// The storage column in the "Gate flow" rows of the deltameter gates around
// the reservoir: with each gate's downstream coefficient for the gates
// above (in the input slots), its upstream coefficient for those below.
void deltameter_terms(tarq_sys& system, LpBuilder& lp, const ObjectRecord& record, int storage, int t, int s) {
  using Slots = std::span<ObjectRecord* const>;
  // Empty slots and slots holding anything but a deltameter gate are skipped. The step's gate flow
  // row is looked up here, not made, so it must exist before the reservoir is built.
  const auto couple = [&](Slots slots, bool gates_above) {
    for (const ObjectRecord* slot : slots) {
      if (!TARQ_gate_is_deltameter(slot)) continue;
      const DeltameterLinearisation* linearisation = TARQ_deltameter_record(system, slot->index);
      // The pass linearises the deltameter gates at the start of every step,
      // before the reservoirs; a reservoir built without that would lose
      // the gate's flow terms.
      if (linearisation == nullptr || linearisation->is_deltameter == 0) {
        throw TarqCoreException("Reservoir {:s} is built at step {:d} before its deltameter gate {:s} was linearised "
                                "(TARQ_gate_deltameter_lp runs first at every step)",
                                reservoir_of_record(&record).name, t, slot->name);
      }
      // The reservoir lies downstream of a gate in its input slots and upstream of one in its
      // output slots, which decides the side whose coefficient applies to its storage.
      const double coefficient =
          gates_above ? linearisation->downstream_coefficient : linearisation->upstream_coefficient;
      lp.add_element(lp.find(lp_row::kGateFlow, t, s, slot->index), storage, -lp.flow_to_volume(t, coefficient));
    }
  };
  couple(Slots(record.inputs), true);
  couple(Slots(record.outputs), false);
}

// Whether a plant in the reservoir's input or output slots, or a plant of
// the network of a tunnel there, passes `test`. A tunnel in no network (the
// networks are made at the start of an iteration) is refused by name.
template <typename PlantTest>
bool has_plant_where(const tarq_reservoir& reservoir, PlantTest test) {
  // The record is dereferenced without a test, so a caller must know that the reservoir has one;
  // reservoir_needs_level_column tests it first.
  const ObjectRecord& record = *reservoir.record;
  using Slots = std::span<ObjectRecord* const>;
  for (const Slots slots : {Slots(record.inputs), Slots(record.outputs)}) {
    for (const ObjectRecord* r : slots) {
      if (r == nullptr || r->object == nullptr) continue;
      if (r->kind == HKW_PLANT && test(static_cast<const tarq_plant&>(*r->object)) != 0) return true;
      if (r->kind != HKW_TUNNEL) continue;
      const TunnelNetwork* network = static_cast<const tarq_tunnel&>(*r->object).network;
      // The search stops at the first plant that passes, inputs before outputs, so a tunnel
      // without a network is refused only when no earlier slot has settled the answer.
      if (network == nullptr) throw TarqCoreException("Tunnel {:s} belongs to no tunnel network", r->name);
      // Plants anywhere in the tunnel's network count, even those that do not touch the
      // reservoir's own slots.
      for (const tarq_plant* plant : network->plants) {
        if (test(*plant) != 0) return true;
      }
    }
  }
  return false;
}

// Average ramping counts too, because the average level row is written in terms of the level
// columns and cannot be built without them.
bool has_level_ramping(const tarq_reservoir& r) {
  return TARQ_reservoir_has_ramping(r) || TARQ_reservoir_has_average_ramping(r);
}

void storage_column(LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s) {
  const int r = reservoir.reservoir_index;
  const int storage = lp.find_or_add(lp_col::kReservoirStorage, t, s, r);
  const double floor = reservoir_volume_from_level(reservoir, reservoir_lrl(reservoir), false);
  // The column is free of cost and runs from the volume at `lrl` up to max_vol. The upper bound is
  // provisional: reservoir_overflow_lp later replaces it with the top of the overflow range.
  lp.set_column(storage, 0.0, reservoir.max_vol, floor);
  if (auto reference = lp_given_value(reservoir.storage.get(), t + 1, s)) lp.set_ref_value(storage, *reference);
  lp.add_element(lp.find(lp_row::kReservoirStorage, t, s, r), storage, 1.0);
  // The volume at the end of one step is the start of the next, so each column enters two
  // balances. With 3 steps, storage(1) has +1 in row 1 and -1 in row 2, while storage(2) has +1 in
  // row 2 and -1 in the end balance, as there is no row 3.
  const int next = t + 1 < lp.step_count() ? lp.find(lp_row::kReservoirStorage, t + 1, s, r)
                                           : lp.find(lp_row::kReservoirEndBalance, s, r);
  lp.add_element(next, storage, -1.0);
}

void limit_rows(tarq_sys& system, const tarq_reservoir& r, int t, int s) {
  // The flag is read at t + 1, like the schedule itself, because both describe the state at the
  // end of the step.
  if (r.schedule != nullptr && series_flag_on(nullptr, r.schedule_flag.get(), t + 1, s)) {
    reservoir_volume_schedule_rows(system, r, t, s);
  }
  if (r.max_vol_constr != nullptr || r.max_head_constr != nullptr) reservoir_max_volume_rows(system, r, t, s);
  if (r.min_vol_constr != nullptr || r.min_head_constr != nullptr) reservoir_min_volume_rows(system, r, t, s);
}

// The windowed limits in the order they are built, with what each is: up,
// non-sequential (else amplitude), level (else volume).
struct WindowedLimit {
  std::unique_ptr<XYT> tarq_reservoir::*curves;
  bool up;
  bool nonsequential;
  bool level;
};
// The rows are added in this order. The three flags of an entry are handed on as they stand and
// nothing checks them against the curve beside them, so a new entry must get them right.
constexpr WindowedLimit kWindowedLimits[] = {
    {&tarq_reservoir::volume_nonseq_ramping_limit_up, true, true, false},
    {&tarq_reservoir::volume_nonseq_ramping_limit_down, false, true, false},
    {&tarq_reservoir::volume_amplitude_ramping_limit_up, true, false, false},
    {&tarq_reservoir::volume_amplitude_ramping_limit_down, false, false, false},
    {&tarq_reservoir::level_nonseq_ramping_limit_up, true, true, true},
    {&tarq_reservoir::level_nonseq_ramping_limit_down, false, true, true},
    {&tarq_reservoir::level_amplitude_ramping_limit_up, true, false, true},
    {&tarq_reservoir::level_amplitude_ramping_limit_down, false, false, true},
};

// Step-to-step ramping at every step; the windows, which reach back over
// earlier steps, once their last step is built.
void ramping_rows(tarq_sys& system, const tarq_reservoir& r, int t, int s, int last) {
  if (r.volume_ramping_up != nullptr || r.volume_ramping_down != nullptr) {
    TARQ_reservoir_volume_ramping_rows(&system, &r, t, s);
  }
  if (r.level_ramping_up != nullptr || r.level_ramping_down != nullptr) {
    TARQ_reservoir_level_ramping_rows(&system, &r, t, s);
  }
  // Windows span several steps, so they are built once per scenario, when the last step is
  // reached, instead of being repeated at every step.
  if (t != last) return;
  for (const WindowedLimit& limit : kWindowedLimits) {
    const XYT* curves = (r.*limit.curves).get();
    if (curves != nullptr) {
      TARQ_reservoir_nonseq_ramping_rows(&system, &r, s, *curves, limit.up, limit.nonsequential, limit.level);
    }
  }
}

void overflow_rows(tarq_sys& system, const tarq_reservoir& r, int t, int s) {
  // The two modes exclude each other, so a reservoir gets at most one set of overflow rows a step.
  // A flow description takes precedence over an overflow outlet, but counts only when there are
  // spill gates; without them the outlet test decides.
  if (given(r.flow_descr) && !reservoir_spill_gates(r).empty()) {
    reservoir_overflow_lp(system, r, true, t, s);
  } else if (reservoir_has_overflow_outlet(r)) {
    reservoir_overflow_lp(system, r, false, t, s);
  }
  // This must follow the overflow rows: the flood segments reach up to the storage column's upper
  // bound, which those rows have just set to the top. Built earlier, the segments would end at
  // max_vol and their sum would hold the storage there.
  if (given(r.flood_volume_cost_curve)) reservoir_flood_volume_lp(system, r, t, s);
}

void rolling_level_rows(tarq_sys& system, const tarq_reservoir& r, int point, int s) {
  if (r.average_level_rolling_ramping_up || r.average_level_rolling_ramping_down) {
    TARQ_reservoir_average_rolling_level_rows(&system, &r, point, s);
  }
  if (r.limit_level_rolling_ramping_up || r.limit_level_rolling_ramping_down) {
    TARQ_reservoir_limit_rolling_level_rows(&system, &r, point, s);
  }
}

// Rolling rows at time point t; at the last step also at the horizon's end,
// then the period rows, which cover the whole horizon.
void level_ramping_rows(tarq_sys& system, const tarq_reservoir& r, int t, int s, int last) {
  rolling_level_rows(system, r, t, s);
  if (t != last) return;
  // The end of the horizon is a time point without a step of its own. With 24 steps, step 23
  // builds the rows of point 23 and then those of point 24.
  rolling_level_rows(system, r, t + 1, s);
  if (r.average_level_period_ramping_up || r.average_level_period_ramping_down) {
    TARQ_reservoir_average_period_level_rows(&system, &r, s);
  }
  if (r.limit_level_period_ramping_up || r.limit_level_period_ramping_down) {
    TARQ_reservoir_limit_period_level_rows(&system, &r, s);
  }
}

// Each side needs a cost series and at least one limit, given as a volume or as a level; a cost or
// a limit alone makes no rows.
void tactical_rows(tarq_sys& system, const tarq_reservoir& r, int t, int s) {
  if (r.tactical_cost_max != nullptr && (r.tactical_limit_max != nullptr || r.tactical_level_limit_max != nullptr)) {
    reservoir_tactical_max_rows(system, r, t, s);
  }
  if (r.tactical_cost_min != nullptr && (r.tactical_limit_min != nullptr || r.tactical_level_limit_min != nullptr)) {
    reservoir_tactical_min_rows(system, r, t, s);
  }
}

}  // namespace

bool reservoir_needs_level_column(const tarq_reservoir& reservoir) {
  if (has_level_ramping(reservoir) || given(reservoir.dynamic_level_limit)) return true;
  const auto& rivers = reservoir.outgoing_rivers;
  if (std::any_of(rivers.begin(), rivers.end(), [](const tarq_river* r) { return given(r->level_dependent_max_flow); })) {
    return true;
  }
  // The plant searches come last since they walk the slots and tunnel networks, and they are
  // skipped for a reservoir without a record, which they would dereference.
  return reservoir.record != nullptr &&
         (reservoir_has_head_limited_plant(reservoir) || reservoir_has_startup_head_limited_plant(reservoir));
}

bool reservoir_has_head_limited_plant(const tarq_reservoir& reservoir) {
  return has_plant_where(reservoir, TARQ_plant_has_head_limits);
}

bool reservoir_has_startup_head_limited_plant(const tarq_reservoir& reservoir) {
  return has_plant_where(reservoir, TARQ_plant_has_startup_head_limit);
  return false;
}

// The order matters. The storage column comes first because the builders after it look it up and
// throw when it is missing. Steps must also be built in ascending order, as the average level of
// step t refers to the level column of step t - 1.
void reservoir_build_lp(tarq_sys& system, const ObjectRecord* record, int t, int s) {
  tarq_reservoir& reservoir = reservoir_of_record(record);
  LpBuilder lp(system);
  const int last = lp.step_count() - 1;
  storage_column(lp, reservoir, t, s);
  deltameter_terms(system, lp, *record, reservoir_storage_column(lp, reservoir, t, s), t, s);
  limit_rows(system, reservoir, t, s);
  ramping_rows(system, reservoir, t, s, last);
  overflow_rows(system, reservoir, t, s);
  // The level column has to precede the average level, whose row refers to it. Average ramping is
  // one of the reasons reservoir_needs_level_column accepts, so the column is there whenever the
  // next line needs it.
  if (reservoir_needs_level_column(reservoir)) reservoir_level_lp(system, reservoir, t, s);
  if (TARQ_reservoir_has_average_ramping(reservoir)) reservoir_average_level_lp(system, reservoir, t, s);
  level_ramping_rows(system, reservoir, t, s, last);
  tactical_rows(system, reservoir, t, s);
  // The limit is built once, at the last step. A reservoir with this input gets a level column at
  // every step, so by now the whole horizon has them.
  if (t == last && given(reservoir.dynamic_level_limit)) reservoir_dynamic_level_limit_lp(system, reservoir, s);
}

void reservoir_level_lp(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s) {
  LpBuilder lp(system);
  const int r = reservoir.reservoir_index;
  // The increment shrinks with small reservoirs: max_vol 0.5 gives 0.005, while max_vol 1 or more
  // gives 0.01. A max_vol of 0 or less falls back to 0.01, which keeps the division below from
  // dividing by zero.
  const double dv = reservoir.max_vol > 0.0 ? std::min(kLevelStep * reservoir.max_vol, kLevelStep) : kLevelStep;
  // The tangent is taken at the storage path's volume at the end of the step, or at the start
  // volume where the path has no value.
  const double v_ref = lp_value_or(reservoir.storage.get(), t + 1, s, reservoir_start_volume(reservoir));
  const double h_ref = reservoir_level_from_volume(reservoir, v_ref);
  const double slope = (reservoir_level_from_volume(reservoir, v_ref + dv) - h_ref) / dv;
  const int level = lp.find_or_add(lp_col::kReservoirLevel, t, s, r);
  reservoir_cost_column(lp, level, 0.0);
  // The tangent level = h_ref + slope * (storage - v_ref) with its constants moved to the right.
  // For v_ref 10, h_ref 100 and slope 2 the row reads level - 2 storage = 80, so a storage of 11
  // gives level 102.
  reservoir_row(lp, lp.add(lp_row::kReservoirLevel, t, s, r), 'E', h_ref - slope * v_ref, level,
                reservoir_storage_column(lp, reservoir, t, s), -slope);
}

void reservoir_average_level_lp(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s) {
  LpBuilder lp(system);
  const int r = reservoir.reservoir_index;
  const int average = lp.find_or_add(lp_col::kReservoirAverageLevel, t, s, r);
  reservoir_cost_column(lp, average, 0.0);
  const int row = lp.add(lp_row::kReservoirAverageLevel, t, s, r);
  // The start level is a known number, so at step 0 its half goes to the right-hand side instead
  // of a column. A start level of 100 and an end level of 102 give average - 0.5 * 102 = 50, hence
  // 101.
  const double rhs = t == 0 ? 0.5 * reservoir_start_level(reservoir) : 0.0;
  reservoir_row(lp, row, 'E', rhs, average, reservoir_level_column(lp, reservoir, t, s), -0.5);
  if (t > 0) lp.add_element(row, reservoir_level_column(lp, reservoir, t - 1, s), -0.5);
}

void TARQ_reservoir_penalty_lp(tarq_sys& system, const tarq_reservoir& reservoir, int s, double cost) {
  LpBuilder lp(system);
  const int r = reservoir.reservoir_index;
  const int last = lp.step_count() - 1;
  const int end_balance = lp.find(lp_row::kReservoirEndBalance, s, r);
  // This pair appears in the end balance alone and is not taken back anywhere, so it lets the
  // final volume miss its balance in either direction at `cost` per unit.
  for (const int direction : {kLpUp, kLpDown}) {
    const int column = lp.find_or_add(lp_col::kReservoirEndPenalty, last, s, r, direction);
    reservoir_cost_column(lp, column, cost);
    lp.add_element(end_balance, column, direction == kLpUp ? 1.0 : -1.0);
  }
  // Each pair has the same coefficients as the storage column of its step, up with equal and down
  // with opposite signs, so both balances see storage + up - down. With the storage held at an
  // upper bound of 10, an up of 0.5 makes them read 10.5. The balance rows of all steps must exist
  // already.
  for (int t = 0; t <= last; ++t) {
    const int row = lp.find(lp_row::kReservoirStorage, t, s, r);
    const int next = t < last ? lp.find(lp_row::kReservoirStorage, t + 1, s, r) : end_balance;
    for (const int direction : {kLpUp, kLpDown}) {
      const int column = lp.find_or_add(lp_col::kReservoirPenalty, t, s, r, direction);
      reservoir_cost_column(lp, column, cost);
      const double sign = direction == kLpUp ? 1.0 : -1.0;
      lp.add_element(row, column, sign);
      lp.add_element(next, column, -sign);
    }
  }
}
