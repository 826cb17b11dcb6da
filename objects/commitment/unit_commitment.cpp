/*
 * Fills the working commitment series of generators and pumps for the incremental iterations.
 * Preparation replaces all series first, then visits every scenario, step and plant. For each
 * plant the commitment is read from the latest solution, the plant rules may replace the
 * generators' part of it, and the pumps are set last. The rules are tried in a fixed order,
 * production schedule, solver discharge, minimum production, minimum discharge, and the first that
 * applies ends the search. They share commit_for, which switches all the plant's generators off
 * before it looks for a combination.
 */
#include "objects/commitment/unit_commitment.h"

#include <array>
#include <memory>
#include <string>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/series_resampling.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/commitment/combination_lookup.h"
#include "objects/commitment/plant_available_units.h"
#include "objects/commitment/plant_combination_table.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/market/markets.h"
#include "objects/plant/plant_state.h"
#include "objects/plant/plant_water_values.h"
#include "objects/reserve/reserve_rules.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

constexpr int kWorkHeaderNumber = 10000;
// Production or consumption up to this value counts as standing still.
constexpr double kRunningProduction = 0.001;
// Margin in the comparisons of a schedule, a minimum or a water value, so that differences within
// rounding do not trigger a new commitment.
constexpr double kScheduleTolerance = 0.01;
constexpr double kAutomaticBand = -1.0;

// A result series that does not exist reads as 0, so a unit without results counts as not running.
double result_at(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  return series != nullptr ? series->get_value(t, s) : 0.0;
}

// A given value of a flagged input at (t, s).
std::optional<double> flagged(const std::unique_ptr<TimeSeries>& series, const std::unique_ptr<TimeSeries>& flag,
                              int t, int s) {
  return lp_given_value(series.get(), t, s, flag.get());
}

void replace_flag_series(tarq_sys* system, std::unique_ptr<TimeSeries>& slot) {
  // The id is read before the series is replaced and put back afterwards, so the new flag series
  // keeps the identity of the old one; a slot that was empty gets id 0.
  const int id = slot != nullptr ? slot->id : 0;
  TARQ_make_constant_series(slot, system, 0, 1.0);
  slot->id = id;
  slot->number = kWorkHeaderNumber;
}

void replace_commitment_series(tarq_sys* system, std::unique_ptr<TimeSeries>& slot) {
  const TimeResolution& axis = *system->time_resolution;
  // At least one scenario is created even when n_scenarios is 0, matching the scenario loop in
  // TARQ_prepare_unit_schedule_series, which also runs at least once.
  slot = std::make_unique<TimeSeries>(std::max(system->n_scenarios, 1), 0, kWorkHeaderNumber,
                                      axis.start_time.c_str(), axis.time_unit, 0, kInterpolateHoldPrevious, -1, 0,
                                      true);
  slot->zero_on_time_grid(system);
  slot->number = kWorkHeaderNumber;
}

void fresh_work_series(tarq_sys* system, tarq_reserve_unit& unit) {
  replace_flag_series(system, unit.committed_flag_work);
  replace_commitment_series(system, unit.committed_work);
}

// The stored value is 0 for off and 1 for on, or for a running Pelton generator the 1-based number
// of its needle combination. committed_work must already exist.
void set_committed(tarq_reserve_unit& unit, int t, int s, double value) { unit.committed_work->set_value(t, s, value); }

void uncommit_generators(tarq_plant& plant, int t, int s) {
  for (tarq_generator* generator : plant.generators) set_committed(*generator, t, s, 0.0);
}

// Every unit of the combination committed; 1-based generator numbers.
void commit_combination(tarq_plant& plant, const UnitCombination& combination, int t, int s) {
  for (int k = 0; k < combination.unit_count; ++k) {
    const int number = combination.units[k];
    // Numbers are 1-based and the generator vector 0-based. A number beyond the plant's generators
    // is skipped rather than used as an index.
    if (number >= 1 && static_cast<std::size_t>(number) <= plant.generators.size()) {
      set_committed(*plant.generators[static_cast<std::size_t>(number - 1)], t, s, 1.0);
    }
  }
}

