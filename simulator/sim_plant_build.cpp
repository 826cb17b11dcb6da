/*
 * Builds the simulator's plant, generator, pump and penstock records from the plant data, with the
 * units' efficiency curves sampled into lookup tables. TARQ_sim_build_plants leads: a plant's head
 * range comes first because the turbine and pump tables are laid out over it, then the plant
 * record, its units, its penstocks and its working arrays. Each unit also gets the series that
 * drives it, picked by simulation mode, or zeros and a message when there is none. A unit refused
 * for missing curves is never filed in the state, so the plant goes on without it. Tunnel network
 * records must already be in the state, since both the head range and the cut-off look them up.
 */
#include "simulator/sim_plant_build.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/size_index.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/generator/unit_production.h"
#include "objects/pump/pump_state.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel_network.h"
#include "simulator/sim_built_record.h"
#include "simulator/sim_delay.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_quantities.h"

namespace {

// The head axis of the efficiency tables steps by 1/25 of the plant's head range: heads from 96 to
// 110 m give 14 / 25 = 0.56 m.
constexpr double kHeadDivisions = 25.0;
// Head tables run 10 % past the highest head, so a plant with at most 110 m has them up to 121 m.
constexpr double kHeadReach = 1.1;
// With a last production of 80 MW the electric efficiency table reaches 100 MW.
constexpr double kProductionReach = 1.25;
// The flow axis steps by a tenth of the smallest gap between curve points, so a gap of 2 m3/s
// gives 0.2 m3/s.
constexpr double kFlowDivisions = 10.0;
constexpr double kSinglePointWidth = 0.01;
// The gap search starts here and only goes down, so points lying 150 m3/s apart still count as 100
// and give a flow step of 10.
constexpr double kStartGap = 100.0;
constexpr double kNoCurveFlowStep = 10.0;
constexpr double kPercent = 0.01;

// Which series drive a unit in a simulation mode: the first that exists,
// and the name message 1223 gives when none does.
template <typename Unit, typename Record>
struct DriveSource {
  // A pointer to member, so one table row serves every unit; null marks a row without a source.
  std::unique_ptr<TimeSeries> Unit::*series;
  // The record's vector that receives the values, one for each sub-step; it also tells whether the
  // unit is driven by power or by flow.
  std::vector<double> Record::*target;
  bool single_point_only;  // only for a unit whose first curve has one point
};

using GeneratorSource = DriveSource<tarq_generator, SimGenerator>;
using PumpSource = DriveSource<tarq_pump, SimPump>;

// The row number is the simulation mode, so the order of the rows must not change.
struct GeneratorDrive {
  const char* missing;
  GeneratorSource source;
};

// clang-format off
const GeneratorDrive kGeneratorDrives[] = {
    {"production_schedule", {&tarq_generator::production_schedule, &SimGenerator::scheduled_production, false}},
    {"discharge_schedule",  {&tarq_generator::discharge_schedule,  &SimGenerator::scheduled_discharge,  false}},
    {"production",          {&tarq_generator::production,          &SimGenerator::scheduled_production, false}},
    {"discharge",           {&tarq_generator::discharge,           &SimGenerator::scheduled_discharge,  false}},
};

// The row number is the simulation mode. The second source is tried when the first gives nothing;
// an empty pair of braces leaves its series null, which take_source turns down.
struct PumpDrive {
  const char* missing;
  PumpSource first;
  PumpSource second;
};

// In mode 0 the consumption schedule goes before the commitment, so a pump with a one-point curve
// uses its commitment only when it has no schedule. In mode 2 the commitment goes first, and a
// pump with more points passes on to its consumption.
const PumpDrive kPumpDrives[] = {
    {"consumption_schedule", {&tarq_pump::consumption_schedule, &SimPump::scheduled_consumption, false},
                             {&tarq_pump::committed_in,         &SimPump::committed,             true}},
    {"upflow_schedule",      {&tarq_pump::upflow_schedule,      &SimPump::scheduled_upflow,      false}, {}},
    {"consumption",          {&tarq_pump::committed_out,        &SimPump::committed,             true},
                             {&tarq_pump::consumption,          &SimPump::scheduled_consumption, false}},
    {"upflow",               {&tarq_pump::upflow,               &SimPump::scheduled_upflow,      false}, {}},
};
// clang-format on

std::size_t mode_index(const SimulatorState& state) {
  // Clamping keeps the index within the four rows of both drive tables: a mode of 7 reads row 3
  // and a mode of -1 reads row 0.
  return static_cast<std::size_t>(std::clamp(state.simulation_mode, 0, 3));
}

// Modes 2 and 3 replay an optimisation's results: without one there are
// none to replay.
bool replays_missing_results(const SimulatorState& state) {
  return state.simulation_mode >= 2 && !TARQ_sim_results_exist(state);
}

// Tries one source and fills the record's target from it. On false the record is left as it was,
// so the caller can go on to the next source or to zeros.
template <typename Unit, typename Record>
bool take_source(const SimulatorState& state, const DriveSource<Unit, Record>& source, const Unit& unit,
                 Record& record, bool single_point, std::int32_t s) {
  // The null test must come first, because the member pointer is applied to the unit further down.
  if (source.series == nullptr || (source.single_point_only && !single_point)) return false;
  if (replays_missing_results(state)) return false;
  const TimeSeries* series = (unit.*source.series).get();
  if (series == nullptr) return false;
  record.*source.target = TARQ_sim_series_per_substep(&state, series, s);
  return true;
}

// Reports the missing series and gives the target a zero for each sub-step, so that it has the
// length the sub-step index needs instead of staying empty.
void set_to_zero(SimulatorState* state, const char* missing, const char* kind, const std::string& name,
                 std::vector<double>& target) {
  TARQ_mess_print_mess(state->owner, kMessageSetToZeroInSimulation, missing, kind, name.c_str());
  target.assign(at(state->substep_count), 0.0);
}

// No generator row is limited to one-point curves, so the flag is passed as false without looking
// at the curves.
void drive_generator(SimulatorState* state, const tarq_generator& generator, SimGenerator& record, std::int32_t s) {
  const GeneratorDrive& drive = kGeneratorDrives[mode_index(*state)];
  if (!take_source(*state, drive.source, generator, record, false, s)) {
    set_to_zero(state, drive.missing, "generator", generator.name, record.*drive.source.target);
  }
}

// The zeros must land on the schedule and not on the commitment. In mode 2 the first source is the
// commitment, so the second one's target is zeroed; in the other modes the first one's target is.
void drive_pump(SimulatorState* state, const tarq_pump& pump, SimPump& record, std::int32_t s) {
  const PumpDrive& drive = kPumpDrives[mode_index(*state)];
  const bool single = TARQ_pump_has_single_point_curve(pump);
  if (take_source(*state, drive.first, pump, record, single, s)) return;
  if (take_source(*state, drive.second, pump, record, single, s)) return;
  // The unit runs at zero on the schedule series of its mode.
  set_to_zero(state, drive.missing, "pump", pump.name,
              drive.first.single_point_only ? record.*drive.second.target : record.*drive.first.target);
}

// The turbine curves of a unit as sampled: a one-point curve becomes a
// 0.01 m3/s wide flat piece; the largest last discharge and the smallest
// gap between neighbouring discharges come with them.
struct SampledCurves {
  // Holds copies, so widening a point here and scaling to fractions later leave the unit's own
  // curves unchanged.
  XYN family;
  double largest = 0.0;
  // Turned into the table's flow step by the callers, so one close pair of points makes the whole
  // table finer.
  double gap = kStartGap;

