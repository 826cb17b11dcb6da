/*
 * Builds the big-M rows that hold a plant's discharge down after a gate opens. Constraints are
 * walked in list order for one scenario, and each usable one gets a row per time step in each
 * direction that has a switch time. The tunnel adjustment columns must already be in the program,
 * since they are looked up here and not made.
 */
#include "objects/tunnel/interlock_lp.h"

#include <vector>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "objects/plant/plant_discharge_capacity.h"
#include "objects/plant/plant_unit_terms.h"
#include "objects/tunnel/tunnel_constraints.h"
#include "records/plant/plant.h"
#include "records/tunnel/interlock_constraint.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

using Interlock = tarq_interlock_constraint;

constexpr double kMinutesPerHour = 60.0;

// One direction of switching: the group whose first tunnel opens, its switch
// time and its row kind.
struct SwitchDirection {
  double Interlock::*switch_time;
  std::vector<tarq_tunnel*> Interlock::*group;
  LpRowKind<3> row;
};

// Each entry must pair the time, group and row kind of the same side, as switch_row reaches them
// only through these member pointers.
constexpr SwitchDirection kDirections[] = {
    {&Interlock::forward_switch_time, &Interlock::first_group, lp_row::kTunnelInterlockForward},
    {&Interlock::backward_switch_time, &Interlock::second_group, lp_row::kTunnelInterlockBackward},
};

int adjustment_column(const LpBuilder& lp, const Interlock& constraint, const tarq_tunnel& tunnel, int i, int s) {
  const int column = lp.find(lp_col::kTunnelAdjustment, i, s, tunnel.table_index);
  if (column < 0) {
    throw TarqCoreException("Interlock constraint {:s}: tunnel {:s} has no adjustment column at time step {:d}",
                            ISO8859_1toUTF8(constraint.name), ISO8859_1toUTF8(tunnel.name), i);
  }
  return column;
}

void switch_row(LpBuilder& lp, const Interlock& constraint, const SwitchDirection& direction, const tarq_plant& plant,
                int i, int s) {
  const int last = interlock_window_end(lp, i, constraint.*direction.switch_time);
  const int row = lp.add(direction.row, i, s, constraint.index);
  lp.set_sense(row, 'L');
  double big_m = 0.0;
  for (int k = i; k <= last; ++k) {
    plant_unit_terms(lp, row, lp_col::kGeneratorSumDischarge, k, s, plant.plant_number, 1.0);
    big_m += plant_generator_discharge_capacity(lp, plant, k, s);
  }
  const tarq_tunnel& opened = *(constraint.*direction.group).front();
  // With a capacity of 100 in each of three window steps M is 300: an adjustment of 1 leaves 0 for
  // the summed discharge, 0.4 leaves 180 and 0 leaves 300.
  lp.add_element(row, adjustment_column(lp, constraint, opened, i, s), big_m);
  lp.set_rhs(row, big_m);
}

void constraint_rows(LpBuilder& lp, const Interlock& constraint, int s) {
  const TunnelNetwork* network = TARQ_interlock_network(constraint);
  // The network lookup rejects an empty first group but accepts an empty second one, so that is
  // tested here; switch_row takes the front of either group unchecked.
  if (network == nullptr || network->plants.empty() || constraint.second_group.empty()) return;
  const tarq_plant& plant = *network->plants.front();
  for (const SwitchDirection& direction : kDirections) {
    if (!(constraint.*direction.switch_time > 0.0)) continue;
    for (int i = 0; i < lp.step_count(); ++i) switch_row(lp, constraint, direction, plant, i, s);
  }
}

}  // namespace

int interlock_window_end(const LpBuilder& lp, int i, double minutes) {
  const int last_step = lp.step_count() - 1;
  double length = 0.0;
  int k = i;
  // With hourly steps, 90 minutes from step 2 sum to 60 and then 120, so step 3 is returned;
  // exactly 60 minutes return step 2 itself.
  for (; k < last_step; ++k) {
    length += lp.step_hours(k) * kMinutesPerHour;
    if (length >= minutes) break;
  }
  return k;
}

void TARQ_interlock_lp(tarq_sys& system, int s) {
  if (system.interlock_constraints.empty()) return;
  LpBuilder lp(system);
  for (const auto& constraint : system.interlock_constraints) constraint_rows(lp, *constraint, s);
}

int interlock_lp_call(const LpBuildCall& call) {
  TARQ_interlock_lp(*call.system, call.scenario);
  return 0;
}
