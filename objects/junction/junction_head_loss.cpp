#include "objects/junction/junction_head_loss.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/junction/junction_paths.h"
#include "records/junction/junction.h"
#include "records/plant/plant.h"

namespace {

const tarq_junction* active_junction_above(const ObjectRecord* plant_record) {
  if (plant_record == nullptr || plant_record->n_inputs < 1) return nullptr;
  const tarq_junction* junction = TARQ_junction_of(plant_record->inputs[0]);
  return junction != nullptr && junction->active != 0 ? junction : nullptr;
}

double last_flow(const tarq_junction& junction, int input, int t, int s) {
  return lp_value_or(junction.input_flows[static_cast<std::size_t>(input)].get(), t, s, 0.0);
}

}  // namespace

double junction_head_loss(tarq_sys& system, const ObjectRecord* plant_record, double q, int t, int s) {
  const tarq_junction* above = active_junction_above(plant_record);
  if (above == nullptr) return 0.0;
  if (plant_record->kind == HKW_PLANT && plant_record->object != nullptr &&
      static_cast<const tarq_plant*>(plant_record->object)->junction_loss_left_out) {
    return 0.0;
  }
  const bool dynamic = system.settings->dynamic_junction_loss != 0;
  // Each tunnel of the path carries the share of the plant's flow it
  // carried at the flows it is linearised at (the last solution's, or the
  // estimates in the first program), scaled to q.
  const std::optional<double> total = dynamic ? std::nullopt : junction_linearised_inflow(system, *above, t, s);
  const double scale = total ? q / *total : 1.0;
  double loss = 0.0;
  double x = q;
  for (const JunctionPathStep& step : above->path) {
    const tarq_junction* junction = TARQ_junction_of(step.junction);
    if (junction == nullptr) continue;
    const double factor = step.sign * junction_loss_factor(*junction, step.input);
    if (!dynamic) {
      const double f = scale * junction_input_flow(system, *junction, step.input, t, s);
      loss += factor * f * std::abs(f);
      continue;
    }
    // The other of the two tunnels takes its share of the flow.
    if (step.input == 0) x -= last_flow(*junction, 1, t, s);
    if (step.input == 1) x -= last_flow(*junction, 0, t, s);
    x = std::max(x, 0.0);
    loss += factor * x * std::abs(x);
  }
  return loss;
}
