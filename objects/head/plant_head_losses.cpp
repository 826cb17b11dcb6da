// Head losses of a plant's main waterway, penstocks, intake and tailrace.
#include "objects/head/plant_head_losses.h"

#include <numeric>
#include <vector>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "objects/head/plant_head.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/junction/plant_outlet.h"
#include "records/plant/plant.h"
#include "records/river/river.h"

namespace {

// The fallback of 0.0 lets a gate, river or plant that gives no value at the step drop out of the
// flow sums.
double value_or_zero(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  return lp_value_or(series.get(), t, s, 0.0);
}

// Water that passes the plant by: the discharge of the gates and the
// upstream flow of the rivers at (t, s).
double flow_passing_by(const std::vector<tarq_gate*>& gates, const std::vector<tarq_river*>& rivers, int t, int s) {
  double flow = 0.0;
  for (const tarq_gate* gate : gates) flow += value_or_zero(gate->discharge, t, s);
  for (const tarq_river* river : rivers) flow += value_or_zero(river->flow, t, s);
  return flow;
}

// Null when the plant has no record or its record has no input; the intake level then counts as 0.
const ObjectRecord* intake_of(const tarq_plant& plant) {
  return plant.record != nullptr && plant.record->n_inputs > 0 ? plant.record->inputs[0] : nullptr;
}

// The loss curves read at flow x: one curve as it is, several at the level
// (`level_of`, asked only then) that tells them apart.
template <typename LevelOf>
double loss_at(const XYN& curves, double x, LevelOf level_of) {
  // This return comes before the level is asked for, which can mean solving a whole tunnel
  // network. Net pumping therefore has no curve loss, while the main waterway loss keeps the sign
  // of the flow.
  if (x <= 0.0) return 0.0;
  const double reference = curves.size() > 1 ? level_of() : 0.0;
  return curves.y_at(false, false, x, reference);
}

}  // namespace

double TARQ_plant_main_loss(const tarq_plant& plant, double q) {
  // An empty factor list sums to 0 and gives no loss. Factors 0.001 and 0.002 at q = -10 give
  // 0.003 x -10 x 10 = -0.3.
  const double factor = std::accumulate(plant.main_loss.begin(), plant.main_loss.end(), 0.0);
  return factor * q * std::abs(q);
}

void TARQ_plant_penstock_losses(const tarq_plant& plant, std::span<const int> generator_numbers,
                                std::span<const double> flows, std::span<double> out) {
  const std::size_t penstocks = plant.penstock_loss.size();
  // A longer `out` is accepted; entries past the penstock count are left as they were.
  if (generator_numbers.size() != flows.size() || out.size() < penstocks) {
    throw TarqCoreException("Penstock losses of plant {:s}: {:d} generators, {:d} flows and room for {:d} losses",
                            plant.name, generator_numbers.size(), flows.size(), out.size());
  }
  // Flows are summed per penstock before squaring, because units on one pipe share its water. With
  // factor 0.001, two generators at 10 give 0.001 x 20 x 20 = 0.4, not twice 0.1.
  std::vector<double> penstock_flow(penstocks, 0.0);
  for (std::size_t i = 0; i < generator_numbers.size(); ++i) {
    const int number = generator_numbers[i];
    // Must come before the lookup below, which subtracts 1 and indexes without a check of its own.
    if (number < 1 || number > static_cast<int>(plant.generators.size())) {
      throw TarqCoreException("Plant {:s} has no generator number {:d}", plant.name, number);
    }
    const auto* generator = static_cast<const tarq_generator*>(plant.generators[static_cast<std::size_t>(number - 1)]);
    const int k = generator->penstock - 1;
    // A generator whose penstock number has no loss factor is skipped without an error, so its
    // flow enters no loss.
    if (k >= 0 && k < static_cast<int>(penstocks)) penstock_flow[static_cast<std::size_t>(k)] += flows[i];
  }
  for (std::size_t k = 0; k < penstocks; ++k) out[k] = plant.penstock_loss[k] * penstock_flow[k] * penstock_flow[k];
}

double TARQ_plant_shared_loss(const tarq_plant& plant, int t, int s, double q) {
  if (plant.shared_outlet == nullptr) return 0.0;
  double loss = 0.0;
  for (const PlantOutletSection& section : plant.shared_outlet->sections) {
    double flow = 0.0;
    // q replaces this plant's stored discharge, so a trial flow can be tested while the others
    // stay at their stored values. With factor 0.001, q = 20 and another plant at 30, the section
    // loses 0.001 x 50 x 50 = 2.5.
    for (const tarq_plant* other : section.plants) flow += other == &plant ? q : value_or_zero(other->discharge, t, s);
    loss += section.loss_factor * flow * flow;
  }
  return loss;
}

double TARQ_plant_intake_loss(tarq_sys& system, const tarq_plant& plant, int t, int s, double q) {
  if (plant.intake_loss == nullptr || plant.intake_loss->empty()) return 0.0;
  double x = q;
  if (lp_value_or(plant.intake_loss_from_bypass_flag.get(), t, s, 0.0) > 0.5) {
    x += flow_passing_by(plant.intake_bypass_gates, plant.intake_bypass_rivers, t, s);
  }
  // The level is passed as a callable so that it is worked out only when several curves need it.
  return loss_at(*plant.intake_loss, x, [&] {
    return TARQ_plant_intake_level(&system, plant, intake_of(plant), t, s, plant.outlet_line);
  });
}

double TARQ_plant_tailrace_loss(tarq_sys& system, const tarq_plant& plant, int t, int s, double q) {
  if (plant.tailrace_loss == nullptr || plant.tailrace_loss->empty()) return 0.0;
  double x = q;
  // Missing settings count as the setting being off. When it is on, it overrides a plant's own
  // flag that is 0.
  const bool bypass_loss = system.settings != nullptr && system.settings->bypass_loss != 0;
  if (lp_value_or(plant.tailrace_loss_from_bypass_flag.get(), t, s, 0.0) > 0.0 || bypass_loss) {
    // With q = 50, gates at 5, a river flow of 60 and a stored own discharge of 40, the loss is
    // read at 50 + 5 + 60 - 40 = 75. Without the subtraction the plant's water would count twice.
    x += flow_passing_by(plant.tailrace_bypass_gates, plant.tailrace_bypass_rivers, t, s);
    // The river below already carries the plant's own discharge, which q
    // stands for here.
    if (plant.river_tailrace != 0) x -= value_or_zero(plant.discharge, t, s);
  }
  return loss_at(*plant.tailrace_loss, x, [&] { return TARQ_plant_outlet_level(&system, plant.record, t, s); });
}
