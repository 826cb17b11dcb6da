// Valuing a simulated run: the market value of the simulated net
// production, the value of the water left at the end, the units' start and
// stop costs and the reservoir penalties. Each scenario's figures go onto
// its objective object and, weighted by its probability, onto the average
// objective; both are printed as numbered messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/simulator_state.h"

class TimeSeries;
class tarq_sys;

// A simulated unit as the objective values it: the quantity of its
// production (generator) or consumption (pump) and its start and stop costs.
struct SimObjectiveUnit {
  std::int32_t quantity = 0;
  const TimeSeries* startcost = nullptr;
  double startcost_const = 0.0;
  const TimeSeries* stopcost = nullptr;
  double stopcost_const = 0.0;
};
struct SimObjectiveUnits {
  std::vector<SimObjectiveUnit> generators;
  std::vector<SimObjectiveUnit> pumps;
};

// The simulated figures in the order of the objective's attributes.
struct SimObjectiveRecord {
  double total = 0.0;
  double end_value = 0.0;
  double market_value = 0.0;
  double start_costs = 0.0;
  double penalty_costs = 0.0;
};

// The units of the state's generator and pump records.
SimObjectiveUnits TARQ_sim_objective_units(const SimulatorState& state);

// The average of a series over output step j at scenario s, each horizon
// step weighted by the seconds it shares with the output step; 0 for a
// missing series. A series of other than horizon_steps + 1 points throws
// TarqCoreException.
double TARQ_sim_step_average(const SimulatorState& state, const TimeSeries* series, std::int32_t j, std::int32_t s);
// The simulated net production valued at the first energy market's prices,
// as a cost; its "sim_sale" and "sim_buy" receive the net per output step
// in scenario s's row, with the signs of "sale" (negative) and "buy"
// (positive). 0 without an energy market.
double TARQ_sim_market_value(SimulatorState& state, const SimObjectiveUnits& units, std::int32_t s);
// Minus the water left at the end valued as the plan's end valuation values
// it (TARQ_reservoir_end_volume_value), plus the cut groups' values of their
// binding cuts at the simulated end volumes.
double TARQ_sim_end_value(SimulatorState& state, std::int32_t s);
double TARQ_sim_startup_costs(const SimulatorState& state, const SimObjectiveUnits& units, std::int32_t s);
double TARQ_sim_penalty_cost(const SimulatorState& state);

// Values the run of scenario s, stores and prints its objective and adds it
// to the average (which scenario 0 starts afresh).
void TARQ_sim_objective_results(SimulatorState* state, std::int32_t s);
void TARQ_sim_objective_results(SimulatorState* state, const SimObjectiveUnits& units, std::int32_t s);

// Messages 1086 with the title, then 1034, 1035, 1037, 1036 and 1038 with
// the figures; returns the kind of the last.
int TARQ_print_sim_objective(tarq_sys* system, const SimObjectiveRecord& record, const std::string& title);
// The simulated figures averaged over all scenarios.
void TARQ_print_sim_objective_summary(tarq_sys* system);
