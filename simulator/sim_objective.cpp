/*
 * Puts a price on a finished simulation run, with costs positive and income negative. The
 * simulated quantities are read from the state's output rows, and prices and start costs are
 * averaged from the horizon's steps onto the output steps. For each scenario, market value, end
 * value, start costs and penalties are computed, summed and stored on that scenario's objective,
 * then added with the scenario's weight to the shared average objective. Scenario 0 has to be
 * valued first, because it clears that average, and the summary is meaningful only once the last
 * scenario has been added.
 */
#include "simulator/sim_objective.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/series_resampling.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xyn.h"
#include "objects/cut/cut_groups.h"
#include "objects/cut/end_valuation.h"
#include "objects/cut/energy_conversion.h"
#include "objects/cut/water_values.h"
#include "objects/market/markets.h"
#include "records/cut/cut_group.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/objective.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/scenario.h"
#include "results/accounting/objective_breakdown.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_results.h"

namespace {

constexpr double kSecondsPerOutputHour = 3600.0;
// A cut-off above zero keeps tiny residues from counting as starts: a unit at 0.0005 MW stands
// still.
constexpr double kRunning = 0.001;       // MW at which a unit counts as running
constexpr double kNoProbability = 1e-12;  // a probability at or below this weighs 1

// The objective's attributes of the simulated figures, in record order.
const std::size_t kFirstSimComponent = TARQ_objective_component_index("sim_grand_total");

// Reads quantity q in output step j, giving 0 for an index outside the stored rows. Callers lean
// on this: step -1, or the last step of a run without output steps, reads as 0 instead of running
// off the vector.
double output_value(const SimulatorState& state, std::int32_t j, std::int32_t q) {
  if (j < 0 || static_cast<std::size_t>(j) >= state.output_rows.size()) return 0.0;
  const std::vector<double>& row = state.output_rows[static_cast<std::size_t>(j)];
  return q >= 0 && static_cast<std::size_t>(q) < row.size() ? row[static_cast<std::size_t>(q)] : 0.0;
}

double unit_output(const SimulatorState& state, const std::vector<SimObjectiveUnit>& units, std::int32_t j) {
  double sum = 0.0;
  for (const SimObjectiveUnit& unit : units) sum += output_value(state, j, unit.quantity);
  return sum;
}

// A change between running and standing still in output step j.
double switch_cost(const SimulatorState& state, const SimObjectiveUnit& unit, std::int32_t j, std::int32_t s) {
  const double before = output_value(state, j - 1, unit.quantity);
  const double now = output_value(state, j, unit.quantity);
  // The cost falls in the step where the new state first shows. With outputs 0, 5, 5, 0 MW in
  // steps 0 to 3, step 1 is charged a start, step 2 nothing and step 3 a stop. A series, where the
  // unit has one, replaces the constant instead of adding to it.
  if (before < kRunning && now >= kRunning) {
    return unit.startcost != nullptr ? TARQ_sim_step_average(state, unit.startcost, j, s) : unit.startcost_const;
  }
  if (before >= kRunning && now < kRunning) {
    return unit.stopcost != nullptr ? TARQ_sim_step_average(state, unit.stopcost, j, s) : unit.stopcost_const;
  }
  return 0.0;
}

// The simulated volume of every reservoir at the end of the last output
// step; a reservoir the simulation left out keeps the plan's end volume.
class SimulatedEndVolumes {
 public:
  // Keeps a reference to the state, so the object must not outlive it.
  SimulatedEndVolumes(const SimulatorState& state, std::int32_t s) : state_(state), s_(s) {}

  // Callable so that the cut groups can ask for volumes themselves. Reservoirs are matched by
  // address, which means the argument must be the very object the simulation's record points to,
  // not a copy.
  double operator()(const tarq_reservoir& reservoir) const {
    for (const auto& simulated : state_.reservoirs) {
      if (simulated->reservoir == &reservoir) return output_value(state_, state_.output_count - 1, simulated->volume);
    }
    const int steps = state_.owner->time_resolution->step_count;
    return TARQ_reservoir_result_volume(reservoir, steps, s_);
  }

