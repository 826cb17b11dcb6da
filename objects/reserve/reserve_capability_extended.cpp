// The extended limits of generator, pump and plant reserve capabilities;
// see reserve_capability_lp.h.
#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/generator/unit_reserve_mechanisms.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/reserve/reserve_capability_lp.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/needle_comb_reserve_capability.h"
#include "records/reserve/plant_reserve_capability.h"
#include "records/reserve/pump_reserve_capability.h"
#include "records/reserve/reserve_type_names.h"

namespace {

constexpr int kGeneratorCode = 7;  // the unit kind of a plant's generator extra limit
constexpr int kPumpCode = 10;      // and of its pumps'

// A generator's normal limit in the direction of a reserve: up reserve is
// delivered beyond the highest production, down reserve below the lowest.
// A pump delivers up reserve by consuming less, down reserve by consuming
// more. The room an extended limit x leaves beyond a normal limit L is
// sign x (x - L).
const TimeSeries* generator_limit(const tarq_generator& generator, bool up) {
  return (up ? generator.max_prod_individual : generator.min_prod_individual).get();
}
const TimeSeries* pump_limit(const tarq_pump& pump, bool up) { return (up ? pump.min_cons : pump.max_cons).get(); }
double generator_sign(bool up) { return up ? 1.0 : -1.0; }
double pump_sign(bool up) { return up ? -1.0 : 1.0; }

// One generator (needle combination j of a Pelton generator) as its
// extended limits see it.
struct GeneratorUnit {
  static constexpr int kRrType = kRrUp;  // bounded by its own maximum row
  static constexpr bool kRrIsUp = true;  // which the up types' extras enter

  tarq_sys& system;
  const tarq_plant& plant;
  const tarq_generator& generator;
  int p;
  int g;
  int j;

  const TimeSeries* limit(bool up) const {
    if (generator.type != kPeltonGeneratorType) return generator_limit(generator, up);
    if (static_cast<std::size_t>(j) >= generator.needle_combs.size()) return nullptr;
    const tarq_needle_comb& needle = *generator.needle_combs[static_cast<std::size_t>(j)];
    return (up ? needle.max_prod : needle.min_prod).get();
  }
  double sign(bool up) const { return generator_sign(up); }
  int delivery(const LpBuilder& lp, int t, int s, int k) const {
    return lp.find(lp_col::kReserveGeneratorDelivery, t, s, p, g, j, k);
  }
  int rr_row(const LpBuilder& lp, int t, int s) const {
    return lp.find(lp_row::kReserveGeneratorRrUpMax, t, s, p, g, j);
  }
  int side_row(const LpBuilder& lp, int t, int s, bool up) const {
    return lp.find(lp_row::kReserveGenerator, t, s, p, g, j, up ? kLpUp : kLpDown);
  }
  int extra(const LpBuilder& lp, int t, int s, int k) const {
    return lp.find(lp_col::kReserveGeneratorExtra, t, s, p, g, j, k);
  }
  int add_extra(LpBuilder& lp, int t, int s, int k) const {
    return lp.add(lp_col::kReserveGeneratorExtra, t, s, p, g, j, k);
  }
  int add_limit_row(LpBuilder& lp, int t, int s, int k) const {
    return lp.add(lp_row::kReserveGeneratorExtraLimit, t, s, p, g, j, k);
  }
  int commitment_row(LpBuilder& lp, int t, int s, int k, bool* made) const {
    const int found = lp.find(lp_row::kReserveGeneratorExtraCommitment, t, s, p, g, j, k);
    *made = found < 0;
    return found >= 0 ? found : lp.add(lp_row::kReserveGeneratorExtraCommitment, t, s, p, g, j, k);
  }
  // The commitment of the plant period's first step; a Pelton generator's
  // combination j has an LP unit of its own.
  int on_off(int t, int s) const {
    const int unit = generator.type == kPeltonGeneratorType ? TARQ_needle_comb_unit_index(&system, p, g, j) : g;
    return lp_index_find_plant_var(&system, lp_col::kGenOnOff.number, &plant, unit, t, s);
  }
};

struct PumpUnit {
  static constexpr int kRrType = kRrDown;  // bounded by its own maximum row
  static constexpr bool kRrIsUp = false;   // which the down types' extras enter

  tarq_sys& system;
  const tarq_plant& plant;
  const tarq_pump& pump;
  int p;
  int u;

