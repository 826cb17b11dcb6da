/*
 * Adapts generators and pumps to the shared window logic behind TARQ_unit_window_rows. Each entry
 * point builds a WindowTarget for one unit and scenario, gathers the unit's limits, flags and
 * history state, and passes both on. The target answers callbacks with the unit's on-off columns
 * at a step and with the permission columns and rows it adds to the program. Plant index and
 * position in the plant are worked out once, on construction, and form part of the key of every
 * added column and row.
 */
#include "objects/commitment/unit_min_up_down.h"

#include <algorithm>
#include <vector>

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/commitment/min_up_down_windows.h"
#include "objects/needle/needle_comb_units.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// The record's index takes precedence; plant_number serves only a plant without a record.
int plant_index(const tarq_plant& plant) {
  return plant.record != nullptr ? plant.record->index : plant.plant_number;
}

template <typename Unit>
int position_in(const std::vector<Unit*>& units, const Unit* unit, const tarq_plant& plant) {
  const auto found = std::find(units.begin(), units.end(), unit);
  // A unit missing from its plant's list would otherwise give the list's length as its position
  // and a wrong key for its columns and rows.
  if (found == units.end()) {
    throw TarqCoreException("Unit {:s} is not a unit of plant {:s}", unit->name, plant.name);
  }
  return static_cast<int>(found - units.begin());
}

const tarq_plant& plant_of(const tarq_reserve_unit& unit) {
  if (unit.plant == nullptr) throw TarqCoreException("Unit {:s} belongs to no plant", unit.name);
  return *unit.plant;
}

// The on-off columns of a set of LP units of one plant at step t, through
// the plant's periods.
std::vector<int> unit_columns(const tarq_sys& system, int kind, const tarq_plant& plant,
                              const std::vector<int>& units, int t, int s) {
  std::vector<int> columns;
  // Steps before the horizon have no columns, so a caller may ask for t - 1 at t = 0.
  if (t < 0) return columns;
  for (const int u : units) {
    const int column = lp_index_find_plant_var(&system, kind, &plant, u, t, s);
    // A negative index means there is no such column at this step.
    if (column >= 0) columns.push_back(column);
  }
  // Units may resolve to the same column, which must count once: columns 7, 5, 7 become 5, 7.
  // Sorting comes first because unique removes only adjacent duplicates.
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  return columns;
}

int binary_column(LpBuilder& lp, int column) {
  // Restricts the column to 0 or 1 and hands its index back, so adding and configuring it fit in
  // one expression.
  lp.set_bounds(column, 0.0, 1.0);
  lp.set_binary(column);
  return column;
}

class GeneratorWindows : public WindowTarget {
 public:
  GeneratorWindows(tarq_sys& system, const tarq_generator& generator, int s)
      : lp_(system), plant_(plant_of(generator)), s_(s) {
    p_ = plant_index(plant_);
    g_ = position_in(plant_.generators, &generator, plant_);
    // The buffer has one entry more than the number of needle combinations, 4 for 3 combinations,
    // and is then cut to the number of indexes reported.
    std::vector<int> units(static_cast<std::size_t>(std::max(generator.num_needle_comb, 0)) + 1);
    const int n = TARQ_generator_unit_indexes(&system, p_, generator, g_, units.data());
    units.resize(static_cast<std::size_t>(std::max(n, 0)));
    // A generator of another type with no indexes is represented by its own position. A Pelton
    // generator keeps the empty list and so has no on-off columns.
    if (units.empty() && generator.type != kPeltonGeneratorType) units.push_back(g_);
    units_ = units;
  }
  std::vector<int> on_off_columns(int t) const override {
    return unit_columns(lp_.system(), lp_col::kGenOnOff.number, plant_, units_, t, s_);
  }
  int permission_column(int t, int d) override { return binary_column(lp_, lp_.add(lp_col::kGenChangeState, t, s_, p_, g_, d)); }
  int turn_row(int t, int d) override { return lp_.add(lp_row::kGenTurnOnOffOk, t, s_, p_, g_, d); }
  int window_row(int t, int r) override { return lp_.add(lp_row::kMinUpDowntime145, t, s_, p_, g_, r); }

 private:
  LpBuilder lp_;
  // Held by reference, so the plant must outlive this object; the entry points use it only within
  // one call.
  const tarq_plant& plant_;
  int s_;
  int p_ = 0;
  int g_ = 0;
  std::vector<int> units_;
};

class PumpWindows : public WindowTarget {
 public:
  PumpWindows(tarq_sys& system, const tarq_pump& pump, int s) : lp_(system), plant_(plant_of(pump)), s_(s) {
    p_ = plant_index(plant_);
    u_ = position_in(plant_.pumps, &pump, plant_);
  }
  std::vector<int> on_off_columns(int t) const override {
    // A pump is a single LP unit, so its own position is the whole list.
    return unit_columns(lp_.system(), lp_col::kPumpOnOff.number, plant_, {u_}, t, s_);
  }
  int permission_column(int t, int d) override { return binary_column(lp_, lp_.add(lp_col::kPumpChangeState, t, s_, p_, u_, d)); }
  int turn_row(int t, int d) override { return lp_.add(lp_row::kPumpTurnOnOffOk, t, s_, p_, u_, d); }
  int window_row(int t, int r) override { return lp_.add(lp_row::kMinUpDowntime169, t, s_, p_, u_, r); }

 private:
  LpBuilder lp_;
  const tarq_plant& plant_;
  int s_;
  int p_ = 0;
  int u_ = 0;
};

}  // namespace

void TARQ_generator_min_up_down_time_rows(tarq_sys* system, tarq_generator* generator, int s) {
  GeneratorWindows target(*system, *generator, s);
  // The two closing flags are the reverse of those in the pump's input, so the two lists are not
  // interchangeable.
  const UnitWindowInput input{generator->min_uptime,
                              generator->min_downtime,
                              generator->min_uptime_flag.get(),
                              generator->min_downtime_flag.get(),
                              TARQ_unit_history_state(generator->historical_production.get()),
                              false,
                              true};
  TARQ_unit_window_rows(*system, target, input, s);
}

void TARQ_pump_min_up_down_time_rows(tarq_sys* system, tarq_pump* pump, int s) {
  PumpWindows target(*system, *pump, s);
  // Consumption history takes the place of production history in deciding the pump's state before
  // the horizon.
  const UnitWindowInput input{pump->min_uptime,
                              pump->min_downtime,
                              pump->min_uptime_flag.get(),
                              pump->min_downtime_flag.get(),
                              TARQ_unit_history_state(pump->historical_consumption.get()),
                              true,
                              false};
  TARQ_unit_window_rows(*system, target, input, s);
}
