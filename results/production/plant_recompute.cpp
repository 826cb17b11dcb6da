#include "results/production/plant_recompute.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "lp/description_mode.h"
#include "lp/plant_periods.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "objects/head/plant_head.h"
#include "objects/head/unit_heads.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/plant/plant_state.h"
#include "objects/pump/pump_conversion.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "results/production/generator_running_unit.h"
#include "results/production/pq_upload_check.h"
#include "results/result_series.h"
#include "results/solution_reader.h"

namespace {

constexpr const char* kFaultDatePattern = "%Y %D/%M %2.2h:%2.2m";
constexpr double kFaultMark = 1.0;

// One unit at the step: the solution's discharge or upflow, which the
// written plan keeps, and the solver's and the recomputed production or
// consumption.
struct UnitFlows {
  double flow = 0.0;          // discharge or upflow (m3/s)
  double solver_power = 0.0;  // production or consumption (MW)
  double power = 0.0;
};

// What one recomputation works on.
struct PlantStep {
  tarq_sys* system;
  const ObjectRecord* record;
  tarq_plant& plant;
  const SolutionReader& read;
  int t;
  int s;
  bool full;         // the full description, with commitment
  bool unavailable;  // the plant cannot run at the step
  double gross_head;
};

void write(const PlantStep& at, std::unique_ptr<TimeSeries>& slot, double value) {
  set_result(*at.system, slot, at.t, at.s, value);
}

// The solver's discharge and production of generator g over its LP units,
// and the segment filling faults among them.
UnitFlows generator_solver_values(const PlantStep& at, const tarq_generator& generator, int g, int32_t* faults) {
  UnitFlows flows;
  if (at.unavailable) return flows;
  const int p = at.plant.plant_number;
  std::vector<int> units(static_cast<std::size_t>(std::max(generator.num_needle_comb, 0)) + 1);
  const int count = TARQ_generator_unit_indexes(at.system, p, generator, g, units.data());
  for (int i = 0; i < count; ++i) {
    const int u = units[static_cast<std::size_t>(i)];
    flows.flow += at.read.sum_values(lp_col::kGeneratorDischargeSegment, at.t, at.s, p, u, kLpAny);
    flows.solver_power += at.read.value(lp_col::kGeneratorProduction, at.t, at.s, p, u);
    const int found = TARQ_generator_segment_faults(at.read, p, u, at.t, at.s);
    if (found > 0) {
      *faults += found;
      set_result(*at.system, at.plant.incorrect_pq_uploading, at.t, at.s, kFaultMark);
    }
  }
  return flows;
}

// The pump's segment columns hold volume over the step; its upflow is the
// flow of that volume.
UnitFlows pump_solver_values(const PlantStep& at, int k) {
  UnitFlows flows;
  if (at.unavailable) return flows;
  const int p = at.plant.plant_number;
  const double volume = at.read.sum_values(lp_col::kPumpDischargeSegment, at.t, at.s, p, k, kLpAny);
  flows.flow = at.read.lp().volume_to_flow(at.t, volume);
  flows.solver_power = at.read.value(lp_col::kPumpProduction, at.t, at.s, p, k);
  return flows;
}

// The commitment column of an LP unit at the step (0 when missing).
double on_off_value(const PlantStep& at, int kind, int unit) {
  const int column = lp_index_find_plant_var(at.system, kind, &at.plant, unit, at.t, at.s);
  return at.read.at(column);
}

// The committed fraction of generator g: for a Pelton generator the sum over
// its needle combinations, each of which keeps its own.
double generator_committed_fraction(const PlantStep& at, tarq_generator& generator, int g) {
  if (generator.type != kPeltonGeneratorType) return on_off_value(at, lp_col::kGenOnOff.number, g);
  double sum = 0.0;
  const int needles = std::min(generator.num_needle_comb, static_cast<int>(generator.needle_combs.size()));
  for (int j = 0; j < needles; ++j) {
    const int unit = TARQ_needle_comb_unit_index(at.system, at.plant.plant_number, g, j);
    const double v = on_off_value(at, lp_col::kGenOnOff.number, unit);
    write(at, generator.needle_combs[static_cast<std::size_t>(j)]->solver_committed_fraction, v);
    sum += v;
  }
  return sum;
}

// A generator makes at most its production limit (its "p_max", lowered
// where "max_p_constr" is given). The plan builds each curve at a head
// estimated from the iteration before (the gross head from its levels, the
// losses from its flows), and the curve ends where the limit is reached at
// that head; where the solution's head is higher, the planned discharge
// would make more than the generator can. The written production stops at
// the limit; what the discharge would make beyond it shows in no
// unbalance.
double at_most_production_limit(const PlantStep& at, tarq_generator& generator, double h, double production) {
  const double limit = TARQ_generator_max_production_at_head(&generator, at.system, at.t, at.s, false, h);
  return limit > 0.0 ? std::min(production, limit) : production;
}

// In the full description the turn-off rules decide which unit of a
// generator runs. A generator the solution moves water through runs,
// whatever those rules say of so small a flow: the water stays its discharge
// (the reservoirs' storage is the solution's, so the written plan keeps
// their balances) and its production is the one of that flow at its head,
// so every written result is physical. What the recomputed production
// differs from the solver's shows as the plant's production unbalance.
void recompute_generator(const PlantStep& at, tarq_generator& generator, int g, UnitFlows& flows, double h) {
  int running = 0;
  if (at.full) {
    write(at, generator.solver_committed_fraction, generator_committed_fraction(at, generator, g));
    running = TARQ_generator_running_unit(at.system, at.record, generator, at.t, at.s, g, flows.flow, h,
                                          at.read.x());
    if (running == 0 && flows.flow > 0.0) {
      running = TARQ_generator_unit_moving_water(at.system, generator, at.t, at.s, flows.flow, h);
    }
  } else {
    running = static_cast<int>(result_value(generator.committed_out, at.t, at.s));
  }
  if (!at.full || running > 0) {
    LentNeedleCombs lent;
    const int needles = std::min(generator.num_needle_comb, static_cast<int>(generator.needle_combs.size()));
    if (generator.type == kPeltonGeneratorType && running > 0 && running <= needles) lent.lend(generator, running - 1);
    flows.power = at_most_production_limit(at, generator, h,
                                           TARQ_generator_production_from_discharge(&generator, at.system, h, flows.flow));
  }
  write(at, generator.eff_head, h);
  write(at, generator.head_loss, at.gross_head - h);
  write(at, generator.production, flows.power);
  write(at, generator.solver_production, flows.solver_power);
  write(at, generator.discharge, flows.flow);
  write(at, generator.solver_discharge, flows.flow);
  write(at, generator.committed_out, running);
}

// A pump runs wherever the solution lifts water with it, even below its
// turn-off limit: it consumes what that upflow takes at its head, as a
// generator's production follows its discharge.
void recompute_pump(const PlantStep& at, tarq_pump& pump, int k, UnitFlows& flows, double h) {
  if (at.full) write(at, pump.solver_committed_fraction, on_off_value(at, lp_col::kPumpOnOff.number, k));
  const bool running = flows.flow > 0.0;
  if (running) {
    double power = 0.0;
    double efficiency = 0.0;
    const int status = TARQ_pump_find_p_from_q_mess(at.system, pump, &power, &efficiency, h, flows.flow);
    if (status != 0) TARQ_mess_flush(at.system);
    flows.power = status > 3 ? 0.0 : power;
  }
  write(at, pump.eff_head, h);
  write(at, pump.head_loss, h - at.gross_head);
  write(at, pump.consumption, flows.power);
  write(at, pump.solver_consumption, flows.solver_power);
  write(at, pump.upflow, flows.flow);
  write(at, pump.solver_upflow, flows.flow);
  write(at, pump.committed_out, running ? 1.0 : 0.0);
}

double sum_of(const std::vector<UnitFlows>& units, double UnitFlows::*member) {
  return std::accumulate(units.begin(), units.end(), 0.0,
                         [member](double sum, const UnitFlows& unit) { return sum + unit.*member; });
}

// The plant's effective head: its generators' smallest head while they
// move more water than the pumps, else its pumps' largest.
double effective_head(const std::vector<double>& generator_heads, const std::vector<double>& pump_heads,
                      double discharge, double upflow, double gross_head) {
  const bool generators = !generator_heads.empty();
  const bool pumps = !pump_heads.empty();
  if (generators && (!pumps || discharge >= upflow)) {
    return *std::min_element(generator_heads.begin(), generator_heads.end());
  }
  if (pumps) return *std::max_element(pump_heads.begin(), pump_heads.end());
  return gross_head;
}

void write_plant_totals(const PlantStep& at, const std::vector<UnitFlows>& generators,
                        const std::vector<UnitFlows>& pumps) {
  tarq_plant& plant = at.plant;
  const double production = sum_of(generators, &UnitFlows::power);
  const double solver_production = sum_of(generators, &UnitFlows::solver_power);
  const double consumption = sum_of(pumps, &UnitFlows::power);
  const double solver_consumption = sum_of(pumps, &UnitFlows::solver_power);
  write(at, plant.production, production);
  write(at, plant.solver_production, solver_production);
  const double discharge = sum_of(generators, &UnitFlows::flow);
  write(at, plant.discharge, discharge);
  write(at, plant.solver_discharge, discharge);
  write(at, plant.consumption, consumption);
  write(at, plant.solver_consumption, solver_consumption);
  const double upflow = sum_of(pumps, &UnitFlows::flow);
  write(at, plant.upflow, upflow);
  write(at, plant.solver_upflow, upflow);
  write(at, plant.prod_unbalance, production - solver_production);
  write(at, plant.cons_unbalance, consumption - solver_consumption);
}

std::vector<double> flows_of(const std::vector<UnitFlows>& units) {
  std::vector<double> flows;
  for (const UnitFlows& unit : units) flows.push_back(unit.flow);
  return flows;
}

}  // namespace

