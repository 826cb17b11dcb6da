// The flow series a junction keeps per input.
#include <algorithm>
#include <cstddef>
#include <memory>

#include "core/tarq_sys.h"
#include "core/time_resolution.h"
#include "core/time_series.h"
#include "objects/waterways/junction.h"

namespace {

constexpr int kM3s = 108;

// A zero series per time step of the model's time axis, one row per scenario.
std::unique_ptr<TimeSeries> zero_flow_series(const tarq_sys& sys) {
  const TimeResolution& axis = *sys.time_resolution;
  auto series = std::make_unique<TimeSeries>(std::max(sys.n_scenarios, 1), 0, 0, axis.start_time.c_str(),
                                             axis.time_unit, 0, kInterpolateHoldPrevious, kM3s, axis.step_count,
                                             true);
  int offset = 0;
  for (int step = 0; step < axis.step_count; ++step) {
    series->set_offset(step, offset);
    offset += axis.step_lengths[static_cast<std::size_t>(step)];
  }
  return series;
}

}  // namespace

void TARQ_junction_make_input_flows(const tarq_sys& sys, tarq_junction& junction) {
  for (std::size_t input = 0; input < junction.input_flows.size(); ++input) {
    const bool used = static_cast<int>(input) < junction.num_inputs;
    junction.input_flows[input] = used ? zero_flow_series(sys) : nullptr;
    junction.input_flow_estimates[input] = used ? zero_flow_series(sys) : nullptr;
  }
}