  const TimeSeries* limit(bool up) const { return pump_limit(pump, up); }
  double sign(bool up) const { return pump_sign(up); }
  int delivery(const LpBuilder& lp, int t, int s, int k) const {
    return lp.find(lp_col::kPumpReserveDelivery, t, s, p, u, k);
  }
  int rr_row(const LpBuilder& lp, int t, int s) const { return lp.find(lp_row::kReservePumpRrDownMax, t, s, p, u); }
  int side_row(const LpBuilder& lp, int t, int s, bool up) const {
    return lp.find(lp_row::kReservePump, t, s, p, u, up ? kLpUp : kLpDown);
  }
  int extra(const LpBuilder& lp, int t, int s, int k) const {
    return lp.find(lp_col::kPumpReserveExtra, t, s, p, u, k);
  }
  int add_extra(LpBuilder& lp, int t, int s, int k) const { return lp.add(lp_col::kPumpReserveExtra, t, s, p, u, k); }
  int add_limit_row(LpBuilder& lp, int t, int s, int k) const {
    return lp.add(lp_row::kReservePumpExtraLimit, t, s, p, u, k);
  }
  int commitment_row(LpBuilder& lp, int t, int s, int k, bool* made) const {
    const int found = lp.find(lp_row::kReservePumpExtraCommitment, t, s, p, u, k);
    *made = found < 0;
    return found >= 0 ? found : lp.add(lp_row::kReservePumpExtraCommitment, t, s, p, u, k);
  }
  int on_off(int t, int s) const {
    return lp_index_find_plant_var(&system, lp_col::kPumpOnOff.number, &plant, u, t, s);
  }
};

// The room an extended limit x leaves beyond the unit's normal limit at
// (t, s); nothing where that limit is not given.
template <typename Unit>
std::optional<double> room(const Unit& unit, int t, int s, bool up, double x) {
  const std::optional<double> normal = lp_given_value(unit.limit(up), t, s);
  if (!normal) return std::nullopt;
  return unit.sign(up) * (x - *normal);
}

// The extra column X of type k with its two rows, where the unit delivers
// the type and has a reserve row it relaxes, and no extra of the type
// exists yet (the unit's own limits or an earlier capability made it).
template <typename Unit>
void extended_limit(LpBuilder& lp, const Unit& unit, int t, int s, int k, bool up, double x) {
  const std::optional<double> d = room(unit, t, s, up, x);
  if (!d || *d <= 0.0) return;
  const int delivery = unit.delivery(lp, t, s, k);
  if (delivery < 0) return;
  const int rr_row = unit.rr_row(lp, t, s);
  const int side_row = unit.side_row(lp, t, s, up);
  if ((k == Unit::kRrType && rr_row < 0) || (rr_row < 0 && side_row < 0)) return;
  if (unit.extra(lp, t, s, k) >= 0) return;
  const int extra = unit.add_extra(lp, t, s, k);
  lp.set_column(extra, 0.0, kLpInfinity, 0.0);
  if (rr_row >= 0 && up == Unit::kRrIsUp) lp.add_element(rr_row, extra, -1.0);
  if (side_row >= 0 && k != Unit::kRrType) lp.add_element(side_row, extra, -1.0);
  const int limit_row = unit.add_limit_row(lp, t, s, k);
  lp.set_sense(limit_row, 'L');
  lp.add_element(limit_row, extra, 1.0);
  unit_reserve::commitment_term(lp, limit_row, unit.on_off(t, s), -*d);
  // A generator's RR_DOWN stop may have made the tie of its type already,
  // over the part it takes down to zero: the extra joins it, so that both
  // together stay within the delivery.
  bool made = false;
  const int tie = unit.commitment_row(lp, t, s, k, &made);
  if (made) lp.set_sense(tie, 'L');
  lp.add_element(tie, extra, 1.0);
  if (made) lp.add_element(tie, delivery, -1.0);
}

// The extended limit per reserve type for needle combination j: the
// generator's capabilities in list order, a Pelton generator's combination
// j's after them; a later one of a type replaces an earlier.
std::map<int, const TimeSeries*> extended_limits(const tarq_generator& generator, int j) {
  std::map<int, const TimeSeries*> limits;
  for (const tarq_gen_reserve_capability* capability : generator.reserve_capabilities) {
    if (capability->p_extended != nullptr) limits[capability->reserve_type] = capability->p_extended.get();
  }
  if (generator.type == kPeltonGeneratorType && static_cast<std::size_t>(j) < generator.needle_combs.size()) {
    for (const auto* capability : generator.needle_combs[static_cast<std::size_t>(j)]->reserve_capabilities) {
      if (capability->p_extended != nullptr) limits[capability->reserve_type] = capability->p_extended.get();
    }
  }
  return limits;
}

// What a plant's extended limit sums: the extras of its generators or of its
// pumps, and the normal limits of those units that have an extra limit row.
struct PlantGenerators {
  static constexpr int kCode = kGeneratorCode;
  static constexpr auto kSeries = &tarq_plant_reserve_capability::p_gen_extended;
  static void extras(const LpBuilder& lp, int t, int s, int p, int k, std::vector<int>& columns) {
    for (const LpQueryView::Record found : lp.query(lp_col::kReserveGeneratorExtra, t, s, p, kLpAny, kLpAny, k)) {
      columns.push_back(found.number);
    }
  }
  static const std::vector<tarq_generator*>& units(const tarq_plant& plant) { return plant.generators; }
  static bool has_limit_row(const LpBuilder& lp, int t, int s, int p, int i, int k) {
    return lp.find(lp_row::kReserveGeneratorExtraLimit, t, s, p, i, 0, k) >= 0;
  }
  static const TimeSeries* limit(const tarq_generator& unit, bool up) { return generator_limit(unit, up); }
  static double sign(bool up) { return generator_sign(up); }
};

struct PlantPumps {
  static constexpr int kCode = kPumpCode;
  static constexpr auto kSeries = &tarq_plant_reserve_capability::p_pump_extended;
  static void extras(const LpBuilder& lp, int t, int s, int p, int k, std::vector<int>& columns) {
    for (const LpQueryView::Record found : lp.query(lp_col::kPumpReserveExtra, t, s, p, kLpAny, k)) {
      columns.push_back(found.number);
    }
  }
  static const std::vector<tarq_pump*>& units(const tarq_plant& plant) { return plant.pumps; }
  static bool has_limit_row(const LpBuilder& lp, int t, int s, int p, int i, int k) {
    return lp.find(lp_row::kReservePumpExtraLimit, t, s, p, i, k) >= 0;
  }
  static const TimeSeries* limit(const tarq_pump& unit, bool up) { return pump_limit(unit, up); }
  static double sign(bool up) { return pump_sign(up); }
};

// The summed normal limits of the plant's units with an extra limit row of
// type k at (t, s); nothing where one of them is not given.
template <typename Units>
std::optional<double> summed_normal_limits(const LpBuilder& lp, const tarq_plant& plant, int t, int s, int k, bool up) {
  double sum = 0.0;
  const auto& units = Units::units(plant);
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!Units::has_limit_row(lp, t, s, plant.plant_number, static_cast<int>(i), k)) continue;
    const std::optional<double> normal = lp_given_value(Units::limit(*units[i], up), t, s);
    if (!normal) return std::nullopt;
    sum += *normal;
  }
  return sum;
}

