// The simulator's sub-steps: how each horizon step is split, how sub-steps
// map onto output steps and how their values are accumulated there, and the
// per-sub-step arrays made from input series.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/values/time_series.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"
#include "simulator/simulator_state.h"
#include "tests/simulator/sim_model.h"

namespace {

using tarq_test::hourly_time;
using tarq_test::SimModel;

// One reservoir, and a second one emptied by a gate to the sea.
std::string two_reservoirs(const std::string& time) {
  return time + R"(model:
  reservoir:
    R: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5,
        inflow: {"2024-01-01 00:00:00": 10}}
    Q: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5}
  gate:
    G: {schedule_m3s: {"2024-01-01 00:00:00": 5}}
connections:
  - {from: Q, to: G}
)";
}

const char* kQuarterHours = R"(time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2024-01-01 01:00:00"
  timeunit: minute
  timeresolution: {"2024-01-01 00:00:00": 15}
)";

class SubSteps : public SimModel {
 protected:
  // The sub-step lengths of horizon step 0 after a run with this internal step.
  std::vector<double> first_step(const std::string& time, double internal_step) {
    load(two_reservoirs(time));
    state().internal_step = internal_step;
    EXPECT_TRUE(run("start tarqsim 3600"));
    const auto n = static_cast<std::size_t>(state().substeps_per_step.at(0));
    return {state().substep_length.begin(), state().substep_length.begin() + static_cast<std::ptrdiff_t>(n)};
  }
};

struct LayoutCase {
  const char* name;
  bool quarter_hours;
  double internal_step;
  int count;
  int short_steps;     // leading sub-steps of 20 s
  double last_length;  // length of the last sub-step
};

TEST_F(SubSteps, EveryStepIsShortStepsThenInternalStepsCoveringItWhole) {
  // clang-format off
  const LayoutCase cases[] = {
      {"hourly, default",          false, 20.0, 180, 180, 20.0},
      {"15 minutes, default",      true,  20.0,  45,  45, 20.0},
      {"internal 60",              false, 60.0,  62,   3, 60.0},
      {"internal 10, no short",    false, 10.0, 360,   0, 10.0},
      // 20 + 119 * 30 leaves 10 s: the last sub-step takes them.
      {"internal 30",              false, 30.0, 120,   1, 40.0},
  };
  // clang-format on
  for (const LayoutCase& c : cases) {
    renew();
    const std::vector<double> lengths =
        first_step(c.quarter_hours ? std::string(kQuarterHours) : hourly_time(1), c.internal_step);
    ASSERT_EQ(static_cast<int>(lengths.size()), c.count) << c.name;
    const double step = c.quarter_hours ? 900.0 : 3600.0;
    EXPECT_DOUBLE_EQ(std::accumulate(lengths.begin(), lengths.end(), 0.0), step) << c.name;
    for (int j = 0; j < c.short_steps; ++j) EXPECT_EQ(lengths[static_cast<std::size_t>(j)], 20.0) << c.name << j;
    EXPECT_EQ(lengths.back(), c.last_length) << c.name;
  }
}

// A step that is not short steps plus whole internal steps is simulated to
// its end: the water balance and the averages see the whole hour.
TEST_F(SubSteps, TheRestOfAStepIsSimulated) {
  load(two_reservoirs(hourly_time(1)));
  ASSERT_TRUE(run("set simtimestep 30"));
  ASSERT_TRUE(run("start tarqsim 900"));
  const std::vector<double> storage = points(reservoir("R").sim_storage);
  ASSERT_EQ(storage.size(), 5u);
  EXPECT_NEAR(storage.back() - storage.front(), 0.036, 1e-12);
  tarq_test::expect_near_all(points(gate("G").sim_discharge, 4), {5.0, 5.0, 5.0, 5.0}, 1e-12);
}

