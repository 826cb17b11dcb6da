// River delays and the water in transit at the start: the trapezoid pieces
// of delayed arrivals, the shares of the delay curves, past flow passed down
// a chain of rivers, the initial downstream flow and the water arriving
// after the horizon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/values/unit_codes.h"
#include "objects/river/river_delays.h"
#include "objects/river/trapezoid_flow.h"
#include "tests/objects/river/river_model.h"
#include "tests/support/thrown_text.h"

namespace {

using namespace tarq_test;

// ---- Trapezoid pieces ----

TEST(TrapezoidFlow, ShapesCarryTheirVolumeAndMeanFlowsCoverEachPart) {
  struct Case {
    const char* name;
    double n, dT;
    double rise, plateau, height;
  };
  // q = 10, share 0.5, first arrival at 100 s.
  const Case cases[] = {
      {"trapezoid", 60.0, 180.0, 60.0, 120.0, 10.0 * 60.0 * 0.5 / 180.0},
      {"triangle", 60.0, 60.0, 60.0, 0.0, 10.0 * 0.5},
      {"box", 60.0, 0.0, 0.0, 60.0, 10.0 * 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TrapezoidFlow piece(10.0, c.n, 0.5, 100.0, c.dT);
    EXPECT_DOUBLE_EQ(piece.rise, c.rise);
    EXPECT_DOUBLE_EQ(piece.plateau, c.plateau);
    EXPECT_DOUBLE_EQ(piece.end, 100.0 + c.n + c.dT);
    EXPECT_DOUBLE_EQ(piece.height, c.height);
    EXPECT_DOUBLE_EQ(piece.volume, 300.0);
    // The whole arrival, and the same split at the rise and plateau ends.
    EXPECT_DOUBLE_EQ(piece.mean_flow(0.0, 1000.0) * 1000.0, 300.0);
    const double split = piece.mean_flow(0.0, piece.rise_end + 1.0) * (piece.rise_end + 1.0) +
                         piece.mean_flow(piece.rise_end + 1.0, 1000.0) * (1000.0 - piece.rise_end - 1.0);
    EXPECT_NEAR(split, 300.0, 1e-9);
    EXPECT_EQ(piece.mean_flow(200.0, 200.0), 0.0);
    EXPECT_EQ(trapezoid_mean_flow(piece, piece.end, piece.end + 10.0), 0.0);
    EXPECT_EQ(trapezoid_mean_flow(piece, 0.0, 100.0), 0.0);
  }
  // The triangle's rise holds a quarter of its water in its first half.
  const TrapezoidFlow triangle(10.0, 60.0, 0.5, 100.0, 60.0);
  EXPECT_DOUBLE_EQ(triangle.mean_flow(100.0, 130.0) * 30.0, 300.0 / 8.0);

  TrapezoidFlow rescaled(10.0, 60.0, 0.5, 100.0, 180.0);
  rescaled.rescale(1.0);
  EXPECT_DOUBLE_EQ(rescaled.volume, 30.0);
  EXPECT_DOUBLE_EQ(rescaled.slope, rescaled.height / 60.0);
}

TEST(TrapezoidFlow, InvalidDataIsRefusedWithItsValues) {
  EXPECT_EQ(thrown_text([] { TrapezoidFlow(10.0, 3600.0, -0.1, 0.0, 3600.0); }),
            "Unable to create trapezoid flow function with invalid input data: n=3600.000000, f=-0.100000, "
            "T_start=0.000000, dT=3600.000000");
  EXPECT_NE(thrown_text([] { TrapezoidFlow(10.0, -1.0, 0.5, 0.0, 1.0); }), "no exception");
  EXPECT_NE(thrown_text([] { TrapezoidFlow(10.0, 1.0, 1.5, 0.0, 1.0); }), "no exception");
  EXPECT_NE(thrown_text([] { TrapezoidFlow(10.0, 1.0, 0.5, 0.0, -1.0); }), "no exception");
  const TrapezoidFlow empty(10.0, 0.0, 0.5, 0.0, 0.0);  // no length: no water, no division by zero
  EXPECT_EQ(empty.height, 0.0);
}

TEST(TrapezoidFlow, PiecesBecomeACurveMinuteByMinuteClosedAtTheLastArrival) {
  EXPECT_EQ(trapezoid_pieces_to_curve({}), nullptr);
  // A box of 6 m3/s from 0 to 90 s and one of 4 m3/s from 30 s to 60 s.
  const auto curve = trapezoid_pieces_to_curve({TrapezoidFlow(6.0, 90.0, 1.0, 0.0, 0.0),
                                                TrapezoidFlow(4.0, 30.0, 1.0, 30.0, 0.0)});
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->x(), (std::vector<double>{0.0, 60.0 / 3600.0, 90.0 / 3600.0}));
  EXPECT_EQ(curve->y(), (std::vector<double>{8.0, 6.0, 0.0}));
  EXPECT_EQ(curve->x_unit(), unit::HOUR);
}

// ---- Delay curves ----

class RiverDelays : public RiverModel {
 protected:
  // History points (minutes before the start, m3/s).
  static std::unique_ptr<TimeSeries> past(std::vector<int> minutes, std::vector<double> flows) {
    auto made = series({0.0});
    made->set_history(std::move(minutes), std::move(flows));
    return made;
  }
  std::vector<double> initial(const tarq_river& r) const {
    const TimeSeries& flows = *r.initial_downstream_flow;
    std::vector<double> values;
    for (int t = 0; t < sys.time_resolution->step_count; ++t) values.push_back(flows.get_value(t, 0));
    return values;
  }
  static std::vector<double> shares(const std::vector<TrapezoidFlow>& pieces) {
    std::vector<double> result;
    for (const TrapezoidFlow& piece : pieces) result.push_back(piece.f);
    return result;
  }
};

TEST_F(RiverDelays, WeightsTakeTheCurveOfTheFlowOrBlendTheTwoAround) {
  tarq_river& r = river();
  EXPECT_TRUE(river_time_delay_weights(r, 15.0, 3600.0, 0.0).empty());
  r.time_delay_curve = family({{10.0, {{0.0, 0.2}, {1.0, 0.8}, {2.0, 0.0}}}, {20.0, {{0.0, 0.6}, {1.0, 0.4}, {3.0, 0.0}}}});
  const auto blended = river_time_delay_weights(r, 15.0, 3600.0, -7200.0);
  ASSERT_EQ(blended.size(), 2u);
  EXPECT_DOUBLE_EQ(blended[0].f, 0.4);
  EXPECT_DOUBLE_EQ(blended[1].f, 0.6);
  // The times are the upper curve's.
  EXPECT_EQ(blended[1].T_start, -3600.0);
  EXPECT_EQ(blended[1].dT, 7200.0);
  EXPECT_DOUBLE_EQ(blended[0].volume, 15.0 * 3600.0 * 0.4);
  EXPECT_EQ(shares(river_time_delay_weights(r, 5.0, 3600.0, 0.0)), (std::vector<double>{0.2, 0.8}));
  EXPECT_EQ(shares(river_time_delay_weights(r, 25.0, 3600.0, 0.0)), (std::vector<double>{0.6, 0.4}));
}

TEST_F(RiverDelays, CurvesThatCannotBePairedByPositionAreRefusedNamingTheRiver) {
  tarq_river& r = river("Falls");
  r.time_delay_curve = family({{10.0, {{0.0, 1.0}}}, {20.0, {{0.0, 0.2}, {1.0, 0.5}, {2.0, 0.3}}}});
  const std::string text =
      "Unable to interpolate time_delay_curve of river Falls: the curve at reference flow 10.000000 has 1 points, too "
      "few for the 3 points of the curve at reference flow 20.000000";
  EXPECT_EQ(thrown_text([&] { river_time_delay_weights(r, 15.0, 3600.0, 0.0); }), text);
  EXPECT_EQ(thrown_text([&] { river_time_delay_weights(r, 25.0, 3600.0, 0.0); }), text);  // refused before any use
}

TEST_F(RiverDelays, ANegativeShareEndsTheComputation) {
  tarq_river& r = river();
  r.time_delay_curve = family({{0.0, {{0.0, -0.1}, {1.0, 0.0}}}});
  r.past_upstream_flow = past({-60}, {10.0});
  EXPECT_EQ(thrown_text([&] { river_init_delayed_water(&sys); }),
            "Unable to create trapezoid flow function with invalid input data: n=3600.000000, f=-0.100000, "
            "T_start=-3600.000000, dT=3600.000000");
}

// ---- Water in transit ----

TEST_F(RiverDelays, PastFlowIsRepeatFreeAndItsPiecesSkipSmallFlowsAndStopAtTheStart) {
  tarq_river& r = river();
  EXPECT_EQ(river_past_flow_curve(r), nullptr);
  r.past_upstream_flow = past({-180, -120, -60, 0, 60}, {5.0, 5.0, 0.0, 7.0, 9.0});
  const auto curve = river_past_flow_curve(r);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->x(), (std::vector<double>{-3.0, -1.0, 0.0, 1.0}));
  EXPECT_TRUE(river_past_flow_pieces(r).empty());  // no delay

