/*
 * Prices a unit's distance from the state it is to be pushed towards. Generators and then pumps
 * are gone through; a unit with a cost and an on-off column at the step is handed to
 * perturbation_rows, which sets up one priced column and one equality row tying it to the on-off
 * column.
 */
#include "objects/commitment/plant_start_perturbation_rows.h"

#include <cstddef>

#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// Part of the column and row index, so generator 0 and pump 0 of a plant stay apart.
constexpr int kGeneratorKind = 7;
constexpr int kPumpKind = 10;

// One unit's perturbation at the step: its kind code, index, costs and
// on-off column.
struct Perturbation {
  int kind;
  int unit;
  double up;
  double down;
  int on_off;
};

// An on-off value of 0.3 makes the column 0.7 towards running (column + on = 1) and 0.3 towards
// stopping (column - on = 0), so the cost grows with the distance from the wanted state.
void perturbation_rows(LpBuilder& lp, const Perturbation& u, int t, int s, int p) {
  const bool towards_running = u.up > 0.0;
  const int direction = towards_running ? kLpUp : kLpDown;
  const int column = lp.find_or_add(lp_col::kUnitPerturbation, t, s, p, u.kind, u.unit, direction);
  lp.set_column(column, towards_running ? u.up : u.down, 1.0, 0.0);
  const int row = lp.find_or_add(lp_row::kLinearStartupPerturbation, t, s, p, u.kind, u.unit, direction);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, towards_running ? 1.0 : 0.0);
  lp.add_element(row, column, 1.0);
  lp.add_element(row, u.on_off, towards_running ? 1.0 : -1.0);
}

bool has_cost(const Perturbation& u) { return u.up != 0.0 || u.down != 0.0; }

void generator_perturbations(LpBuilder& lp, const tarq_plant& plant, int t, int s, int p) {
  for (std::size_t g = 0; g < plant.generators.size(); ++g) {
    const tarq_generator& generator = *plant.generators[g];
    const int unit = static_cast<int>(g);
    Perturbation u{kGeneratorKind, unit, generator.start_perturbation_up.get(t, s),
                   generator.start_perturbation_down.get(t, s), -1};
    // A missing production value counts as 0. With p_min 20, a generator that produced 25 is
    // passed over, while one at exactly 20 is still considered.
    if (!has_cost(u) || lp_value_or(generator.production.get(), t, s, 0.0) > generator.p_min) continue;
    u.on_off = lp.find(lp_col::kGenOnOff, t, s, p, unit);
    if (u.on_off >= 0) perturbation_rows(lp, u, t, s, p);
  }
}

void pump_perturbations(LpBuilder& lp, const tarq_plant& plant, int t, int s, int p) {
  for (std::size_t j = 0; j < plant.pumps.size(); ++j) {
    const tarq_pump& pump = *plant.pumps[j];
    const int unit = static_cast<int>(j);
    Perturbation u{kPumpKind, unit, pump.start_perturbation_up.get(t, s), pump.start_perturbation_down.get(t, s), -1};
    if (!has_cost(u)) continue;
    u.on_off = lp_index_find_plant_var(&lp.system(), lp_col::kPumpOnOff.number, &plant, unit, t, s);
    if (u.on_off >= 0) perturbation_rows(lp, u, t, s, p);
  }
}

}  // namespace

void plant_start_perturbation_rows(tarq_sys& system, const tarq_plant& plant, int t, int s, int p) {
  LpBuilder lp(system);
  generator_perturbations(lp, plant, t, s, p);
  pump_perturbations(lp, plant, t, s, p);
}
