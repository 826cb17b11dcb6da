/*
 * Builds rows that tie the level difference across a plant to the running or starting of its
 * units. The entry points for a step pick the plants with limits, collect the reservoirs and level
 * columns of both sides once per plant, and hand them to each generator and pump. The unit type is
 * then folded into a HeadUnit, so the same row code serves both. Running limits read the levels of
 * their own step, startup limits those of the step before, or the start levels at step 0. Level
 * columns must exist beforehand, as pairs lacking one are skipped.
 */
#include "objects/head/gross_head_limit_rows.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "objects/generator/unit_switched_limits.h"
#include "objects/plant/plant_units.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

// No water level lies higher: the largest level of a level column that
// nothing bounds above.
constexpr double kHighestLevel = 10000.0;

// The rows of one unit type.
struct HeadRowKinds {
  LpRowKind<6> min;
  LpRowKind<6> max;
  LpRowKind<6> startup;
};
constexpr HeadRowKinds kGeneratorRows{lp_row::kGenGrossHeadMin, lp_row::kGenGrossHeadMax,
                                      lp_row::kGenStartupGrossHeadMin};
constexpr HeadRowKinds kPumpRows{lp_row::kPumpGrossHeadMin, lp_row::kPumpGrossHeadMax,
                                 lp_row::kPumpStartupGrossHeadMin};

// What the rows need of a unit: its tuple numbers, its row kinds and how it
// switches them.
struct HeadUnit {
  // Both references are borrowed: the row kinds from the constants above, the plant from the unit.
  // A HeadUnit is meant to live only for the call that builds the rows.
  const HeadRowKinds& rows;
  int plant_number;  // P of the tuples
  int number;        // u of the tuples; also the unit's position in its plant
  // Holds generator_switch or pump_switch, the one call that differs between unit types once the
  // numbers are known.
  UnitSwitch (*make_switch)(const tarq_sys&, const tarq_plant&, int, UnitSwitchColumn, int, int, int);
  const tarq_plant& plant;

  UnitSwitch switch_at(const tarq_sys& system, UnitSwitchColumn column, int t, int s) const {
    return make_switch(system, plant, number, column, plant_number, t, s);
  }
};

HeadUnit head_unit(const tarq_generator& generator) {
  // The plant is dereferenced without a test, so the unit must belong to one. Unit numbers start
  // at 1 and tuple numbers at 0: generator 1 becomes u = 0.
  return {kGeneratorRows, generator.plant_number, generator.gen_number - 1, generator_switch, *generator.plant};
}
HeadUnit head_unit(const tarq_pump& pump) {
  return {kPumpRows, pump.plant_number, pump.pump_number - 1, pump_switch, *pump.plant};
}

const ObjectRecord* plant_side(const ObjectRecord& plant, bool above) {
  // Only the first connection on a side counts. A side without one gives null, which later becomes
  // an empty reservoir list and so no rows.
  if (above) return plant.n_inputs > 0 ? plant.inputs[0] : nullptr;
  return plant.n_outputs > 0 ? plant.outputs[0] : nullptr;
}

// The range a level column can take: its bounds, narrowed by the row that
// defines it on the storage column (level - slope.V = c) over the storage
// column's bounds.
struct LevelRange {
  double low;
  double high;
};
LevelRange level_range(const LpBuilder& lp, int reservoir, int column, int t, int s) {
  // Capping an unbounded column keeps the big M of the maximum row finite.
  LevelRange range{lp.get_lb(column), std::min(lp.get_ub(column), kHighestLevel)};
  const int row = lp.find(lp_row::kReservoirLevel, t, s, reservoir);
  const int storage = lp.find(lp_col::kReservoirStorage, t, s, reservoir);
  if (row < 0 || storage < 0) return range;
  const double on_level = lp.find_element(row, column);
  const double on_storage = lp.find_element(row, storage);
  // Without a level coefficient the row cannot be solved for the level, and an unbounded storage
  // gives no finite end. The column's own bounds then have to do.
  if (on_level == 0.0 || lp.get_ub(storage) >= kLpInfinity) return range;
  // Solves the row for the level at each storage bound. With level - 0.1 V = 100 and V from 0 to
  // 50, the ends are 100 / 1 = 100 and (100 + 5) / 1 = 105.
  const double at_lowest = (lp.get_rhs(row) - on_storage * lp.get_lb(storage)) / on_level;
  const double at_highest = (lp.get_rhs(row) - on_storage * lp.get_ub(storage)) / on_level;
  // The ends are sorted first because the signs of the coefficients decide which is lower. The
  // result is the overlap with the column's own bounds, so it can only get narrower.
  range.low = std::max(range.low, std::min(at_lowest, at_highest));
  range.high = std::min(range.high, std::max(at_lowest, at_highest));
  return range;
}

// The largest head the two level columns allow, and at least the limit.
double head_ceiling(const LpBuilder& lp, int a, int upper, int b, int lower, double limit, int t, int s) {
  // An upper level of at most 105 over a lower level of at least 60 gives M = 45. With a limit of
  // 40 the row is head + 5.on <= 45: at most 40 while running, 45 otherwise. Taking at least the
  // limit keeps M - v from turning negative.
  return std::max(level_range(lp, a, upper, t, s).high - level_range(lp, b, lower, t, s).low, limit);
}