// Row 217: the plant's extras of type k at most the room its extended limit
// leaves over the summed normal limits. The earlier capability of a type
// stands where its row exists.
template <typename Units>
void plant_extended_rows(LpBuilder& lp, const tarq_plant& plant, int s) {
  const int p = plant.plant_number;
  for (const tarq_plant_reserve_capability* capability : plant.reserve_capabilities) {
    const TimeSeries* extended = (capability->*Units::kSeries).get();
    const int k = capability->reserve_type;
    if (extended == nullptr || !reserve_type_valid(k)) continue;
    const bool up = capability->is_up;
    for (int t = 0; t < lp.step_count(); ++t) {
      const std::optional<double> x = lp_given_value(extended, t, s);
      if (!x) continue;
      std::vector<int> extras;
      Units::extras(lp, t, s, p, k, extras);
      if (extras.empty() || lp.find(lp_row::kReservePlantExtraLimit, t, s, p, Units::kCode, k) >= 0) continue;
      const std::optional<double> normal = summed_normal_limits<Units>(lp, plant, t, s, k, up);
      if (!normal) continue;
      const int row = lp.add(lp_row::kReservePlantExtraLimit, t, s, p, Units::kCode, k);
      lp.set_sense(row, 'L');
      lp.set_rhs(row, std::max(Units::sign(up) * (*x - *normal), 0.0));
      for (const int column : extras) lp.add_element(row, column, 1.0);
    }
  }
}

}  // namespace

void TARQ_gen_reserve_capability_extended_rows(tarq_sys& system, const tarq_plant& plant,
                                               const tarq_generator& generator, int s) {
  LpBuilder lp(system);
  const int combinations = generator.num_needle_comb > 1 ? generator.num_needle_comb : 1;
  for (int j = 0; j < combinations; ++j) {
    const GeneratorUnit unit{system, plant, generator, generator.plant_number, generator.gen_number - 1, j};
    for (const auto& [k, extended] : extended_limits(generator, j)) {
      if (!reserve_type_valid(k)) continue;
      const bool up = reserve_type_is_up(k);
      for (int t = 0; t < lp.step_count(); ++t) {
        if (const std::optional<double> x = lp_given_value(extended, t, s)) extended_limit(lp, unit, t, s, k, up, *x);
      }
    }
  }
}

void TARQ_pump_reserve_capability_extended_rows(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump,
                                                int s) {
  LpBuilder lp(system);
  const PumpUnit unit{system, plant, pump, pump.plant_number, pump.pump_number - 1};
  for (const tarq_pump_reserve_capability* capability : pump.reserve_capabilities) {
    const int k = capability->reserve_type;
    if (capability->p_extended == nullptr || !reserve_type_valid(k)) continue;
    for (int t = 0; t < lp.step_count(); ++t) {
      if (const std::optional<double> x = lp_given_value(capability->p_extended.get(), t, s)) {
        extended_limit(lp, unit, t, s, k, capability->is_up, *x);
      }
    }
  }
}

void TARQ_plant_reserve_capability_extended_rows(tarq_sys& system, const tarq_plant& plant, int s) {
  LpBuilder lp(system);
  plant_extended_rows<PlantGenerators>(lp, plant, s);
  plant_extended_rows<PlantPumps>(lp, plant, s);
}
