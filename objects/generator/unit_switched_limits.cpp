/*
 * Builds the unit-dependent part of a limit row, so that a generator or pump is held to its limit
 * only while it runs or starts. generator_switch and pump_switch first gather a UnitSwitch for one
 * step: the matching program columns in full mode, otherwise a yes or no from the production or
 * consumption series. switched_limit_terms then turns that switch into coefficients or a shift of
 * the right-hand side, while the caller supplies the row and its other terms.
 */
#include "objects/generator/unit_switched_limits.h"

#include <algorithm>

#include "core/object_record.h"
#include "core/values/time_series.h"
#include "lp/description_mode.h"
#include "lp/lp_index_registry.h"
#include "lp/plant_periods.h"
#include "objects/needle/needle_comb_units.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// A unit's switching column of one LP unit number, or -1.
int switching_column(const tarq_sys& system, const tarq_plant& plant, LpColumnKind<4> on_off,
                     LpColumnKind<4> startup, UnitSwitchColumn column, int plant_index, int unit, int t, int s) {
  if (column == UnitSwitchColumn::kOnOff) return lp_index_find_plant_var(&system, on_off.number, &plant, unit, t, s);
  return lp_index_find_var(&system, startup.number, t, s, plant_index, unit, kLpTupleEnd);
}

UnitSwitch switch_of(const tarq_sys& system, const std::vector<int>& units, const tarq_plant& plant,
                     LpColumnKind<4> on_off, LpColumnKind<4> startup, UnitSwitchColumn column, int plant_index,
                     const TimeSeries* work, int t, int s) {
  UnitSwitch result;
  // The two modes fill different fields: in full mode ran stays false and is not read, and outside
  // it columns stays empty and ran decides.
  result.full = TARQ_is_full_mode(&system);
  if (!result.full) {
    result.ran = get_series_value_raw(work, t, s) > 0.0;
    return result;
  }
  for (const int unit : units) {
    const int found = switching_column(system, plant, on_off, startup, column, plant_index, unit, t, s);
    if (found >= 0) result.columns.push_back(found);
  }
  return result;
}

// The LP unit numbers of generator g: one per needle combination of a
// Pelton generator (at least the first), else g itself.
std::vector<int> generator_units(const tarq_sys& system, const tarq_plant& plant, int g) {
  const tarq_generator& generator = *plant.generators[static_cast<std::size_t>(g)];
  if (generator.type != kPeltonGeneratorType) return {g};
  const int p = plant.record->index;
  std::vector<int> units;
  // A count of 0 still gives combination 0, so a Pelton generator yields at least one unit; a
  // count of 3 yields units for j = 0, 1 and 2.
  for (int j = 0; j < std::max(generator.num_needle_comb, 1); ++j) {
    units.push_back(TARQ_needle_comb_unit_index(&system, p, g, j));
  }
  return units;
}

}  // namespace

UnitSwitch generator_switch(const tarq_sys& system, const tarq_plant& plant, int g, UnitSwitchColumn column,
                            int plant_index, int t, int s) {
  return switch_of(system, generator_units(system, plant, g), plant, lp_col::kGenOnOff, lp_col::kGenStartup, column,
                   plant_index, plant.generators[static_cast<std::size_t>(g)]->production.get(), t, s);
}

UnitSwitch pump_switch(const tarq_sys& system, const tarq_plant& plant, int k, UnitSwitchColumn column,
                       int plant_index, int t, int s) {
  return switch_of(system, {k}, plant, lp_col::kPumpOnOff, lp_col::kPumpStartup, column, plant_index,
                   plant.pumps[static_cast<std::size_t>(k)]->consumption.get(), t, s);
}

void switched_limit_terms(LpBuilder& lp, int row, char sense, double limit, double ceiling, const UnitSwitch& unit) {
  lp.set_sense(row, sense);
  const bool minimum = sense == 'G';
  const double floor_or_ceiling = minimum ? 0.0 : ceiling;
  lp.add_to_rhs(row, floor_or_ceiling);
  // With limit 80 and ceiling 100 an 'L' row becomes x + 20 * on <= 100, so x <= 80 while on is 1.
  // Outside full mode the right-hand side becomes 100 + (80 - 100) = 80. Every column gets the
  // full coefficient, so the form relies on at most one of the unit's columns being 1 at a time.
  const double coefficient = floor_or_ceiling - limit;
  if (unit.full) {
    if (coefficient == 0.0) return;
    for (const int column : unit.columns) lp.add_element(row, column, coefficient);
  } else if (unit.ran) {
    lp.add_to_rhs(row, limit - floor_or_ceiling);
  }
}