  r.time_delay_const = 2.0;
  const auto pieces = river_past_flow_pieces(r);
  ASSERT_EQ(pieces.size(), 1u);  // the zero flow is skipped; the walk ends at the start
  EXPECT_EQ(pieces[0].T_start, -3600.0);
  EXPECT_EQ(pieces[0].n, 7200.0);
}

TEST_F(RiverDelays, ConstantDelayBringsPastFlowInAtItsStep) {
  tarq_river& r = river();
  r.time_delay_const = 2.0;
  r.past_upstream_flow = past({-60}, {10.0});
  river_init_delayed_water(&sys);
  EXPECT_EQ(initial(r), (std::vector<double>{0.0, 10.0, 0.0}));
  EXPECT_EQ(r.delayed_water_vol_from_historic_flow, 0.0);
}

TEST_F(RiverDelays, WaterArrivingAfterTheHorizonIsHistoricDelayedWater) {
  tarq_river& late = river("Late");
  late.time_delay_const = 5.0;
  late.past_upstream_flow = past({-60}, {10.0});
  tarq_river& spanning = river("Spanning");  // arrives from 2 h to 4 h, the horizon ends at 3 h
  spanning.time_delay_const = 4.0;
  spanning.past_upstream_flow = past({-120}, {10.0});
  tarq_river& arrived = river("Arrived");  // all in before the start
  arrived.time_delay_const = 1.0;
  arrived.past_upstream_flow = past({-180, -120}, {10.0, 0.0});
  river_init_delayed_water(&sys);

  EXPECT_DOUBLE_EQ(late.delayed_water_vol_from_historic_flow, 10.0 * 3600.0 * 1e-6);
  EXPECT_EQ(late.initial_downstream_flow, nullptr);
  EXPECT_EQ(initial(spanning), (std::vector<double>{0.0, 0.0, 10.0}));
  EXPECT_DOUBLE_EQ(spanning.delayed_water_vol_from_historic_flow, 10.0 * 3600.0 * 1e-6);
  EXPECT_EQ(arrived.initial_downstream_flow, nullptr);
  EXPECT_EQ(arrived.delayed_water_vol_from_historic_flow, 0.0);
}