 private:
  const SimulatorState& state_;
  std::int32_t s_;
};

// The weighted value of one set's binding cut in scenario s. A negative set index, or a scenario
// beyond either vector, means that there is no set and contributes 0.
double cut_set_value(const cut_group& group, const std::vector<int>& sets, const std::vector<double>& weights,
                     const SimulatedEndVolumes& volumes, std::int32_t s) {
  const auto at = static_cast<std::size_t>(s);
  if (at >= sets.size() || at >= weights.size() || sets[at] < 0) return 0.0;
  return weights[at] * group.binding_cut_at(sets[at], s, volumes).second;
}

// The weight of scenario s in the average: its probability at the plan's last step, or at the
// series' last point if the series is shorter. A missing, empty or practically zero probability
// weighs 1, so the scenario still counts.
double scenario_weight(const tarq_sys& system, std::int32_t s) {
  const auto at = static_cast<std::size_t>(s);
  if (at >= system.scenarios.size() || system.scenarios[at]->probability == nullptr) return 1.0;
  const TimeSeries& probability = *system.scenarios[at]->probability;
  const int last = std::min(probability.point_count(), system.time_resolution->step_count) - 1;
  const double w = last >= 0 ? probability.get_value(last, s) : 0.0;
  return w > kNoProbability ? w : 1.0;
}

void store(TARQ_OBJECTIVE& objective, const SimObjectiveRecord& record) {
  // The order has to follow the objective's attributes, since the five values are copied as one
  // block from kFirstSimComponent on. A change here needs the same change in stored(), which reads
  // them back by position.
  const double values[] = {record.total, record.end_value, record.market_value, record.start_costs,
                           record.penalty_costs};
  std::copy(std::begin(values), std::end(values), objective.component_values.begin() + kFirstSimComponent);
}

SimObjectiveRecord stored(const TARQ_OBJECTIVE& objective) {
  const double* v = objective.component_values.data() + kFirstSimComponent;
  // Filled by position, so this also depends on the order in which SimObjectiveRecord declares its
  // fields.
  return {v[0], v[1], v[2], v[3], v[4]};
}

// Adds the weighted figures to the average objective, which scenario 0
// starts afresh so that a second simulation does not add to the first.
void add_to_average(TARQ_OBJECTIVE& average, const SimObjectiveRecord& record, double w, std::int32_t s) {
  SimObjectiveRecord sum = s == 0 ? SimObjectiveRecord{} : stored(average);
  sum.end_value += record.end_value * w;
  sum.market_value += record.market_value * w;
  sum.penalty_costs += record.penalty_costs * w;
  sum.start_costs += record.start_costs * w;
  // Rebuilt from the four sums, so the average's total always agrees with its parts; the record's
  // own total is not used.
  sum.total = sum.end_value + sum.market_value + sum.penalty_costs + sum.start_costs;
  store(average, sum);
}

}  // namespace

namespace {

// A unit's simulated quantity with the start and stop costs its object holds.
template <typename Unit>
SimObjectiveUnit objective_unit(std::int32_t quantity, const Unit& unit) {
  // The series pointers are borrowed from the unit's object, which must stay alive and keep its
  // series for as long as the list is used.
  return {quantity, unit.startcost.get(), unit.startcost_const, unit.stopcost.get(), unit.stopcost_const};
}

}  // namespace

SimObjectiveUnits TARQ_sim_objective_units(const SimulatorState& state) {
  SimObjectiveUnits units;
  for (const auto& record : state.generators) {
    // A record without a generator object has no costs to read and is left out, so its production
    // is not valued either.
    if (record->generator != nullptr) units.generators.push_back(objective_unit(record->production, *record->generator));
  }
  for (const auto& record : state.pumps) {
    if (record->pump != nullptr) units.pumps.push_back(objective_unit(record->consumption, *record->pump));
  }
  return units;
}