  // Empty curves are dropped here, which lets later code take the first and last point of any
  // curve in the family without a test.
  void add(const XY& curve) {
    if (curve.empty()) return;
    auto copy = std::make_unique<XY>(curve);
    if (curve.point_count() == 1) {
      // A single point at 10 m3/s becomes a flat piece from 10 to 10.01. Its width then counts as
      // a gap, so the flow step falls to about 0.001 m3/s.
      copy->add_point(curve.x()[0] + kSinglePointWidth, curve.y()[0]);
    }
    const std::vector<double>& x = copy->x();
    // Takes the discharges as ascending: 10, 14 and 16 give gaps of 4 and 2, and 2 is kept.
    // Unsorted points would give a negative gap.
    for (std::size_t i = 1; i < x.size(); ++i) gap = std::min(gap, x[i] - x[i - 1]);
    largest = std::max(largest, x.back());
    family.add(std::move(copy));
  }
};

// Looks at the first needle combination alone; the build loop tests the later ones one by one and
// skips those without curves.
bool pelton_has_curves(const tarq_generator& generator) {
  return !generator.needle_combs.empty() && generator.needle_combs.front()->turb_eff_curves &&
         !generator.needle_combs.front()->turb_eff_curves->empty();
}

// The first or the last discharge of each curve of a family over the curves'
// heads, sampled over the plant's heads.
SimTable1D discharge_end_table(const SimulatorState& state, const XYN& family, bool last, double lowest,
                               double highest) {
  // Pairs each curve's head, its reference value, with one end of its discharges: curves at 90 and
  // 110 m ending at 40 and 50 m3/s give the points (90, 40) and (110, 50).
  std::vector<double> heads;
  std::vector<double> flows;
  for (std::int32_t i = 0; i < family.size(); ++i) {
    const XY& curve = family.curve(i);
    if (curve.empty()) continue;
    heads.push_back(curve.reference_value());
    flows.push_back(last ? curve.x().back() : curve.x().front());
  }
  const XY ends(heads, flows, 0, unit::M3S);
  // The lowest head can be negative when the level below may rise above the one upstream, so the
  // axis starts at 0 at the least.
  return SimTable1D::from_curve_over(ends, state.table_points, std::max(0.0, lowest), kHeadReach * highest);
}

double production_limit(const tarq_generator& generator) {
  // A needle combination can raise the unit's limit but not lower it: 50 MW on the unit with
  // combinations of 30 and 60 MW gives 60.
  double limit = generator.p_max;
  if (generator.type == kPeltonGeneratorType) {
    for (const tarq_needle_comb* comb : generator.needle_combs) limit = std::max(limit, comb->p_max);
  }
  return limit;
}

// The electric efficiency curve of a unit, a flat 100 % up to "p_max" made
// and kept on the unit when it has none; sampled as fractions up to 1.25
// times its last production.
SimTable1D electric_efficiency_table(const SimulatorState& state, std::unique_ptr<XY>& curve, double p_max) {
  if (!curve || curve->empty()) {
    // The curve comes in by reference to the unit's own pointer, so the flat one stays on the unit
    // after the build.
    curve = std::make_unique<XY>(std::vector<double>{0.0, p_max}, std::vector<double>{100.0, 100.0}, unit::MW,
                                 unit::PERCENT);
  }
  // Scaled on a copy: the unit's curve stays in percent, and a second build does not divide it by
  // 100 again.
  XY fractions = *curve;
  for (double& y : fractions.y_values()) y *= kPercent;
  return SimTable1D::from_curve_over(fractions, state.table_points, 0.0, kProductionReach * fractions.xmax());
}

SimTable2D efficiency_table(XYN& family, double lowest, double highest, double head_step, double largest,
                            double flow_step) {
  // Scales the family in place, so it must be a copy and be passed only once; a second pass would
  // turn 0.9 into 0.009.
  for (std::int32_t i = 0; i < family.size(); ++i) {
    for (double& y : family.curve(i).y_values()) y *= kPercent;
  }
  return SimTable2D::from_curves(family, std::max(0.0, lowest), kHeadReach * highest, 0.0, largest, head_step,
                                 flow_step);
}

// A turbine's efficiency table: the curves' percents as fractions over the
// plant's heads and from no discharge to the last, none below 0.
SimTable2D turbine_table(SampledCurves& curves, double lowest, double highest, double head_step) {
  SimTable2D table =
      efficiency_table(curves.family, lowest, highest, head_step, curves.largest, curves.gap / kFlowDivisions);
  // Cut here and not in efficiency_table, because pumps share that function and keep their
  // negative values.
  for (auto& row : table.values) {
    for (double& value : row) value = std::max(value, 0.0);
  }
  return table;
}

// A limit that is not given (1e40) or no number counts as 0.
double given_or_zero(double value) { return value > 0.0 && value < 1e39 ? value : 0.0; }

// Gives the lowest and highest pressure of the network node the plant is linked to. An unknown
// network, a negative node or one past the stored pressures gives 0 to 0, which the head range
// check may then turn down.
std::pair<double, double> node_pressure_range(const SimulatorState& state, const PlantTunnelLink& link) {
  const SimTunnelNetwork* network = state.tunnel_network_records.find(link.network);
  if (network == nullptr || link.node < 0) return {0.0, 0.0};
  const SimTunnelNetwork& record = *network;
  if (at(link.node) >= record.min_node_pressure.size()) return {0.0, 0.0};
  return {record.min_node_pressure[at(link.node)], record.max_node_pressure[at(link.node)]};
}

// Null for anything but a reservoir. The callers test the kind first and then use the result
// without a check.
const tarq_reservoir* reservoir_at(const ObjectRecord* record) {
  return record != nullptr && record->kind == HKW_RESERVOIR ? static_cast<const tarq_reservoir*>(record->object)
                                                            : nullptr;
}

// The range of the level above the plant, by the kind of object there. Nothing above, or a kind
// not handled, gives 0 to 0.
std::pair<double, double> upstream_range(SimulatorState* state, const ObjectRecord* record, std::int32_t s) {
  const ObjectRecord* above = record->inputs[0];
  const auto& plant = *static_cast<const tarq_plant*>(record->object);
  if (above == nullptr) return {0.0, 0.0};
  switch (above->kind) {
    case HKW_JUNCTION:
    case HKW_JUNCTION_GATE: {
      // The tree has to be built before the lookup below, as the pressures are read from the
      // junction's record in the state. Asking for the head range therefore also changes the
      // state.
      TARQ_sim_build_junction_tree(state, record, s);
      const SimJunction* junction = TARQ_sim_junction_of(*state, above);
      return junction != nullptr ? std::pair{junction->min_pressure, junction->max_pressure} : std::pair{0.0, 0.0};
    }
    case HKW_RESERVOIR: return {reservoir_lrl(*reservoir_at(above)), reservoir_hrl(*reservoir_at(above))};
    case HKW_TUNNEL: return node_pressure_range(*state, plant.inlet_network);
    default: return {0.0, 0.0};
  }
}

// The outlet line is the floor of the level below. With an outlet line of 100 m, a reservoir whose
// highest level is 104 gives 100 to 104, and one of 95 gives 100 to 100.
std::pair<double, double> downstream_range(const SimulatorState& state, const tarq_plant& plant) {
  const double o = plant.outlet_line;
  const auto [found, kind] = TARQ_plant_outlet_kind(plant);
  if (!found) return {o, o};
  if (kind == HKW_RESERVOIR) return {o, std::max(reservoir_hrl(*reservoir_at(plant.record->outputs[0])), o)};
  if (kind == HKW_TUNNEL) {
    const auto [low, high] = node_pressure_range(state, plant.outlet_network);
    // Node pressures of 90 to 110 m with an outlet line at 100 give 100 to 110; with 90 to 95 the
    // outlet line stands for both ends.
    const double lo = std::max(low, o);
    return {lo, lo < high ? high : o};
  }
  return {o, o};
}

// Gives each array one zeroed entry per unit or penstock. It must run after the units are attached
// and the penstock loss factors set, because the sizes are read from them.
void size_working_arrays(SimPlant& plant) {
  const std::size_t g = plant.generators.size();
  const std::size_t p = plant.pumps.size();
  for (auto* v : {&plant.generator_loss, &plant.generator_head, &plant.turbine_power, &plant.generator_flow,
                  &plant.best_generator_flow}) {
    v->assign(g, 0.0);
  }
  for (auto* v : {&plant.pump_loss, &plant.pump_head, &plant.hydraulic_power, &plant.pump_flow, &plant.best_pump_flow}) {
    v->assign(p, 0.0);
  }
  plant.penstock_flow.assign(plant.penstock_loss_factors.size(), 0.0);
  plant.generator_short.assign(g, 0);
}

}  // namespace