void TARQ_plant_recompute(tarq_sys* system, ObjectRecord* plant_record, int t, int s, const double* x,
                          int32_t* faults) {
  auto& plant = *static_cast<tarq_plant*>(plant_record->object);
  const SolutionReader read(*system, x);
  const double H = TARQ_plant_gross_head(system, plant_record, t, s);
  const PlantStep at{system, plant_record, plant, read, t, s, TARQ_is_full_mode(system),
                     TARQ_plant_state(plant, t, s, true) == kPlantUnavailable, H};
  write(at, plant.gross_head, H);

  std::vector<UnitFlows> generators;
  for (int g = 0; g < static_cast<int>(plant.generators.size()); ++g) {
    generators.push_back(generator_solver_values(at, *plant.generators[static_cast<std::size_t>(g)], g, faults));
  }
  std::vector<UnitFlows> pumps;
  for (int k = 0; k < static_cast<int>(plant.pumps.size()); ++k) {
    pumps.push_back(pump_solver_values(at, k));
  }
  write(at, plant.discharge, sum_of(generators, &UnitFlows::flow));

  std::vector<double> generator_heads(generators.size());
  std::vector<double> pump_heads(pumps.size());
  const std::vector<double> discharges = flows_of(generators);
  const std::vector<double> upflows = flows_of(pumps);
  TARQ_plant_unit_heads(system, plant_record, t, s, discharges, upflows, H, generator_heads, pump_heads);

  for (std::size_t g = 0; g < generators.size(); ++g) {
    recompute_generator(at, *plant.generators[g], static_cast<int>(g), generators[g], generator_heads[g]);
  }
  for (std::size_t k = 0; k < pumps.size(); ++k) {
    recompute_pump(at, *plant.pumps[k], static_cast<int>(k), pumps[k], pump_heads[k]);
  }
  write_plant_totals(at, generators, pumps);
  const double E = effective_head(generator_heads, pump_heads, sum_of(generators, &UnitFlows::flow),
                                  sum_of(pumps, &UnitFlows::flow), H);
  write(at, plant.eff_head, E);
  write(at, plant.head_loss, H - E);
}