double TARQ_sim_step_average(const SimulatorState& state, const TimeSeries* series, std::int32_t j, std::int32_t s) {
  if (series == nullptr) return 0.0;
  // Checked before the loop because the loop reads points 0 to horizon_steps - 1 by position; the
  // extra last point is never read.
  if (series->point_count() != state.horizon_steps + 1) {
    throw TarqCoreException("Trying to average TXY series with {:d} points, expected {:d}", series->point_count(),
                            state.horizon_steps + 1);
  }
  const double r = state.output_resolution;
  const double start = j * r;
  const double end = start + r;
  double sum = 0.0;
  double a = 0.0;
  // Walks the horizon from time 0, with a and b as the current step's start and end in seconds,
  // and stops once a step begins at or after the output step's end.
  for (std::int32_t k = 0; k < state.horizon_steps && a < end; ++k) {
    const double b = a + state.step_seconds[static_cast<std::size_t>(k)];
    // Only the shared seconds count. With 3600 s output steps and horizon steps of 1800 s and 7200
    // s, output step 0 takes half of each value (1800 / 3600), while output step 1 lies wholly in
    // the second and takes its value in full.
    if (b > start) sum += series->get_value(k, s) * (std::min(b, end) - std::max(a, start)) / r;
    a = b;
  }
  return sum;
}

double TARQ_sim_market_value(SimulatorState& state, const SimObjectiveUnits& units, std::int32_t s) {
  TARQ_MULTI_MARKET* market = TARQ_first_energy_market(state.owner);
  if (market == nullptr) return 0.0;
  // One series for the run, each scenario its row: a series made anew for
  // every scenario would keep the last scenario's values alone.
  TARQ_sim_prepare_series(state, market->sim_sale, s, unit::MW);
  TARQ_sim_prepare_series(state, market->sim_buy, s, unit::MW);
  // Without pumps nothing is consumed and the buy price cannot matter, so it is not averaged. With
  // pumps but no buy price, consumption is valued at the sale price.
  const bool own_buy_price = market->buy_price != nullptr && !units.pumps.empty();
  const double hours = state.output_resolution / kSecondsPerOutputHour;
  double value = 0.0;
  for (std::int32_t i = 0; i < state.output_count; ++i) {
    const double sale_price = TARQ_sim_step_average(state, market->sale_price.get(), i, s);
    const double buy_price = own_buy_price ? TARQ_sim_step_average(state, market->buy_price.get(), i, s) : sale_price;
    const double produced = unit_output(state, units.generators, i);
    const double consumed = unit_output(state, units.pumps, i);
    // Income is positive here and turned into a cost on return. In a one-hour step, 10 MW produced
    // and 4 MW consumed at a price of 50 for both add 300, which returns as -300; the net of 6 MW
    // gives a sim_sale of -6 and a sim_buy of 0.
    value += hours * (produced * sale_price - consumed * buy_price);
    // The signs of the plan's "sale" and "buy": what the plants give the
    // market is sold (negative), what they take is bought (positive), so
    // that production less consumption plus buy plus sale is zero.
    const double net = produced - consumed;
    market->sim_sale->set_value(i, s, net > 0.0 ? -net : 0.0);
    market->sim_buy->set_value(i, s, net < 0.0 ? -net : 0.0);
  }
  return 0.0 - value;  // not -value: nothing sold is a cost of 0, not -0
}

// The water left at the end valued as the plan values it: each simulated
// reservoir's end volume by its water-value curve's segments (or its one
// value), and the cut groups' binding cuts at the simulated end volumes.
double TARQ_sim_end_value(SimulatorState& state, std::int32_t s) {
  tarq_sys* system = state.owner;
  TARQ_convert_energy_values(system);
  const SimulatedEndVolumes volumes(state, s);
  double value = 0.0;
  for (const auto& reservoir : state.reservoirs) {
    // Subtracted because water left in store is worth money and the result is a cost, whereas the
    // cut values below are added with the sign they come with.
    value -= TARQ_reservoir_end_volume_value(*reservoir->reservoir, volumes(*reservoir->reservoir));
  }
  if (!system->cut_groups.empty()) {
    TARQ_cut_groups_prepare(system);
    for (const auto& group : system->cut_groups) {
      if (group->reservoirs.empty()) continue;
      // The up and down sets are each valued at the same simulated volumes and blended by their
      // weights: values of 1000 and 2000 with weights 0.3 and 0.7 add 1700.
      value += cut_set_value(*group, group->index_up, group->weight_up, volumes, s) +
               cut_set_value(*group, group->index_down, group->weight_down, volumes, s);
    }
  }
  return value + 0.0;  // nothing left is worth 0, not -0
}