enum class Target { kProduction, kDischarge };

// Uncommits the generators and commits the combination that meets the
// target at the plant's head; false when no unit is available, no table
// can be made or no combination meets it.
bool commit_for(tarq_sys* system, tarq_plant& plant, int t, int s, double head, Target target, double value) {
  // This also erases what commit_from_solution wrote, so after a false return every generator of
  // the plant is off at this step, not back in its earlier state.
  uncommit_generators(plant, t, s);
  // At least one element keeps the arrays non-empty for a plant without generators.
  const std::size_t n = std::max<std::size_t>(plant.generators.size(), 1);
  UnitCombination available;
  std::vector<int> kinds(n);
  std::vector<double> values(n);
  std::vector<int> states(n);
  TARQ_plant_available_units(system, plant, t, s, &available, kinds, head, values, states);
  if (available.unit_count == 0) return false;
  const std::unique_ptr<UnitCombinationTable> table =
      TARQ_plant_combination_table(system, plant, available.unit_count, available.units, kinds.data(), values.data(),
                                   head, kAutomaticBand, states.data(), t, s);
  if (table == nullptr) return false;
  // The table and the chosen combination are held by separate owners and are both released on
  // every return path.
  const std::unique_ptr<UnitCombination> chosen =
      target == Target::kProduction ? TARQ_combination_for_production(system, plant, *table, t, s, value)
                                    : TARQ_combination_for_discharge(system, plant, *table, t, s, value);
  if (chosen == nullptr) return false;
  commit_combination(plant, *chosen, t, s);
  return true;
}

void report(tarq_sys* system, const tarq_plant& plant, int number, int t) {
  const std::string start = step_time_string(system, t);
  const std::string when = format_date(start.c_str(), "%D/%M %2.2h:%2.2m");
  // The message's status is merged with the run's status through TARQ_worst_status, so an earlier
  // status takes part in the result instead of being overwritten.
  system->run_status = TARQ_worst_status(system->run_status,
                                         TARQ_mess_print_mess(system, number, plant.name.c_str(), when.c_str()));
}

// Step 1: committed where the latest solution produced; a Pelton generator
// in the needle combination its result names. True when a Pelton generator
// runs.
bool commit_from_solution(tarq_plant& plant, int t, int s) {
  bool needle_running = false;
  for (tarq_generator* generator : plant.generators) {
    generator->committed_work->number = kWorkHeaderNumber;
    // The limit itself counts as off: a production of exactly 0.001 gives 0.
    if (result_at(generator->production, t, s) <= kRunningProduction) {
      set_committed(*generator, t, s, 0.0);
    } else if (generator->type != kPeltonGeneratorType) {
      set_committed(*generator, t, s, 1.0);
    } else {
      // Set before the needle number is checked, so a producing Pelton generator holds back the
      // plant rules even when its number is out of range. In that case the working value is left
      // as it was, which is 0 after the preparation.
      needle_running = true;
      const int k = static_cast<int>(result_at(generator->committed_out, t, s));
      if (k >= 1 && k <= generator->num_needle_comb) set_committed(*generator, t, s, k);
    }
  }
  return needle_running;
}

// A setting of 0 means no plant is binary and -1 leaves the choice to the plant's mip_flag series,
// read as true from 0.5 up; every other setting makes all plants binary. The plant rules leave
// binary plants with the commitment taken from the solution.
bool binary_commitment(const tarq_sys* system, const tarq_plant& plant, int t, int s) {
  const int universal = system->settings->universal_mip;
  if (universal != 0 && universal != -1) return true;
  return universal == -1 && result_at(plant.mip_flag, t, s) >= 0.5;
}

bool available(const tarq_plant& plant, int t, int s) {
  return TARQ_plant_state(plant, t, s, true) != kPlantUnavailable;
}

// Without a market or a sale price the price is 0, so a water value above the tolerance is already
// worth more.
double sale_price_of(const TARQ_MULTI_MARKET* market, int t, int s) {
  return market != nullptr && market->sale_price != nullptr ? market->sale_price->get_value(t, s) : 0.0;
}