// The rows of one limit for every pair (a, b) of the sides whose level
// columns both exist; t the row step, `levels` the step of the columns.
void head_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower, const HeadUnit& unit,
               LpRowKind<6> kind, char sense, double limit, const UnitSwitch& unit_switch, int t, int levels, int s) {
  LpBuilder lp(*sys);
  for (std::size_t i = 0; i < upper.reservoirs.size(); ++i) {
    for (std::size_t j = 0; j < lower.reservoirs.size(); ++j) {
      const int up = upper.columns[i];
      const int down = lower.columns[j];
      // A negative number marks a reservoir without a level column. Only the pairs it takes part
      // in are dropped.
      if (up < 0 || down < 0) continue;
      const int a = upper.reservoirs[i];
      const int b = lower.reservoirs[j];
      const int row = lp.add(kind, t, s, unit.plant_number, unit.number, a, b);
      lp.add_element(row, up, 1.0);
      lp.add_element(row, down, -1.0);
      // Only a maximum row needs a ceiling to leave the head free while the unit is off; the other
      // sense passes 0.
      const double ceiling = sense == 'L' ? head_ceiling(lp, a, up, b, down, limit, levels, s) : 0.0;
      switched_limit_terms(lp, row, sense, limit, ceiling, unit_switch);
    }
  }
}

void gross_head_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower, const HeadUnit& unit,
                     double limit, int t, int s, std::string_view kind) {
  // Any text other than "max" is treated as a minimum, without an error.
  const bool maximum = kind == "max";
  head_rows(sys, upper, lower, unit, maximum ? unit.rows.max : unit.rows.min, maximum ? 'L' : 'G', limit,
            unit.switch_at(*sys, UnitSwitchColumn::kOnOff, t, s), t, t, s);
}

double start_level(const tarq_sys& system, int r) {
  // The slot is read without a range or null test, so r must be the index of a reservoir in the
  // table, as plant_side_reservoirs delivers.
  const ObjectRecord* record = system.object_tables.reservoirs.slots[static_cast<std::size_t>(r)];
  return reservoir_start_level(*static_cast<const tarq_reservoir*>(record->object));
}

// Step 0 of the full description: the start levels stand for the level
// columns, so a start needs them to differ by the limit. A unit without a
// start column at step 0 cannot start there and gets no row (it would hold
// constants only).
void first_step_startup_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower,
                             const HeadUnit& unit, double limit, int s) {
  const UnitSwitch starts = unit.switch_at(*sys, UnitSwitchColumn::kStartup, 0, s);
  if (starts.columns.empty()) return;
  LpBuilder lp(*sys);
  for (const int a : upper.reservoirs) {
    for (const int b : lower.reservoirs) {
      const int row = lp.add(unit.rows.startup, 0, s, unit.plant_number, unit.number, a, b);
      // The constant levels move to the right: a - b - v.start >= 0 becomes -v.start >= b - a.
      // With levels 100 and 60 and a limit of 45, -45.start >= -40 rules out start = 1; with a
      // limit of 35 it is allowed.
      lp.set_rhs(row, start_level(*sys, b) - start_level(*sys, a));
      switched_limit_terms(lp, row, 'G', limit, 0.0, starts);
    }
  }
}

void startup_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower, const HeadUnit& unit,
                  double limit, int t, int s) {
  // The row carries step t, but the levels belong to t - 1, since a start has to find the head
  // already there. The sides must have been collected for that earlier step; nothing here checks
  // it.
  if (t > 0) {
    head_rows(sys, upper, lower, unit, unit.rows.startup, 'G', limit,
              unit.switch_at(*sys, UnitSwitchColumn::kStartup, t, s), t, t - 1, s);
  } else if (TARQ_is_full_mode(sys)) {
    first_step_startup_rows(sys, upper, lower, unit, limit, s);
  }
}

using Series = std::unique_ptr<TimeSeries>;
template <typename Unit>
std::optional<double> limit_at(const Unit& unit, Series Unit::*limit, Series Unit::*flag, int t, int s) {
  // Empty when the limit does not count at the step, so the callers test and unwrap it in one
  // condition.
  return lp_given_value((unit.*limit).get(), t, s, (unit.*flag).get());
}

template <typename Unit>
void unit_head_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower, const Unit& unit, int t,
                    int s) {
  // Minimum and maximum are tested separately, so a unit may get either, both or neither at a
  // step.
  if (const auto v = limit_at(unit, &Unit::gross_head_min, &Unit::gross_head_min_flag, t, s)) {
    gross_head_rows(sys, upper, lower, head_unit(unit), *v, t, s, "min");
  }
  if (const auto v = limit_at(unit, &Unit::gross_head_max, &Unit::gross_head_max_flag, t, s)) {
    gross_head_rows(sys, upper, lower, head_unit(unit), *v, t, s, "max");
  }
}