// The flag is false when the plant has no record or nothing below it; the kind is then only a
// filler.
std::pair<bool, HKW_HYDCO> TARQ_plant_outlet_kind(const tarq_plant& plant) {
  const ObjectRecord* below = plant.record != nullptr ? plant.record->outputs[0] : nullptr;
  if (below == nullptr) return {false, HKW_NONE};
  return {true, below->kind};
}

const char* TARQ_sim_generator_drive_name(const SimulatorState& state) {
  return kGeneratorDrives[mode_index(state)].missing;
}

// Names the mode's main series, even for a one-point pump that in fact runs on its commitment.
const char* TARQ_sim_pump_drive_name(const SimulatorState& state) { return kPumpDrives[mode_index(state)].missing; }

// Pairs opposite extremes: 200 to 210 m above and 100 to 104 m below give 200 - 104 = 96 as the
// lowest head and 210 - 100 = 110 as the highest.
std::pair<double, double> TARQ_sim_plant_head_range(SimulatorState* state, const ObjectRecord* record,
                                                    std::int32_t s) {
  const auto& plant = *static_cast<const tarq_plant*>(record->object);
  const auto [up_lo, up_hi] = upstream_range(state, record, s);
  const auto [dn_lo, dn_hi] = downstream_range(*state, plant);
  const double lowest = up_lo - dn_hi;
  const double highest = up_hi - dn_lo;
  // Equal ends are refused too, which keeps the head step of the tables above 0. A negative lowest
  // head passes as long as the highest is positive.
  if (lowest >= highest || highest <= 0.0) {
    throw TarqCoreException(
        "Inconsistent maximum and minimum head calculated for plant {:s} before simulation. Max: {:f} m, min: {:f} "
        "m. Check upstream and downstream objects",
        ISO8859_1toUTF8(plant.name), highest, lowest);
  }
  return {lowest, highest};
}

