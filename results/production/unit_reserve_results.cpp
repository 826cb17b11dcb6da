/*
 * Turns the solved reserve columns of a plant's generators and pumps into stored results for one
 * step and scenario. Each unit is first zeroed, then overwritten from the columns that exist, then
 * given its droops and last its physical FCR. That order is binding, because the physical FCR
 * computations read the deliveries and droops back from the stored series. The plant's own reserve
 * violations follow once its units are done.
 */
#include "results/production/unit_reserve_results.h"

#include <memory>
#include <optional>

#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/generator/generator_reserves.h"
#include "objects/pump/pump_reserves.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_type_names.h"
#include "results/result_series.h"
#include "results/solution_reader.h"

namespace {

// Generators and pumps share one kind of schedule penalty column; this number in the column's key
// tells them apart, so it must agree with the key used when the column was built.
constexpr int kGeneratorUnitKind = 7;
constexpr int kPumpUnitKind = 10;
constexpr double kNoDroop = 1e20;

using UnitSeries = std::unique_ptr<TimeSeries> tarq_reserve_unit::*;

// clang-format off
constexpr UnitSeries kDeliveries[kReserveTypeCount] = {
    &tarq_reserve_unit::fcr_n_up_delivery, &tarq_reserve_unit::fcr_n_down_delivery,
    &tarq_reserve_unit::fcr_d_up_delivery, &tarq_reserve_unit::fcr_d_down_delivery,
    &tarq_reserve_unit::frr_up_delivery,   &tarq_reserve_unit::frr_down_delivery,
    &tarq_reserve_unit::rr_up_delivery,    &tarq_reserve_unit::rr_down_delivery};
// Indexed by the same reserve type as kDeliveries and as the column keys, so the orders must stay
// aligned.
constexpr UnitSeries kSchedulePenalties[kReserveTypeCount] = {
    &tarq_reserve_unit::fcr_n_up_schedule_penalty, &tarq_reserve_unit::fcr_n_down_schedule_penalty,
    &tarq_reserve_unit::fcr_d_up_schedule_penalty, &tarq_reserve_unit::fcr_d_down_schedule_penalty,
    &tarq_reserve_unit::frr_up_schedule_penalty,   &tarq_reserve_unit::frr_down_schedule_penalty,
    &tarq_reserve_unit::rr_up_schedule_penalty,    &tarq_reserve_unit::rr_down_schedule_penalty};
// In the order the physical FCR computations give them.
constexpr UnitSeries kPhysical[4] = {
    &tarq_reserve_unit::fcr_n_up_delivery_physical, &tarq_reserve_unit::fcr_n_down_delivery_physical,
    &tarq_reserve_unit::fcr_d_up_delivery_physical, &tarq_reserve_unit::fcr_d_down_delivery_physical};
// clang-format on

// One unit at (t, s) with the writes every unit kind shares.
struct UnitAt {
  tarq_sys* system;
  int t;
  int s;
  void set(std::unique_ptr<TimeSeries>& slot, double value) const { set_result(*system, slot, t, s, value); }
  // A missing column leaves the slot untouched. Deliveries then keep the zero from zero_results;
  // the schedule penalties and the FCR binary result are not zeroed there and keep whatever they
  // held.
  void set_if(std::unique_ptr<TimeSeries>& slot, std::optional<double> value) const {
    if (value) set(slot, *value);
  }
};

// The unit's four droop results are zeroed with its deliveries.
template <typename Unit>
void zero_results(const UnitAt& at, Unit& unit) {
  // Clearing first matters because later writes are skipped for missing columns, and a value from
  // an earlier run would otherwise remain.
  for (const UnitSeries member : kDeliveries) at.set(unit.*member, 0.0);
  for (const UnitSeries member : kPhysical) at.set(unit.*member, 0.0);
  for (auto* slot : {&unit.droop_result, &unit.fcr_n_droop_result, &unit.fcr_d_up_droop_result,
                     &unit.fcr_d_down_droop_result}) {
    at.set(*slot, 0.0);
  }
}

// An inverse droop of 0.25 gives a droop of 4; zero or less gives 0 rather than a division by
// zero.
double inverse(double v) { return v > 0.0 ? 1.0 / v : 0.0; }
// The 1e20 marker for no droop limit is reported as 0, so that it does not show up as a real
// droop.
double unless_unbounded(double droop) { return droop == kNoDroop ? 0.0 : droop; }

// Droop results from the inverse-droop columns of FCR-N (k 0) and FCR-D up
// and down (k 2, 3). Without a column: the unit's largest droop for FCR-N;
// for FCR-D its own largest droop when it keeps separate droops, else the
// FCR-N result.
template <typename Unit, typename ColumnOf, typename MaxDroop>
void write_droop(const UnitAt& at, Unit& unit, ColumnOf inverse_droop, MaxDroop max_droop) {
  const std::optional<double> n = inverse_droop(0);
  const double droop = n ? inverse(*n) : unless_unbounded(max_droop(0));
  at.set(unit.droop_result, droop);
  at.set(unit.fcr_n_droop_result, droop);
  // For example, an FCR-N inverse of 0.25 gives 4. An FCR-D direction without a column then also
  // shows 4, unless the unit keeps separate droops, in which case its own largest droop for that
  // direction is shown.
  for (const auto& [k, slot] : {std::pair{2, &unit.fcr_d_up_droop_result}, std::pair{3, &unit.fcr_d_down_droop_result}}) {
    const std::optional<double> v = inverse_droop(k);
    double result = droop;
    if (v) {
      result = inverse(*v);
    } else if (unit.separate_droop != 0) {
      result = unless_unbounded(max_droop(k));
    }
    at.set(*slot, result);
  }
}

template <typename Unit>
void write_physical(const UnitAt& at, Unit& unit, const double (&values)[4]) {
  // The values must come as FCR-N up, FCR-N down, FCR-D up, FCR-D down, the order in which both
  // callers fill their array.
  for (int i = 0; i < 4; ++i) at.set(unit.*kPhysical[i], values[i]);
}

void generator_results(const SolutionReader& read, const UnitAt& at, tarq_generator& generator, int p, int g) {
  const int t = at.t;
  const int s = at.s;
  zero_results(at, generator);
  const bool pelton = generator.type == kPeltonGeneratorType;
  const int running = static_cast<int>(result_value(generator.committed_out, t, s));
  // This index is part of the column keys: a Pelton generator running combination 3 reads the
  // columns of index 2, while other types use 0 whether they run or not.
  const int j = pelton ? running - 1 : 0;  // -1: a Pelton generator that does not run
  for (int r = 0; r < kReserveTypeCount; ++r) {
    // With no combination chosen there is no single column to read, so RR up is summed over all
    // needle combinations. The other reserves of a stopped Pelton generator stay at zero.
    if (r == kRrUp && pelton && running == 0) {
      at.set(generator.rr_up_delivery, read.sum_values(lp_col::kReserveGeneratorDelivery, t, s, p, g, kLpAny, kRrUp));
      continue;
    }
    if (j >= 0) at.set_if(generator.*kDeliveries[r], read.value_if(lp_col::kReserveGeneratorDelivery, t, s, p, g, j, r));
  }
  for (int r = 0; r < kReserveTypeCount; ++r) {
    // The key holds no needle index, so these penalties are read for a stopped Pelton generator as
    // well.
    at.set_if(generator.*kSchedulePenalties[r],
              read.value_if(lp_col::kReserveSchedulePenalty, t, s, p, kGeneratorUnitKind, g, r));
  }
  // At index -1 no column is looked up, so a stopped Pelton generator gets its droops from the
  // largest-droop fallbacks.
  write_droop(
      at, generator,
      [&](int k) { return j >= 0 ? read.value_if(lp_col::kGeneratorInverseDroop, t, s, p, g, j, k) : std::nullopt; },
      [&](int k) { return TARQ_generator_max_droop(generator, k, t, s); });
  double fcr[4];
  // Must follow the delivery and droop writes above, since it reads both from the generator's
  // series.
  TARQ_generator_physical_fcr(at.system, generator, t, s, &fcr[0], &fcr[1], &fcr[2], &fcr[3]);
  write_physical(at, generator, fcr);
  if (j >= 0) at.set_if(generator.fcr_binary_variable_result, read.value_if(lp_col::kReserveFcrMip, t, s, p, g, j));
}

void pump_results(const SolutionReader& read, const UnitAt& at, tarq_pump& pump, int p, int k) {
  const int t = at.t;
  const int s = at.s;
  zero_results(at, pump);
  for (int r = 0; r < kReserveTypeCount; ++r) {
    // Pump columns are keyed by pump and reserve type alone, with no needle index in between.
    at.set_if(pump.*kDeliveries[r], read.value_if(lp_col::kPumpReserveDelivery, t, s, p, k, r));
    at.set_if(pump.*kSchedulePenalties[r],
              read.value_if(lp_col::kReserveSchedulePenalty, t, s, p, kPumpUnitKind, k, r));
  }
  write_droop(
      at, pump, [&](int type) { return read.value_if(lp_col::kPumpInverseDroop, t, s, p, k, type); },
      [&](int type) { return TARQ_pump_max_droop(pump, type, t, s); });
  // A pump that is pumping holds no physical FCR.
  if (result_value(pump.upflow, t, s) > 0.0) return;
  double fcr[4];
  TARQ_pump_physical_fcr(at.system, pump, t, s, &fcr[0], &fcr[1], &fcr[2], &fcr[3]);
  write_physical(at, pump, fcr);
}

}  // namespace

void TARQ_plant_reserve_results(tarq_sys* system, tarq_plant& plant, int t, int s, const double* x) {
  const SolutionReader read(*system, x);
  const UnitAt at{system, t, s};
  const int p = plant.plant_number;
  // The position in the list doubles as the unit number in the column keys, so the list must keep
  // the order it had when the LP was built. Pumps are numbered from 0 on their own.
  for (int g = 0; g < static_cast<int>(plant.generators.size()); ++g) {
    generator_results(read, at, *plant.generators[static_cast<std::size_t>(g)], p, g);
  }
  for (int k = 0; k < static_cast<int>(plant.pumps.size()); ++k) {
    pump_results(read, at, *plant.pumps[static_cast<std::size_t>(k)], p, k);
  }
  // Written unconditionally, unlike the unit results taken from optional columns, so both
  // violations get a value at each step handled.
  at.set(plant.max_prod_reserve_violation, read.value(lp_col::kPlantMaxReservePenalty, t, s, p));
  at.set(plant.min_prod_reserve_violation, read.value(lp_col::kPlantMinReservePenalty, t, s, p));
}