template <typename Unit>
void unit_startup_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower, const Unit& unit, int t,
                       int s) {
  if (const auto v = limit_at(unit, &Unit::startup_gross_head_min, &Unit::startup_gross_head_min_flag, t, s)) {
    startup_rows(sys, upper, lower, head_unit(unit), *v, t, s);
  }
}

// Calls `rows` for every plant passing `has_limits` with its two sides.
template <typename Sides, typename Rows>
void each_limited_plant(tarq_sys* sys, int (*has_limits)(const tarq_plant&), Sides sides, Rows rows) {
  // The plant-wide test comes first to spare plants without limits the search for reservoirs and
  // columns. Each unit's own limits are still tested in `rows`.
  for (const auto& [p, record, plant] : entries_of<const tarq_plant>(sys->object_tables.plants)) {
    if (has_limits(plant) == 0) continue;
    const PlantHeadSide upper = sides(plant_side(*record, true));
    const PlantHeadSide lower = sides(plant_side(*record, false));
    // Rows are made per pair, so an empty side leaves nothing to build.
    if (upper.reservoirs.empty() || lower.reservoirs.empty()) continue;
    // `rows` is called with generators and with pumps, so it must accept both types; the callers
    // pass lambdas with an auto parameter.
    for (const tarq_generator* generator : plant.generators) rows(upper, lower, *generator);
    for (const tarq_pump* pump : plant.pumps) rows(upper, lower, *pump);
  }
}

}  // namespace

std::vector<int> plant_side_reservoirs(const ObjectRecord* record) {
  if (record == nullptr) return {};
  // A reservoir directly beside the plant makes a side of one, so two such sides give a single row
  // per limit.
  if (record->kind == HKW_RESERVOIR) return {TARQ_reservoir_index(record)};
  if (record->kind == HKW_TUNNEL) {
    std::vector<int> indices;
    const TunnelNetwork& network = tunnel_network_of(*static_cast<const tarq_tunnel*>(record->object));
    for (const tarq_reservoir* reservoir : network.reservoirs) indices.push_back(TARQ_reservoir_index(reservoir->record));
    return indices;
  }
  return {};
}

PlantHeadSide plant_side_level_columns(const tarq_sys* sys, const ObjectRecord* record, int t, int s) {
  PlantHeadSide side;
  side.reservoirs = plant_side_reservoirs(record);
  for (const int r : side.reservoirs) {
    // The result is stored even when no column is found. Skipping it would shift the later columns
    // against their reservoirs, which head_rows pairs by position.
    side.columns.push_back(lp_index_find_var(sys, lp_col::kReservoirLevel.number, t, s, r, kLpTupleEnd));
  }
  return side;
}

void TARQ_gross_head_limit_rows(tarq_sys* sys, int t, int s) {
  each_limited_plant(
      sys, TARQ_plant_has_head_limits,
      [&](const ObjectRecord* side) { return plant_side_level_columns(sys, side, t, s); },
      [&](const PlantHeadSide& upper, const PlantHeadSide& lower, const auto& unit) {
        // Both sides were read at this same step t, which is also the step of the on/off switch.
        unit_head_rows(sys, upper, lower, unit, t, s);
      });
}

void TARQ_startup_gross_head_rows(tarq_sys* sys, int t, int s) {
  const auto sides = [&](const ObjectRecord* side) {
    if (t > 0) return plant_side_level_columns(sys, side, t - 1, s);
    // At step 0 the column list stays empty. That is sound only because startup_rows sends step 0
    // to first_step_startup_rows, which reads reservoirs alone; head_rows would index the missing
    // columns.
    return PlantHeadSide{plant_side_reservoirs(side), {}};
  };
  each_limited_plant(sys, TARQ_plant_has_startup_head_limit, sides,
                     [&](const PlantHeadSide& upper, const PlantHeadSide& lower, const auto& unit) {
                       // The row step t is passed on although the sides hold the columns of t - 1;
                       // startup_rows relies on this offset.
                       unit_startup_rows(sys, upper, lower, unit, t, s);
                     });
}

// Takes the limit as a number, so the flag and given-value tests of unit_head_rows do not apply;
// the caller must have settled them.
void gen_gross_head_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower,
                         const tarq_generator& generator, double limit, int t, int s, std::string_view kind) {
  gross_head_rows(sys, upper, lower, head_unit(generator), limit, t, s, kind);
}
void pump_gross_head_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower,
                          const tarq_pump& pump, double limit, int t, int s, std::string_view kind) {
  gross_head_rows(sys, upper, lower, head_unit(pump), limit, t, s, kind);
}
// For t > 0 the sides must carry the columns of step t - 1. At step 0 their columns are not read.
void gen_startup_gross_head_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower,
                                 const tarq_generator& generator, double limit, int t, int s) {
  startup_rows(sys, upper, lower, head_unit(generator), limit, t, s);
}
void pump_startup_gross_head_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower,
                                  const tarq_pump& pump, double limit, int t, int s) {
  // Shares the generator's path from here on; only the row kinds and the switch function inside
  // the HeadUnit differ.
  startup_rows(sys, upper, lower, head_unit(pump), limit, t, s);
}