TEST_F(RiverDelays, PastFlowPassesDownTheChainOnceDelayedByTheRiverAbove) {
  tarq_river& r0 = river("R0");
  tarq_river& r1 = river("R1");
  connect(r0, r1);
  r0.time_delay_const = 1.0;
  r0.past_upstream_flow = past({-120, -60}, {10.0, 20.0});
  r1.time_delay_const = 1.0;
  river_init_delayed_water(&sys);

  ASSERT_NE(r1.distributed_past_upstream_flow, nullptr);
  EXPECT_EQ(r1.distributed_past_upstream_flow->x(), (std::vector<double>{-1.0, 0.0}));
  EXPECT_EQ(r1.distributed_past_upstream_flow->y(), (std::vector<double>{10.0, 20.0}));
  // R0's own past flow arrives below it at 0 to 1 h; R1 passes on what R0
  // let out before the start, one hour later.
  EXPECT_EQ(initial(r0), (std::vector<double>{20.0, 0.0, 0.0}));
  EXPECT_EQ(initial(r1), (std::vector<double>{10.0, 0.0, 0.0}));
  EXPECT_TRUE(sys.delayed_water_prepared);

  river_init_delayed_water(&sys);
  EXPECT_EQ(r1.distributed_past_upstream_flow->y(), (std::vector<double>{10.0, 20.0}));
  EXPECT_EQ(initial(r1), (std::vector<double>{10.0, 0.0, 0.0}));
}

TEST_F(RiverDelays, DelayCurvesSpreadPastFlowDownAndIntoTheFirstSteps) {
  tarq_river& r0 = river("R0");
  tarq_river& r1 = river("R1");
  connect(r0, r1);
  // Half arrives within the first hour, half within the second.
  r0.time_delay_curve = family({{0.0, {{0.0, 0.5}, {1.0, 0.5}, {2.0, 0.0}}}});
  r0.past_upstream_flow = past({-60}, {12.0});
  river_init_delayed_water(&sys);
  const std::vector<double> own = initial(r0);
  // Released from -1 h to 0: the half delayed by up to 1 h arrives from -1 h
  // to 1 h, half of it after the start; the other half from 0 to 2 h.
  double in_steps = 0.0;
  for (double flow : own) in_steps += flow * 3600.0;
  EXPECT_NEAR(in_steps, 12.0 * 3600.0 * 0.75, 1e-6);
  EXPECT_EQ(own[2], 0.0);
  ASSERT_NE(r1.distributed_past_upstream_flow, nullptr);
  EXPECT_EQ(r1.distributed_past_upstream_flow->x().front(), -1.0);
  EXPECT_DOUBLE_EQ(r1.distributed_past_upstream_flow->x().back(), 2.0);  // the last arrival, closed at 0
  EXPECT_EQ(r1.distributed_past_upstream_flow->y().back(), 0.0);
}

}  // namespace
