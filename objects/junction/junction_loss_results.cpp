// Per-tunnel head losses of junctions and junction gates as result series.
#include "objects/junction/junction_loss_results.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/object_ranges.h"

namespace {

// Both the sizing of a gate's block and the writing into it take this count, so the two agree on
// the block's length.
constexpr int kJunctionGateTunnels = 2;

// Writes lf q |q| of each tunnel into its loss series at (t, s).
void write_losses(const tarq_sys& system, TunnelLossSeries& series, std::span<const double> factors,
                  std::span<const std::unique_ptr<TimeSeries>> flows, int tunnels, int t, int s) {
  // The shortest of the four lengths bounds the loop. A block emptied by prepare_block gives count
  // 0, so the call then writes nothing, and callers need not test the setting themselves.
  const int count = std::min({tunnels, static_cast<int>(series.size()), static_cast<int>(factors.size()),
                              static_cast<int>(flows.size())});
  for (int i = 0; i < count; ++i) {
    TimeSeries* target = series[static_cast<std::size_t>(i)].get();
    if (target == nullptr || t < 0 || t >= target->point_count()) continue;
    const double q = lp_value_or(flows[static_cast<std::size_t>(i)].get(), t, s, 0.0);
    // Multiplying by |q| instead of squaring keeps the direction of the flow: factor 0.002 and q =
    // -10 give -0.2, not 0.2.
    target->set_point(t, s, step_offset(&system, t), factors[static_cast<std::size_t>(i)] * q * std::abs(q));
  }
}

// Whether `block` holds `count` series on the axis with a row per scenario.
bool block_fits(const tarq_sys& system, const TunnelLossSeries& block, int count, const TimeResolution& axis) {
  if (static_cast<int>(block.size()) != count) return false;
  return std::ranges::all_of(block, [&](const std::unique_ptr<TimeSeries>& series) {
    // The row count must be floored at 1 just as tunnel_loss_series_set does it. Otherwise a
    // system with no scenarios would never fit, and its block would be remade at each call.
    return series != nullptr && series->point_count() == axis.step_count &&
           series->scenario_count() == std::max(system.n_scenarios, 1);
  });
}

// A block that fits is left as it is, values included, so repeated calls do not wipe losses
// already written.
void prepare_block(const tarq_sys& system, TunnelLossSeries& block, int count) {
  const TimeResolution* axis = system.time_resolution.get();
  if (system.settings->print_loss == 0 || axis == nullptr) {
    block.clear();
  } else if (!block_fits(system, block, count, *axis)) {
    block = tunnel_loss_series_set(system, count, *axis);
  }
}

}  // namespace

void junction_tunnel_loss_series_prepare(tarq_sys& system) {
  // The block's size follows num_inputs as it stands now. If that number changes later, the block
  // stops fitting and is replaced at the next call.
  for (tarq_junction& junction : junctions_of(&system)) prepare_block(system, junction.tunnel_loss_series, junction.num_inputs);
  for (tarq_junction_gate& gate : junction_gates_of(&system)) {
    prepare_block(system, gate.tunnel_loss_series, kJunctionGateTunnels);
  }
}

TunnelLossSeries tunnel_loss_series_set(const tarq_sys& system, int count, const TimeResolution& axis) {
  TunnelLossSeries block;
  for (int i = 0; i < count; ++i) {
    auto series = std::make_unique<TimeSeries>(std::max(system.n_scenarios, 1), 0, 0, axis.start_time.c_str(),
                                               axis.time_unit, 0, kInterpolateHoldPrevious, unit::METER,
                                               axis.step_count, true);
    int offset = 0;
    // Each point's offset is the sum of the step lengths before it: lengths 1, 1, 3 give offsets
    // 0, 1, 2. The last length is added but places no point.
    for (int t = 0; t < axis.step_count; ++t) {
      series->set_offset(t, offset);
      offset += axis.step_lengths[static_cast<std::size_t>(t)];
    }
    block.push_back(std::move(series));
  }
  return block;
}

void junction_tunnel_loss_results(tarq_sys& system, tarq_junction& junction, int t, int s) {
  write_losses(system, junction.tunnel_loss_series, junction.loss_factors, junction.input_flows, junction.num_inputs,
               t, s);
}

void junction_gate_tunnel_loss_results(tarq_sys& system, tarq_junction_gate& gate, int t, int s) {
  write_losses(system, gate.tunnel_loss_series, gate.loss_factors, gate.branch_flows, kJunctionGateTunnels, t, s);
}