void TARQ_plant_recompute_steps(tarq_sys* system, ObjectRecord* plant_record, const double* x, int t, int s) {
  auto& plant = *static_cast<tarq_plant*>(plant_record->object);
  const int first = t < 0 ? 0 : t;
  const int last = t < 0 ? result_step_count(*system) - 1 : t;
  int faulty_steps = 0;
  std::string first_fault;
  for (int step = first; step <= last; ++step) {
    int32_t faults = 0;
    // A plant on a tunnel network sees the network's pressures of the step.
    TARQ_plant_tunnel_networks_set_time_step(*system, plant, step, s);
    TARQ_plant_recompute(system, plant_record, step, s, x, &faults);
    if (faults <= 0) continue;
    if (faulty_steps++ == 0) first_fault = format_date(step_time_string(system, step).c_str(), kFaultDatePattern);
  }
  plant.times_of_wrong_pq_uploading = faulty_steps;
  if (faulty_steps <= 0) return;
  TARQ_mess_print_mess(system, kMessageIncorrectPqCurveUpload, faulty_steps, plant_record->name, first_fault.c_str());
  TARQ_mess_flush(system);
  if (system->settings->simple_pq_recovery != 0) {
    TARQ_mess_print_mess(system, kMessageSimplifiedPqCurve, plant_record->name);
    TARQ_mess_flush(system);
  }
}

void TARQ_wrong_pq_uploading_total(const tarq_sys* system, int32_t* total) {
  *total = 0;
  for (const tarq_plant& plant : plants_of(system)) *total += plant.times_of_wrong_pq_uploading;
}
