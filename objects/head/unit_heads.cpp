// The head each unit of a plant works at for given unit flows.
#include "objects/head/unit_heads.h"

#include <cmath>
#include <numeric>
#include <vector>

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "objects/head/plant_head_losses.h"
#include "objects/junction/junction_head_loss.h"
#include "objects/tunnel/tunnel_losses.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// The record holds its object without its type, so the kind must be checked before the cast.
const tarq_plant& plant_of(const ObjectRecord* plant_record) {
  if (plant_record == nullptr || plant_record->kind != HKW_PLANT || plant_record->object == nullptr) {
    throw TarqCoreException("Unit heads need a plant record");
  }
  return *static_cast<const tarq_plant*>(plant_record->object);
}

// Longer spans pass; only the first `units` entries are used afterwards. The caller runs this
// before summing, since a short span would otherwise be read past its end.
void check_room(const tarq_plant& plant, const char* what, std::size_t units, std::size_t flows,
                std::size_t heads) {
  if (flows < units || heads < units) {
    throw TarqCoreException("Unit heads of plant {:s}: {:d} {:s}, {:d} flows and room for {:d} heads", plant.name,
                            units, what, flows, heads);
  }
}

// The net flow down each penstock that has a loss factor: generators add
// their discharge, pumps take their upflow away.
std::vector<double> penstock_flows(const tarq_plant& plant, std::span<const double> generator_flows,
                                   std::span<const double> pump_flows) {
  // Sized by the loss factors, not by the units, so the index of a flow matches the index of its
  // factor.
  std::vector<double> flows(plant.penstock_loss.size(), 0.0);
  auto add = [&](int penstock, double flow) {
    // Penstock numbers start at 1. A unit whose number has no factor adds to no entry, though its
    // flow still counts in the plant flow.
    if (penstock >= 1 && penstock <= static_cast<int>(flows.size())) flows[static_cast<std::size_t>(penstock - 1)] += flow;
  };
  for (std::size_t g = 0; g < plant.generators.size(); ++g) add(plant.generators[g]->penstock, generator_flows[g]);
  // A generator at 30 and a pump at 10 on the same penstock leave a net flow of 20 there.
  for (std::size_t p = 0; p < plant.pumps.size(); ++p) add(plant.pumps[p]->penstock, -pump_flows[p]);
  return flows;
}

// The penstock's loss at its net flow; 0 for a penstock number without a
// factor.
double penstock_loss(const tarq_plant& plant, const std::vector<double>& flows, int penstock) {
  if (penstock < 1 || penstock > static_cast<int>(flows.size())) return 0.0;
  const auto i = static_cast<std::size_t>(penstock - 1);
  // Keeps the sign of the net flow: factor 0.001 at -20 gives -0.4, which raises the head of the
  // units on that penstock once it is subtracted.
  return plant.penstock_loss[i] * flows[i] * std::abs(flows[i]);
}

// The losses only generators see: above the plant through a junction and in
// the tunnel networks on either side.
struct GeneratorOnlyLosses {
  // The zero defaults matter: a plant without generators uses this struct as it stands.
  double junction = 0.0;
  double inlet_tunnel = 0.0;
  double outlet_tunnel = 0.0;
};

GeneratorOnlyLosses generator_only_losses(tarq_sys& system, const ObjectRecord* plant_record,
                                          const tarq_plant& plant, int32_t t, int32_t s, double q) {
  // The braced values fill the struct by position, so their order must follow the fields:
  // junction, inlet tunnel, outlet tunnel. All three are taken at the net plant flow, not at the
  // flow of one unit.
  return {junction_head_loss(system, plant_record, q, t, s), TARQ_plant_inlet_tunnel_loss(system, plant, q),
          TARQ_plant_outlet_tunnel_loss(system, plant, q)};
}

}  // namespace

double TARQ_plant_common_loss(tarq_sys& system, const tarq_plant& plant, int32_t t, int32_t s, double q) {
  // The main loss follows the sign of q, while the intake and tailrace curves give 0 unless their
  // flow, bypass water included, is positive. The sum can therefore be negative when pumps
  // dominate.
  return TARQ_plant_main_loss(plant, q) + TARQ_plant_intake_loss(system, plant, t, s, q) +
         TARQ_plant_tailrace_loss(system, plant, t, s, q) + TARQ_plant_shared_loss(plant, t, s, q);
}

void TARQ_plant_unit_heads(tarq_sys* system, const ObjectRecord* plant_record, int32_t t, int32_t s,
                           std::span<const double> generator_flows, std::span<const double> pump_flows,
                           double gross_head, std::span<double> generator_heads, std::span<double> pump_heads) {
  if (system == nullptr) throw TarqCoreException("Unit heads need a system object");
  const tarq_plant& plant = plant_of(plant_record);
  check_room(plant, "generators", plant.generators.size(), generator_flows.size(), generator_heads.size());
  check_room(plant, "pumps", plant.pumps.size(), pump_flows.size(), pump_heads.size());
  const std::size_t n_gen = plant.generators.size();
  const std::size_t n_pump = plant.pumps.size();
  // The sums stop at the unit counts, so spare entries in longer spans do not count. Generators at
  // 30 and 20 with a pump at 10 give q = 40.
  const double q = std::accumulate(generator_flows.begin(), generator_flows.begin() + n_gen, 0.0) -
                   std::accumulate(pump_flows.begin(), pump_flows.begin() + n_pump, 0.0);
  // Net flows need all units first, so they are gathered once here before any single head is
  // worked out.
  const std::vector<double> penstocks = penstock_flows(plant, generator_flows, pump_flows);
  const double common = TARQ_plant_common_loss(*system, plant, t, s, q);
  // Pumps see neither junction nor tunnel losses: a plant of pumps alone
  // does not ask for them.
  const GeneratorOnlyLosses extra =
      n_gen > 0 ? generator_only_losses(*system, plant_record, plant, t, s, q) : GeneratorOnlyLosses{};
  // With gross head 100, common loss 2, penstock loss 0.4, junction loss 0.1 and tunnel losses 0.3
  // and 0.2, the generator works at 97.0.
  for (std::size_t g = 0; g < n_gen; ++g) {
    generator_heads[g] = gross_head - common - penstock_loss(plant, penstocks, plant.generators[g]->penstock) -
                         extra.junction - extra.inlet_tunnel - extra.outlet_tunnel;
  }
  // In the same example a pump on that penstock works at 100 - 2 - 0.4 = 97.6, as the junction and
  // tunnel losses are left out.
  for (std::size_t p = 0; p < n_pump; ++p) {
    pump_heads[p] = gross_head - common - penstock_loss(plant, penstocks, plant.pumps[p]->penstock);
  }
}