SimPlant& TARQ_sim_build_plant(SimulatorState* state, const ObjectRecord* record, double lowest, double highest) {
  auto& p = *static_cast<tarq_plant*>(record->object);
  SimBuiltRecord<SimPlant> built;
  built->plant = &p;
  built->down_head_link = state->ocean_height_index;
  built->min_head = lowest;
  built->max_head = highest;
  // Main losses are optional; a plant without them gets a factor of 0.
  built->main_loss_factor = p.main_loss.empty() ? 0.0 : p.main_loss.front();
  built->penstock_loss_factors = p.penstock_loss;
  built->outlet_line = p.outlet_line;
  const auto [found, kind] = TARQ_plant_outlet_kind(p);
  built->outlet_is_tunnel = found && kind == HKW_TUNNEL;
  // The record moves into the state here, so the quantity below is set on the filed one through
  // the returned reference.
  SimPlant& plant = built.file(state->plants, state->plant_records, p);
  plant.junction_loss = TARQ_sim_add_quantity(state, p.name + " juncloss");
  return plant;
}

// Returns 0 once the unit is filed, otherwise the result for missing curves. The record is filed
// only after the checks, so a refused unit leaves neither a record nor quantities, though a
// message about its missing drive series may already be out.
int TARQ_sim_build_generator(SimulatorState* state, tarq_generator& generator, std::int32_t s, double lowest,
                             double highest, double head_step) {
  SimBuiltRecord<SimGenerator> built;
  built->generator = &generator;
  const tarq_plant* plant = generator.plant;
  built->outlet_line = plant != nullptr ? plant->outlet_line : 0.0;
  built->penstock = generator.penstock;
  built->production_limit = production_limit(generator);
  drive_generator(state, generator, *built, s);
  if (generator.type == kPeltonGeneratorType) {
    if (!pelton_has_curves(generator)) {
      return TARQ_mess_print_mess(state->owner, kMessageRequiredForSimulation, "pelton turbine efficiency curves",
                                  "generator", generator.name.c_str());
    }
    // Each needle combination keeps its own curves: at a discharge the one
    // that gives the most power runs, whichever comes first in the list.
    for (const tarq_needle_comb* comb : generator.needle_combs) {
      // A combination without curves is skipped and gets no entry, so positions in the needles
      // need not match those in the generator's own list.
      if (!comb->turb_eff_curves || comb->turb_eff_curves->empty()) continue;
      SampledCurves curves;
      for (std::int32_t i = 0; i < comb->turb_eff_curves->size(); ++i) curves.add(comb->turb_eff_curves->curve(i));
      if (curves.family.empty()) continue;
      SimNeedle& needle = built->needles.emplace_back();
      needle.lowest_discharge_table = discharge_end_table(*state, curves.family, false, lowest, highest);
      needle.largest_discharge_table = discharge_end_table(*state, curves.family, true, lowest, highest);
      needle.efficiency_table = turbine_table(curves, lowest, highest, head_step);
      // Each combination has its own least production; the unit's own is used only when it is not
      // a Pelton.
      needle.least_production = given_or_zero(comb->p_min);
    }
  } else if (generator.turb_eff_curves) {
    SampledCurves curves;
    for (std::int32_t i = 0; i < generator.turb_eff_curves->size(); ++i) curves.add(generator.turb_eff_curves->curve(i));
    if (!curves.family.empty()) {
      built->lowest_discharge_table = discharge_end_table(*state, curves.family, false, lowest, highest);
      built->efficiency_table = turbine_table(curves, lowest, highest, head_step);
      built->least_production = given_or_zero(generator.p_min);
    }
  }
  // A Pelton fills the needles and other turbines the unit's own table, so either one is enough.
  // Curve families holding nothing but empty curves end up here.
  if (built->needles.empty() && built->efficiency_table.values.empty()) {
    TARQ_mess_print_mess(state->owner, kMessageRequiredForSimulation, "turbine efficiency curves", "generator",
                         generator.name.c_str());
    return kMessageKindDiagnosisError;
  }
  built->production_efficiency_table = electric_efficiency_table(*state, generator.gen_eff_curve, generator.p_max);
  SimGenerator& unit = built.file(state->generators, state->generator_records, generator);
  unit.discharge = TARQ_sim_add_quantity(state, generator.name + " discharge");
  unit.production = TARQ_sim_add_quantity(state, generator.name + " production");
  unit.turbine_efficiency = TARQ_sim_add_quantity(state, generator.name + " turb eff");
  unit.eff_head = TARQ_sim_add_quantity(state, generator.name + " eff_head");
  unit.head_loss = TARQ_sim_add_quantity(state, generator.name + " head_loss");
  return 0;
}