// The first energy market that has a sale price.
const TARQ_MULTI_MARKET* first_priced_energy_market(const tarq_sys* system) {
  for (const auto& market : system->markets) {
    if (market->market_kind == kEnergyMarket && market->sale_price != nullptr) return market.get();
  }
  return nullptr;
}

// A minimum rule (production or discharge): when its conditions hold the
// plant gets the combination for the minimum; true when they held, whether
// a combination was found or not.
struct MinimumRule {
  // Pointers to members of tarq_plant let one function serve both minimum rules; each rule names
  // its limit, flag, result, search target and the market whose price it is compared with.
  const std::unique_ptr<TimeSeries> tarq_plant::*limit;
  const std::unique_ptr<TimeSeries> tarq_plant::*flag;
  const std::unique_ptr<TimeSeries> tarq_plant::*result;
  Target target;
  const TARQ_MULTI_MARKET* (*market)(const tarq_sys*);
};

// Has the signature that MinimumRule::market expects, so the discharge rule can store it.
const TARQ_MULTI_MARKET* first_energy_market(const tarq_sys* system) { return TARQ_first_energy_market(system); }

// The plant's water value per MWh above the market's sale price at (t, s).
bool worth_more_than_sale(tarq_sys* system, const ObjectRecord* record, int t, int s,
                          const TARQ_MULTI_MARKET* market) {
  double per_energy = 0.0;
  TARQ_plant_water_value_cost(system, record, t, s, PlantWaterValues::kOptimised, &per_energy);
  // With a water value of 40, a sale price of 39.98 gives true (39.99 > 39.98), but 39.995 gives
  // false.
  return per_energy - kScheduleTolerance > sale_price_of(market, t, s);
}

bool minimum_rule(tarq_sys* system, const ObjectRecord* record, tarq_plant& plant, int t, int s, double head,
                  bool needle_running, bool binary, const MinimumRule& rule) {
  const std::optional<double> minimum = flagged(plant.*rule.limit, plant.*rule.flag, t, s);
  // The rule is left alone unless there is a single scenario and a positive minimum, and the plant
  // is available, not binary, without units in reserve and without a running Pelton generator.
  // False here lets plant_rules go on to the next rule.
  if (!minimum || *minimum <= 0.0 || TARQ_plant_units_in_reserve(&plant, t, s) || !available(plant, t, s) ||
      needle_running || binary || system->n_scenarios != 1) {
    return false;
  }
  // A minimum of 10 counts as missed at a result of 9.98, since 9.99 > 9.98, but not at 9.995. A
  // minimum that is met still leads to a new commitment when the water is worth more than the sale
  // price.
  const bool below = *minimum - kScheduleTolerance > result_at(plant.*rule.result, t, s);
  if (!below && !worth_more_than_sale(system, record, t, s, rule.market(system))) return false;
  if (!commit_for(system, plant, t, s, head, rule.target, *minimum))
    report(system, plant, kMessageNoUnitsForPlantMinimum, t);
  // True even after a failed search: otherwise the discharge rule would follow the production rule
  // and search again for a plant already reported.
  return true;
}

// The production rule compares with the first energy market that has a sale price, the discharge
// rule with whatever TARQ_first_energy_market returns.
constexpr MinimumRule kMinimumProduction{&tarq_plant::min_p_constr, &tarq_plant::min_p_constr_flag,
                                         &tarq_plant::production, Target::kProduction, first_priced_energy_market};
constexpr MinimumRule kMinimumDischarge{&tarq_plant::min_q_constr, &tarq_plant::min_q_constr_flag,
                                        &tarq_plant::discharge, Target::kDischarge, first_energy_market};

// A pump runs where the latest solution consumed more than rounding noise,
// as a generator runs where it produced more: scenarios tied to a common
// plan hold the same consumption only to the solver's tolerance, and a
// strict test against 0 would commit the pump in one of them and not in the
// other, giving the incremental programs of tied scenarios different columns.
void commit_pumps(tarq_plant& plant, int t, int s) {
  for (tarq_pump* pump : plant.pumps) {
    // Only 1 is ever written here. A pump standing still relies on the zero its series got in the
    // preparation, so a second call on used series would not switch it off.
    if (result_at(pump->consumption, t, s) > kRunningProduction) set_committed(*pump, t, s, 1.0);
    pump->committed_work->number = kWorkHeaderNumber;
  }
}

