// A unit's most efficient operating point with every head loss counted.
#include "objects/head/best_point_with_losses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/tarq_core_exception.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "objects/head/unit_heads.h"
#include "objects/junction/junction_head_loss.h"
#include "objects/pump/pump_conversion.h"
#include "objects/pump/pump_limits.h"
#include "objects/pump/pump_state.h"
#include "objects/tunnel/tunnel_losses.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// Both ends of the range are candidates, so 100 points make 99 intervals.
constexpr int kCandidates = 100;

// The flow of the unit's companions: all of them, and those on its penstock.
struct OtherFlows {
  // The plant sum drives the common, junction and tunnel losses; the penstock sum drives only the
  // loss of the unit's own penstock.
  double plant = 0.0;
  double penstock = 0.0;
};

// Flows belong to units by position, and the unit itself is recognised by address. With penstocks
// 1, 1, 2 and flows 40, 30, 20, the first unit gets 50 for the plant and 30 for its penstock.
template <typename Unit>
OtherFlows other_flows(const std::vector<Unit*>& units, const Unit& unit, std::span<const double> flows,
                       const tarq_plant& plant) {
  // A longer span passes, and its surplus entries are never read.
  if (flows.size() < units.size()) {
    throw TarqCoreException("Best point of {:s} in plant {:s}: {:d} units and {:d} flows", unit.name, plant.name,
                            units.size(), flows.size());
  }
  OtherFlows others;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i] == &unit) continue;
    others.plant += flows[i];
    if (units[i]->penstock == unit.penstock) others.penstock += flows[i];
  }
  return others;
}

template <typename Unit>
tarq_plant& plant_of(const Unit& unit) {
  // The callers use the plant's unit list and loss factors at once, so a missing plant has to stop
  // here.
  if (unit.plant == nullptr) throw TarqCoreException("Best point of {:s}: the unit belongs to no plant", unit.name);
  return *unit.plant;
}

// The factor of the unit's penstock; 0 for a penstock number without one.
double penstock_factor(const tarq_plant& plant, int penstock) {
  // Penstock numbers start at 1 while the vector starts at 0: penstock 1 reads entry 0. A factor
  // of 0 makes the penstock term vanish.
  if (penstock < 1 || penstock > static_cast<int>(plant.penstock_loss.size())) return 0.0;
  return plant.penstock_loss[static_cast<std::size_t>(penstock - 1)];
}

// Every loss but the penstock's at plant flow q: the common losses and the
// junction loss.
double waterway_loss(tarq_sys& system, const tarq_plant& plant, int t, int s, double q) {
  return TARQ_plant_common_loss(system, plant, t, s, q) + junction_head_loss(system, plant.record, q, t, s);
}

}  // namespace

double TARQ_generator_best_point_with_losses(tarq_sys* system, tarq_generator& generator, int t, int s,
                                             double* discharge, double* production, double gross_head,
                                             std::span<const double> discharges) {
  tarq_plant& plant = plant_of(generator);
  const OtherFlows others = other_flows(plant.generators, generator, discharges, plant);
  // The discharge range is taken once at the gross head, so it does not shift with the losses of
  // the single candidates.
  const double q_min = TARQ_generator_min_discharge_at_head(&generator, system, t, s, true, gross_head);
  const double q_max = TARQ_generator_max_discharge_at_head(&generator, system, t, s, true, gross_head);
  const double step = (q_max - q_min) / (kCandidates - 1);
  // The loop reads the inlet and outlet factors from the plant, so this call has to come first. It
  // is made once, at the largest plant flow of the search, and not per candidate.
  TARQ_plant_tunnel_loss_factors(*system, plant, t, s, q_max + others.plant);
  const double k = penstock_factor(plant, generator.penstock);
  // Starting at 0 with a strict comparison means a candidate without positive production is not
  // taken, and among equal ratios the first one tried stays.
  double best = 0.0;
  *discharge = 0.0;
  *production = 0.0;
  GeneratorProduction conversion(generator, *system);
  for (int i = 0; i < kCandidates; ++i) {
    const double c = q_min + i * step;
    const double q = others.plant + c;
    const double in_penstock = others.penstock + c;
    // Losses grow with the square of the flow that causes them: a penstock factor of 0.001 at 50
    // m3/s takes 2.5 off the head. The penstock term uses the penstock's flow, the tunnel terms
    // the whole plant's.
    const double head = gross_head - waterway_loss(*system, plant, t, s, q) - k * in_penstock * in_penstock -
                        plant.inlet_tunnel_loss_factor * q * q - plant.outlet_tunnel_loss_factor * q * q;
    const double p = conversion.at(head, c);
    // A candidate of zero discharge would divide by zero; its ratio of 0 keeps it from being
    // chosen.
    const double ratio = c > 0.0 ? p / c : 0.0;
    if (ratio > best) {
      best = ratio;
      *discharge = c;
      *production = p;
    }
  }
  return best;
}

double TARQ_pump_best_point_with_losses(tarq_sys* system, tarq_pump& pump, int t, int s, double* upflow,
                                        double* power, double head, std::span<const double> upflows) {
  tarq_plant& plant = plant_of(pump);
  // The companions are the plant's pumps alone; its generators do not enter the flow.
  const OtherFlows others = other_flows(plant.pumps, pump, upflows, plant);
  PumpLimitMode combined;
  combined.combined = true;
  double u_min = 0.0;
  double u_max = 0.0;
  pump_limits_at_head(system, pump, t, s, nullptr, nullptr, head, &u_min, &u_max, combined);
  const double step = (u_max - u_min) / (kCandidates - 1);
  // The flow is negated here, unlike in the generator search. The loop takes the factors' absolute
  // values, so the tunnel losses add to the lift whatever their sign.
  TARQ_plant_tunnel_loss_factors(*system, plant, t, s, -(u_max + others.plant));
  const double k = penstock_factor(plant, pump.penstock);
  // With one candidate only i = 0 is tried, which is u_min.
  const int candidates = TARQ_pump_has_single_point_curve(pump) ? 1 : kCandidates;
  double best = 1e20;
  double ratio = 0.0;
  *upflow = 0.0;
  *power = 0.0;
  for (int i = 0; i < candidates; ++i) {
    const double u = u_min + i * step;
    const double q = others.plant + u;
    const double in_penstock = others.penstock + u;
    // Losses are added where the generator search subtracts them: a pump has to overcome the head
    // and the friction together.
    const double lift = head + waterway_loss(*system, plant, t, s, q) + k * in_penstock * in_penstock +
                        std::fabs(plant.inlet_tunnel_loss_factor) * q * q +
                        std::fabs(plant.outlet_tunnel_loss_factor) * q * q;
    double p = 0.0;
    TARQ_pump_p_from_q(system, pump, &p, nullptr, lift, u);
    ratio = u > 0.0 ? p / u : 0.0;
    if (ratio < best) {
      best = ratio;
      *upflow = u;
      *power = p;
    }
  }
  return ratio;
}