// Same path as for a generator, but a pump has one set of curves and also a table of its largest
// upflow by head. Only a missing or empty set of curves refuses it.
int TARQ_sim_build_pump(SimulatorState* state, tarq_pump& pump, std::int32_t s, double lowest, double highest,
                        double head_step) {
  SimBuiltRecord<SimPump> built;
  built->pump = &pump;
  built->penstock = pump.penstock;
  built->consumption_limit = pump.p_max;
  drive_pump(state, pump, *built, s);
  if (!pump.turb_eff_curves || pump.turb_eff_curves->empty()) {
    return TARQ_mess_print_mess(state->owner, kMessageRequiredForSimulation, "turbine efficiency curves", "pump",
                                pump.name.c_str());
  }
  SampledCurves curves;
  for (std::int32_t i = 0; i < pump.turb_eff_curves->size(); ++i) curves.add(pump.turb_eff_curves->curve(i));
  // When all curves were empty there is no gap to go by, so a fixed step of 10 m3/s is used.
  const double flow_step = curves.family.empty() ? kNoCurveFlowStep : curves.gap / kFlowDivisions;
  // Pump efficiencies below 0 are kept: the upflow solver divides by them.
  built->efficiency_table = efficiency_table(curves.family, lowest, highest, head_step, curves.largest, flow_step);
  built->motor_efficiency_table = electric_efficiency_table(*state, pump.gen_eff_curve, pump.p_max);
  std::vector<double> heads;
  std::vector<double> upflows;
  // Reads the sampled copies, so a pump with a single point at 10 m3/s gets a largest upflow of
  // 10.01.
  for (std::int32_t i = 0; i < curves.family.size(); ++i) {
    heads.push_back(curves.family.curve(i).reference_value());
    upflows.push_back(curves.family.curve(i).x().back());
  }
  const XY max_upflow(heads, upflows, 0, unit::M3S);
  built->max_upflow_table =
      SimTable1D::from_curve_over(max_upflow, state->table_points, std::max(0.0, lowest), kHeadReach * highest);
  // Without any curve there is no first upflow to tabulate, and the table stays as the record was
  // created.
  if (!curves.family.empty()) {
    built->lowest_upflow_table = discharge_end_table(*state, curves.family, false, lowest, highest);
  }
  built->least_consumption = given_or_zero(pump.p_min);
  SimPump& unit = built.file(state->pumps, state->pump_records, pump);
  unit.upflow = TARQ_sim_add_quantity(state, pump.name + " upflow");
  unit.consumption = TARQ_sim_add_quantity(state, pump.name + " consumption");
  unit.eff_head = TARQ_sim_add_quantity(state, pump.name + " eff head");
  unit.head_loss = TARQ_sim_add_quantity(state, pump.name + " head loss");
  unit.pump_efficiency = TARQ_sim_add_quantity(state, pump.name + " turb eff");
  return 0;
}

