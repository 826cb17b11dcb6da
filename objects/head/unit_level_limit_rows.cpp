/*
 * Ties the on-off state of generators and pumps to the stored volume of a reservoir beside their
 * plant, as LP rows. The table walk goes through the plants and their units, finds the limits that
 * count at the step, picks the reservoir on the proper side and passes both to one shared row
 * routine. The four single-row functions enter that routine directly, with a reservoir the caller
 * has chosen. Limits are turned into volumes on the way, because the rows act on the storage
 * column and not on a level.
 */
#include "objects/head/unit_level_limit_rows.h"

#include <memory>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "objects/generator/unit_switched_limits.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

// One of the four limits: where its input is, which side of the plant it
// measures, and its row. A pump row makes the storage column when it is
// missing; a generator row only looks it up.
template <typename Unit>
struct LevelLimit {
  // Pointers to members let one template read the limits of both generators and pumps; the series
  // stay owned by the unit.
  std::unique_ptr<TimeSeries> Unit::*limit;
  std::unique_ptr<TimeSeries> Unit::*flag;
  // True measures the limit at the plant's first input record, false at its first output record.
  bool above;
  LpRowKind<4> row;
  char sense;
  bool makes_storage;
};

// clang-format off
constexpr LevelLimit<tarq_generator> kGeneratorUpstreamMin  {&tarq_generator::upstream_min,   &tarq_generator::upstream_min_flag,   true,  lp_row::kGenUpstreamMin,    'G', false};
constexpr LevelLimit<tarq_generator> kGeneratorDownstreamMax{&tarq_generator::downstream_max, &tarq_generator::downstream_max_flag, false, lp_row::kGenDownstreamMax,  'L', false};
constexpr LevelLimit<tarq_pump>      kPumpUpstreamMax       {&tarq_pump::upstream_max,        &tarq_pump::upstream_max_flag,        true,  lp_row::kPumpUpstreamMax,   'L', true};
constexpr LevelLimit<tarq_pump>      kPumpDownstreamMin     {&tarq_pump::downstream_min,      &tarq_pump::downstream_min_flag,      false, lp_row::kPumpDownstreamMin, 'G', true};
// clang-format on

constexpr LevelLimit<tarq_generator> kGeneratorLimits[] = {kGeneratorUpstreamMin, kGeneratorDownstreamMax};
// The array order is the order in which a unit's rows are added: the upstream limit before the
// downstream one.
constexpr LevelLimit<tarq_pump> kPumpLimits[] = {kPumpUpstreamMax, kPumpDownstreamMin};

template <typename Unit>
std::optional<double> limit_at(const Unit& unit, const LevelLimit<Unit>& kind, int t, int s) {
  return lp_given_value((unit.*kind.limit).get(), t, s, (unit.*kind.flag).get());
}

// The limit as a volume of the reservoir it is measured in.
double limit_volume(const tarq_reservoir& reservoir, const TimeSeries& series, double value) {
  // The unit is taken from the series itself, so two limits of one unit may be given in different
  // units. A limit of 40 percent with a `max_vol` of 50 becomes a volume of 20.
  if (series.y_unit == unit::METER) return reservoir_volume_from_level(reservoir, value, false);
  if (series.y_unit == unit::PERCENT) return value / 100.0 * reservoir.max_vol;
  return value;
}

// Only the first connection on each side is looked at. A side without one gives null, which leads
// to no reservoir and so to no row.
const ObjectRecord* plant_side(const ObjectRecord& plant, bool above) {
  if (above) return plant.n_inputs > 0 ? plant.inputs[0] : nullptr;
  return plant.n_outputs > 0 ? plant.outputs[0] : nullptr;
}

// The overloads let the row template ask for a switch without knowing the unit type. Each follows
// the unit's pointer back to its plant, which must be set.
UnitSwitch switch_of(const tarq_sys& system, const tarq_generator& generator, int p, int g, int t, int s) {
  return generator_switch(system, *generator.plant, g, UnitSwitchColumn::kOnOff, p, t, s);
}
UnitSwitch switch_of(const tarq_sys& system, const tarq_pump& pump, int p, int k, int t, int s) {
  return pump_switch(system, *pump.plant, k, UnitSwitchColumn::kOnOff, p, t, s);
}

template <typename Unit>
void level_limit_row(tarq_sys* sys, const LevelLimit<Unit>& kind, const tarq_reservoir& reservoir, const Unit& unit,
                     int t, int s, int p, int u) {
  // Read again although the table walk has read it already, because the single-row functions come
  // here directly. If the limit does not count, no row or column is added.
  const std::optional<double> value = limit_at(unit, kind, t, s);
  if (!value) return;
  LpBuilder lp(*sys);
  const int r = reservoir.reservoir_index;
  // A lookup that finds no column gives a negative number, so the storage term below is added only
  // from 0 up; the row itself is added either way.
  const int storage = kind.makes_storage ? lp.find_or_add(lp_col::kReservoirStorage, t, s, r)
                                         : lp.find(lp_col::kReservoirStorage, t, s, r);
  const int row = lp.add(kind.row, t, s, p, u);
  if (storage >= 0) lp.add_element(row, storage, 1.0);
  // With v = 20 and a maximum volume of 50, a minimum row reads V - 20 on >= 0: a running unit
  // needs V >= 20, a stopped one only V >= 0. A maximum row reads V + 30 on <= 50: running needs V
  // <= 20, stopped only V <= 50.
  const double volume = limit_volume(reservoir, *(unit.*kind.limit), *value);
  switched_limit_terms(lp, row, kind.sense, volume, reservoir_max_volume(reservoir), switch_of(*sys, unit, p, u, t, s));
}