double TARQ_sim_startup_costs(const SimulatorState& state, const SimObjectiveUnits& units, std::int32_t s) {
  double costs = 0.0;
  // Starts at step 1, as step 0 has no step before it to compare with. Starting at 0 would read
  // the earlier output as 0 and charge a start to every unit already running.
  for (std::int32_t j = 1; j < state.output_count; ++j) {
    for (const SimObjectiveUnit& unit : units.generators) costs += switch_cost(state, unit, j, s);
    for (const SimObjectiveUnit& unit : units.pumps) costs += switch_cost(state, unit, j, s);
  }
  return costs;
}

// Sums surplus and deficit over all simulated reservoirs and output steps, then applies a single
// cost rate. The sum is not scaled by the step length.
double TARQ_sim_penalty_cost(const SimulatorState& state) {
  double volume = 0.0;
  for (const auto& reservoir : state.reservoirs) {
    for (std::int32_t j = 0; j < state.output_count; ++j) {
      volume += output_value(state, j, reservoir->surplus) + output_value(state, j, reservoir->deficit);
    }
  }
  return state.owner->settings->rsv_penalty_cost * volume;
}

// Builds the unit list anew on each call; a caller valuing many scenarios can build it once and
// use the other overload.
void TARQ_sim_objective_results(SimulatorState* state, std::int32_t s) {
  TARQ_sim_objective_results(state, TARQ_sim_objective_units(*state), s);
}

void TARQ_sim_objective_results(SimulatorState* state, const SimObjectiveUnits& units, std::int32_t s) {
  tarq_sys* system = state->owner;
  SimObjectiveRecord record;
  record.market_value = TARQ_sim_market_value(*state, units, s);
  record.end_value = TARQ_sim_end_value(*state, s);
  record.start_costs = TARQ_sim_startup_costs(*state, units, s);
  record.penalty_costs = TARQ_sim_penalty_cost(*state);
  record.total = record.market_value + record.end_value + record.start_costs + record.penalty_costs;

  // Has to come before the store, which indexes scenario_objectives by s without a range check.
  TARQ_create_scenario_objectives(system);
  store(*system->scenario_objectives[static_cast<std::size_t>(s)], record);
  add_to_average(*system->average_objective, record, scenario_weight(*system, s), s);

  const std::string title = system->scenarios.size() > 1
                                ? fmt::format("Objective results from simulation in scenario {:d}", s + 1)
                                : std::string("Objective restults from simulation");
  TARQ_print_sim_objective(system, record, title);
}

int TARQ_print_sim_objective(tarq_sys* system, const SimObjectiveRecord& record, const std::string& title) {
  TARQ_mess_print_mess(system, kMessageInformationText, title.c_str());
  TARQ_mess_print_mess(system, kMessageObjectiveWithPenalties, record.total);
  TARQ_mess_print_mess(system, kMessageSumBuySaleCost, record.market_value);
  TARQ_mess_print_mess(system, kMessageEndReservoirValue, record.end_value);
  TARQ_mess_print_mess(system, kMessageSumStartupCosts, record.start_costs);
  return TARQ_mess_print_mess(system, kMessageSumPenalties, record.penalty_costs);
}

void TARQ_print_sim_objective_summary(tarq_sys* system) {
  // Reads back what add_to_average left, so nothing is valued again here.
  TARQ_print_sim_objective(system, stored(*system->average_objective),
                           "Expected objective restults from simulation averaged over all scenarios");
}