// Index -1 stands for the main tunnel and 0 upwards for the penstocks; anything else returns an
// error before the state is touched.
int TARQ_sim_build_penstock(SimulatorState* state, const ObjectRecord* record, std::int32_t index) {
  const auto& plant = *static_cast<const tarq_plant*>(record->object);
  if (index < -1 || index >= static_cast<std::int32_t>(plant.penstock_loss.size())) return kMessageKindError;
  auto built = std::make_unique<SimPenstock>();
  built->plant = record;
  built->number = index;
  if (index == -1) {
    // The main tunnel counts as one penstock whose factor is the sum of its parts: 0.0002 and
    // 0.0001 give 0.0003.
    for (double loss : plant.main_loss) built->loss_factor += loss;
  } else {
    built->loss_factor = plant.penstock_loss[at(index)];
  }
  // Taken before the pointer is moved into the list. The move hands over ownership but leaves the
  // object where it is, so the reference stays valid.
  SimPenstock& penstock = *built;
  state->penstocks.push_back(std::move(built));
  // Names count penstocks from 1, so index 0 becomes "penstock 1".
  const std::string what = index == -1 ? plant.name + " main tunnel" : fmt::format("{:s} penstock {:d}", plant.name, index + 1);
  penstock.flow_out = TARQ_sim_add_quantity(state, what + " flow out");
  penstock.pressure_at_end = TARQ_sim_add_quantity(state, what + " pressure at end");
  return 0;
}

