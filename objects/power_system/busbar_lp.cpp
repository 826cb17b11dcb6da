// The LP rows of busbars; see busbar_lp.h.
#include "objects/power_system/busbar_lp.h"

#include "core/core_object.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "records/power_system/busbar.h"

namespace {

// Index of the excess and the deficit column of a busbar's penalty pair.
constexpr int kBusbarExcess = 0;
constexpr int kBusbarDeficit = 1;

void penalty_column(LpBuilder& lp, int balance, int column, double cost, double coefficient) {
  lp.set_column(column, cost, kLpInfinity, 0.0);
  lp.add_element(balance, column, coefficient);
}

bool on_ac_network(const tarq_busbar& busbar) { return !busbar.ac_lines_in.empty() || !busbar.ac_lines_out.empty(); }

// The busbar's net injection into the AC network leaves the power balance
// and is what the AC balance (and the PTDF rows of the lines) take up.
void ac_balance(LpBuilder& lp, int balance, int t, int s, int b) {
  const int injection = lp.find_or_add(lp_col::kBusbarPowerBalance, t, s, b);
  lp.set_bounds(injection, -kLpInfinity, kLpInfinity);
  lp.add_element(balance, injection, -1.0);
  const int ac_row = lp.find_or_add(lp_row::kBusbarAcBalance, t, s, b);
  lp.set_sense(ac_row, 'E');
  lp.set_rhs(ac_row, 0.0);
  lp.add_element(ac_row, injection, 1.0);
}

}  // namespace

void TARQ_busbar_build_lp(tarq_sys* system, const tarq_busbar& busbar, int t, int s) {
  LpBuilder lp(*system);
  const int b = busbar.index;
  const int balance = lp.find_or_add(lp_row::kBusbarPowerBalance, t, s, b);
  lp.set_sense(balance, 'E');
  lp.set_rhs(balance, lp_value_or(busbar.load.get(), t, s, 0.0));
  // Excess (index 0, -1) and deficit (index 1, +1) keep the balance
  // feasible at the load penalty per MWh, whatever "load_penalty_flag" says.
  // The results read the excess from index 0, so the pair is not the
  // builder interface's up/down pair, whose up column takes -1.
  const double cost = lp.step_hours(t) * system->settings->load_penalty_cost;
  penalty_column(lp, balance, lp.find_or_add(lp_col::kBusbarPenalty, t, s, b, kBusbarExcess), cost, -1.0);
  penalty_column(lp, balance, lp.find_or_add(lp_col::kBusbarPenalty, t, s, b, kBusbarDeficit), cost, 1.0);
  if (on_ac_network(busbar)) ac_balance(lp, balance, t, s, b);
}

int TARQ_busbars_build_lp(const LpBuildCall& call) {
  tarq_sys* system = call.system;
  const int steps = LpBuilder(*system).step_count();
  for (const auto& busbar : system->busbars) {
    for (int t = 0; t < steps; ++t) TARQ_busbar_build_lp(system, *busbar, t, call.scenario);
  }
  return 0;
}

int TARQ_busbar_balance_row(const LpBuilder& lp, const tarq_busbar* busbar, const CoreObject& unit, int t, int s) {
  const int b = busbar != nullptr ? busbar->index : 0;
  const int row = lp.find(lp_row::kBusbarPowerBalance, t, s, b);
  if (row < 0) {
    throw TarqCoreException("The {:s} {:s} has no power balance to enter: balance {:d} was not built at step {:d}",
                            unit.type_name(), unit.name, b, t);
  }
  return row;
}