// The unit's rows of the limits that count at (t, s) and whose side has a
// reservoir that measures them.
template <typename Unit, std::size_t N>
void unit_rows(tarq_sys* sys, const ObjectRecord& plant, const Unit& unit, const LevelLimit<Unit> (&kinds)[N], int t,
               int s, int u) {
  for (const LevelLimit<Unit>& kind : kinds) {
    // The value has to be known before the reservoir is sought, because in a tunnel network it
    // decides which reservoir is meant. Skipping early also means that the network of a tunnel is
    // not asked for when the limit does not count.
    const std::optional<double> value = limit_at(unit, kind, t, s);
    if (!value) continue;
    const tarq_reservoir* reservoir = level_limit_reservoir(plant_side(plant, kind.above), *value);
    if (reservoir != nullptr) level_limit_row(sys, kind, *reservoir, unit, t, s, plant.index, u);
  }
}

// Of the network's reservoirs whose regulation range holds the limit, the
// smallest (the first of equal sizes): the one the limit most likely
// belongs to.
const tarq_reservoir* network_reservoir_holding(const TunnelNetwork& network, double limit) {
  const tarq_reservoir* found = nullptr;
  for (const tarq_reservoir* reservoir : network.reservoirs) {
    // Both ends of the range belong to it. For a limit of 405, a reservoir with range 400 to 410
    // and size 80 and one with range 404 to 406 and size 30 both qualify, and the smaller one is
    // taken.
    if (limit < reservoir_lrl(*reservoir) || limit > reservoir_hrl(*reservoir)) continue;
    if (found == nullptr || reservoir->max_vol < found->max_vol) found = reservoir;
  }
  return found;
}

}  // namespace

// The kind decides which type the record's object is cast to, so a new kind needs its own branch
// here; until then it gives null and its limits make no rows.
const tarq_reservoir* level_limit_reservoir(const ObjectRecord* record, double limit) {
  if (record == nullptr) return nullptr;
  if (record->kind == HKW_RESERVOIR) return static_cast<const tarq_reservoir*>(record->object);
  if (record->kind == HKW_TUNNEL) {
    return network_reservoir_holding(tunnel_network_of(*static_cast<const tarq_tunnel*>(record->object)), limit);
  }
  return nullptr;
}

void TARQ_unit_level_limit_rows(tarq_sys* sys, int t, int s) {
  // Generators and pumps are numbered separately, each from 0. Their rows do not clash, because
  // the two have row kinds of their own.
  for (const auto& [p, record, plant] : entries_of<const tarq_plant>(sys->object_tables.plants)) {
    for (std::size_t g = 0; g < plant.generators.size(); ++g) {
      unit_rows(sys, *record, *plant.generators[g], kGeneratorLimits, t, s, static_cast<int>(g));
    }
    for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
      unit_rows(sys, *record, *plant.pumps[k], kPumpLimits, t, s, static_cast<int>(k));
    }
  }
}

// Uses the given reservoir as it is, without checking that it lies on the upstream side of the
// plant; the same holds for the three functions below and their sides.
void gen_upstream_min_row(tarq_sys* sys, const tarq_reservoir& reservoir, const tarq_generator& generator, int t, int s,
                          int p, int g) {
  level_limit_row(sys, kGeneratorUpstreamMin, reservoir, generator, t, s, p, g);
}
void gen_downstream_max_row(tarq_sys* sys, const tarq_reservoir& reservoir, const tarq_generator& generator, int t,
                            int s, int p, int g) {
  level_limit_row(sys, kGeneratorDownstreamMax, reservoir, generator, t, s, p, g);
}
// Unlike the generator rows, the pump rows create the reservoir's storage column when it is not
// there yet, so a call can add a column as well as a row.
void pump_upstream_max_row(tarq_sys* sys, const tarq_reservoir& reservoir, const tarq_pump& pump, int t, int s, int p,
                           int k) {
  level_limit_row(sys, kPumpUpstreamMax, reservoir, pump, t, s, p, k);
}
void pump_downstream_min_row(tarq_sys* sys, const tarq_reservoir& reservoir, const tarq_pump& pump, int t, int s,
                             int p, int k) {
  level_limit_row(sys, kPumpDownstreamMin, reservoir, pump, t, s, p, k);
}