// The largest last discharge over all the unit's curves, or 0 without any. It reads the original
// curves, so a single point at 10 m3/s gives 10 and not the widened 10.01 of the tables.
double TARQ_sim_generator_max_discharge(const tarq_generator& generator) {
  double largest = 0.0;
  const auto scan = [&](const XYN* curves) {
    if (curves == nullptr) return;
    for (std::int32_t i = 0; i < curves->size(); ++i) {
      if (!curves->curve(i).empty()) largest = std::max(largest, curves->curve(i).x().back());
    }
  };
  if (generator.type == kPeltonGeneratorType) {
    for (const tarq_needle_comb* comb : generator.needle_combs) scan(comb->turb_eff_curves.get());
  } else {
    scan(generator.turb_eff_curves.get());
  }
  return largest;
}

// The pump's counterpart, also read from the original curves and 0 when there are none.
double TARQ_sim_pump_max_upflow(const tarq_pump& pump) {
  double largest = 0.0;
  if (!pump.turb_eff_curves) return largest;
  for (std::int32_t i = 0; i < pump.turb_eff_curves->size(); ++i) {
    if (!pump.turb_eff_curves->curve(i).empty()) largest = std::max(largest, pump.turb_eff_curves->curve(i).x().back());
  }
  return largest;
}