// Steps 3 to 6; the pumps follow in every case.
void plant_rules(tarq_sys* system, const ObjectRecord* record, tarq_plant& plant, int t, int s, bool needle_running) {
  const double head = get_series_value_raw(plant.gross_head.get(), t, s);
  const bool binary = binary_commitment(system, plant, t, s);
  const std::optional<double> schedule = flagged(plant.production_schedule, plant.production_schedule_flag, t, s);
  // A schedule of 50 triggers the rule at a production of 49.98 but not at 49.995. A schedule at
  // or below 0, or one not given, never does.
  const bool schedule_rule = !binary && available(plant, t, s) && schedule && *schedule > 0.0 &&
                             *schedule > result_at(plant.production, t, s) + kScheduleTolerance;
  // A running Pelton generator blocks the rule, because commit_for would overwrite its needle
  // number with 0 or 1. The next rule is then skipped as well, since it requires schedule_rule to
  // be false, and minimum_rule rejects the same case, so the solution's commitment stays.
  if (schedule_rule && !needle_running) {
    if (!commit_for(system, plant, t, s, head, Target::kProduction, *schedule)) {
      report(system, plant, kMessageNoUnitsForPlantSchedule, t);
    }
    // Ends the rules even when no combination was found; a later rule must not replace the outcome
    // of the schedule.
    return;
  }
  // Only for plants with generators and no pumps, where the solver let out more water than the
  // plant's result shows. The search aims at the solver's discharge, and its outcome is not
  // reported.
  if (!schedule_rule && TARQ_plant_recommit_active(system, plant, t, s) && !needle_running && plant.pumps.empty() &&
      !plant.generators.empty() && !binary &&
      result_at(plant.solver_discharge, t, s) > result_at(plant.discharge, t, s)) {
    commit_for(system, plant, t, s, head, Target::kDischarge, result_at(plant.solver_discharge, t, s));
    return;
  }
  if (system->settings->recommit != 1) return;
  if (minimum_rule(system, record, plant, t, s, head, needle_running, binary, kMinimumProduction)) return;
  minimum_rule(system, record, plant, t, s, head, needle_running, binary, kMinimumDischarge);
}

}  // namespace

bool TARQ_plant_recommit_active(const tarq_sys* system, const tarq_plant& plant, int t, int s) {
  const int global = system->settings->plant_unbalance_recommit;
  // A global value other than 0 decides alone: 1 gives true, any other gives false without reading
  // the plant's series.
  if (global != 0) return global == 1;
  const double own = result_at(plant.plant_unbalance_recommit, t, s);
  return own == 1.0;
}

void TARQ_plant_commit_units(tarq_sys* system, const ObjectRecord* record, int t, int s) {
  // The record must be a plant's, as its object is cast without a check, and the units' working
  // series must exist before the call.
  tarq_plant& plant = *static_cast<tarq_plant*>(record->object);
  // Must come first: it writes the commitment the rules may replace and finds out whether a Pelton
  // generator is running, which the rules need to know.
  const bool needle_running = commit_from_solution(plant, t, s);
  plant_rules(system, record, plant, t, s, needle_running);
  commit_pumps(plant, t, s);
}

void TARQ_prepare_unit_schedule_series(tarq_sys* system) {
  for (tarq_plant& plant : plants_of(system)) {
    // All units get their new series before any commitment is written, because the later steps
    // write through committed_work without testing it for null.
    for (tarq_generator* generator : plant.generators) fresh_work_series(system, *generator);
    for (tarq_pump* pump : plant.pumps) fresh_work_series(system, *pump);
  }
  const int steps = system->time_resolution->step_count;
  for (int s = 0; s < std::max(system->n_scenarios, 1); ++s) {
    for (int t = 0; t < steps; ++t) {
      for (const ObjectRecord* record : plant_records(system)) TARQ_plant_commit_units(system, record, t, s);
    }
  }
}