// A state of one quantity and hand-made sub-steps, for the accumulation.
class Accumulation : public ::testing::Test {
 protected:
  void lay_out(const std::vector<double>& lengths, int resolution, int output_count) {
    state.output_resolution = resolution;
    state.output_count = output_count;
    state.substeps_per_step = {static_cast<int>(lengths.size())};
    state.step_seconds = {static_cast<int>(std::accumulate(lengths.begin(), lengths.end(), 0.0))};
    state.internal_step = lengths.front();
    TARQ_sim_prepare_vectors(&state);
    EXPECT_EQ(state.substep_length, lengths);
  }
  // Sub-steps as given, with the output step each starts in: sub-steps the
  // layout would not make, such as one that runs past an output step's end.
  void by_hand(const std::vector<double>& lengths, const std::vector<int>& outputs, int resolution, int output_count) {
    state.output_resolution = resolution;
    state.output_count = output_count;
    state.substep_count = static_cast<int>(lengths.size());
    state.substep_length = lengths;
    state.substep_output_step = outputs;
  }
  void accumulate_all(double value) {
    double t = 0.0;
    for (int b = 0; b < state.substep_count; ++b) {
      state.current_values.assign(static_cast<std::size_t>(state.quantity_count), value);
      TARQ_sim_accumulate_output(&state, b, t);
      t += state.substep_length[static_cast<std::size_t>(b)];
    }
  }
  void allocate(int quantities) {
    state.quantity_count = quantities;
    TARQ_sim_allocate_values(&state);
  }
  SimulatorState state;
};

// The layout cuts sub-steps at every output step's end: a step of 65 s on
// internal steps of 20 s and output steps of 30 s is 30 + 30 + 5 (a rest
// shorter than a sub-step stretches the one before it), the last starting
// in the last output step.
TEST_F(Accumulation, NoSubStepCrossesTheEndOfAnOutputStep) {
  state.internal_step = 20.0;
  state.output_resolution = 30;
  state.output_count = 2;
  state.substeps_per_step = {3};
  state.step_seconds = {65};
  TARQ_sim_prepare_vectors(&state);
  EXPECT_EQ(state.substep_length, (std::vector<double>{30.0, 30.0, 5.0}));
  EXPECT_EQ(state.substep_output_step, (std::vector<int>{0, 1, 1}));
}

TEST_F(Accumulation, ASubStepAcrossABoundaryIsSharedAndNothingGoesPastTheLastRow) {
  // Output steps of 30 s: the sub-step at 20 s puts half its weight in each
  // of rows 0 and 1; the one at 40 s runs 5 s past the last row.
  by_hand({20.0, 20.0, 25.0}, {0, 0, 1}, 30, 2);
  allocate(1);
  accumulate_all(3.0);
  ASSERT_EQ(state.output_rows.size(), 2u);
  EXPECT_NEAR(state.output_rows[0][0], 3.0 * (20.0 + 10.0) / 30.0, 1e-12);
  EXPECT_NEAR(state.output_rows[1][0], 3.0 * (10.0 + 20.0) / 30.0, 1e-12);
}

TEST_F(Accumulation, SurplusIsSummedAndVolumeAndHeightKeepTheirEndValues) {
  std::vector<double> lengths(180, 20.0);
  lay_out(lengths, 3600, 1);
  allocate(7);
  auto reservoir = std::make_unique<SimReservoir>();
  reservoir->flow_in = 0;
  reservoir->height = 1;
  reservoir->volume = 2;
  reservoir->surplus = 3;
  reservoir->deficit = 4;
  state.reservoirs.push_back(std::move(reservoir));
  double t = 0.0;
  for (int b = 0; b < state.substep_count; ++b) {
    state.current_values = {5.0, 100.0 + b, 1.0 + b, 0.1, 0.0, 0.0, 0.0};
    TARQ_sim_accumulate_output(&state, b, t);
    t += 20.0;
  }
  const std::vector<double>& row = state.output_rows[0];
  EXPECT_NEAR(row[0], 5.0, 1e-12);    // a flow: its average
  EXPECT_EQ(row[1], 279.0);           // height at the end
  EXPECT_EQ(row[2], 180.0);           // volume at the end
  EXPECT_NEAR(row[3], 18.0, 1e-9);    // 0.1 Mm3 in each of 180 sub-steps
}

TEST_F(Accumulation, SeriesPerSubStepTakesTheHorizonStepAndDropsNotGiven) {
  state.substeps_per_step = {2, 3};
  state.step_seconds = {40, 60};
  state.output_count = 1;
  state.output_resolution = 100;
  TARQ_sim_prepare_vectors(&state);
  TimeSeries series(1, 0, 0, "20240101000000000", 4, 0, kInterpolateHoldPrevious, 108, 3, false);
  series.set_first_row_value(0, 7.0);
  series.set_first_row_value(1, 1e40);
  EXPECT_EQ(TARQ_sim_series_per_substep(&state, &series, 0), (std::vector<double>{7.0, 7.0, 0.0, 0.0, 0.0}));
  EXPECT_EQ(TARQ_sim_series_per_substep(&state, nullptr, 0), (std::vector<double>(5, 0.0)));
}

}  // namespace