void TARQ_sim_build_plants(SimulatorState* state, std::int32_t s) {
  for (const auto& [slot, record, p] : entries_of<tarq_plant>(state->owner->object_tables.plants)) {
    // Comes before anything is filed for the plant, since it throws when the heads make no sense.
    const auto [lowest, highest] = TARQ_sim_plant_head_range(state, record, s);
    SimPlant& plant = TARQ_sim_build_plant(state, record, lowest, highest);
    const double head_step = (highest - lowest) / kHeadDivisions;
    for (tarq_generator* generator : p.generators) {
      TARQ_sim_build_generator(state, *generator, s, lowest, highest, head_step);
      // The return value of the build is not used; the lookup tells whether the unit was filed.
      // After a refused unit, positions in the plant's list no longer match those in the plant
      // data.
      if (SimGenerator* unit = state->generator_records.find(generator)) plant.generators.push_back(unit);
    }
    for (tarq_pump* pump : p.pumps) {
      TARQ_sim_build_pump(state, *pump, s, lowest, highest, head_step);
      if (SimPump* unit = state->pump_records.find(pump)) plant.pumps.push_back(unit);
    }
    // The main tunnel is filed ahead of the numbered penstocks, and also for a plant that has no
    // main loss.
    TARQ_sim_build_penstock(state, record, -1);
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(p.penstock_loss.size()); ++k) {
      TARQ_sim_build_penstock(state, record, k);
    }
    // Either a discharge shape with points or a positive time delay calls for a delay record;
    // otherwise the plant's delay is left unset.
    if ((p.shape_discharge && !p.shape_discharge->empty()) || p.time_delay > 0) {
      plant.delay = &TARQ_sim_build_plant_delay(state, p);
    }
    // Must stay below the two unit loops; run earlier, the arrays would have no entries for the
    // units.
    size_working_arrays(plant);
    // The inlet network takes precedence; the outlet network is used only when the plant has none
    // at its inlet.
    const TunnelNetwork* network = p.inlet_network.network != nullptr ? p.inlet_network.network : p.outlet_network.network;
    if (const SimTunnelNetwork* record = state->tunnel_network_records.find(network)) {
      plant.cut_off = TARQ_sim_plant_cut_off(*record, p);
    }
  }
}
