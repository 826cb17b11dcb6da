// End-of-horizon valuation: the end volume in the end balance, its value
// from a single water value, a curve in segments or cuts; the cut
// preparation's price weights; the raised reservoir penalty; the values of
// water in transit and of overflow.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/settings/global_settings.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "objects/cut/cut_groups.h"
#include "objects/cut/end_valuation.h"
#include "objects/market/markets.h"
#include "records/cut/cut_group.h"
#include "records/cut/inflow_series.h"
#include "records/market/market.h"
#include "records/river/river.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/thrown_text.h"
#include "tests/support/watercourse_fixture.h"

namespace {

using tarq_test::curves_of;
using tarq_test::series_of;

// Builds small watercourses in a system, runs the end valuation on them and reads the linear
// program back, comparing costs, bounds and coefficients with values worked by hand. The rows and
// columns that the valuation ties into are put in first, since it works on a program already
// begun. In that program the value of water is a negative cost, while penalties and lost water
// cost a positive amount. The cut tests further down add a market and a cut group, and there the
// preparation has to run before the build, because it picks the cut sets and their weights.
class EndValuation : public tarq_test::SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    // Penalties are off by default here, so the costs seen come from the valuation alone; the
    // penalty tests turn them on again.
    sys.settings->disable_rsv_penalties = 1;
  }
  // The last storage column and the end balance, as the reservoir builder
  // leaves them.
  void reservoir_rows(const tarq_reservoir& r, double lower, double upper) {
    LpBuilder lp(sys);
    const int storage = lp.find_or_add(lp_col::kReservoirStorage, lp.step_count() - 1, 0, r.record->index);
    lp.set_bounds(storage, lower, upper);
    const int end = lp.find_or_add(lp_row::kReservoirEndBalance, 0, r.record->index);
    // Storage enters with -1 and the end volume later with +1, so the row ties the two together.
    lp.add_element(end, storage, -1.0);
  }
  // Gives -1 when the reservoir has no end volume column.
  int end_volume(const tarq_reservoir& r) const { return LpBuilder(sys).find(lp_col::kEndVolume, r.record->index, 0); }

  tarq_test::Watercourse water{sys};
};

// The end volume takes over the bounds 2 and 50 of the last storage column.
TEST_F(EndValuation, EndVolumeEntersTheEndBalanceWithTheLastStorageBounds) {
  tarq_reservoir& r = water.reservoir("R");
  r.calc_global_water_value = 12.0;
  reservoir_rows(r, 2.0, 50.0);
  TARQ_end_valuation_build(&sys, 0);
  LpBuilder lp(sys);
  const int column = end_volume(r);
  ASSERT_GE(column, 0);
  EXPECT_EQ(lp.get_lb(column), 2.0);
  EXPECT_EQ(lp.get_ub(column), 50.0);
  EXPECT_EQ(lp.get_cost(column), -12.0);  // no curve: the global water value
  EXPECT_EQ(lp.find_element(lp.find(lp_row::kReservoirEndBalance, 0, 0), column), 1.0);
  EXPECT_EQ(lp_check_program(sys), "");
}

TEST_F(EndValuation, ACurveGivesOneSegmentPerPointTheLastUnbounded) {
  tarq_reservoir& r = water.reservoir("R");
  r.water_value_input = curves_of({{{0.0, 40.0}, {100.0, 20.0}, {250.0, 10.0}}});
  reservoir_rows(r, 0.0, 300.0);
  TARQ_end_valuation_build(&sys, 0);
  LpBuilder lp(sys);
  // The row has +1 for the end volume and -1 for each segment, so the segments add up to the end
  // volume. The value sits on the segments, which is why the end volume itself costs 0; a cost on
  // both would count the water twice.
  const int sum_row = lp.find(lp_row::kSumEndVolumeSegment, 0, 0);
  ASSERT_GE(sum_row, 0);
  EXPECT_EQ(lp.get_cost(end_volume(r)), 0.0);
  EXPECT_EQ(lp.find_element(sum_row, end_volume(r)), 1.0);
  // A segment reaches from its point to the next one: 100 - 0, then 250 - 100. The last has no
  // next point and so no upper bound, which leaves room for volumes beyond the curve.
  const double widths[] = {100.0, 150.0, kLpInfinity};
  const double costs[] = {-40.0, -20.0, -10.0};
  for (int k = 0; k < 3; ++k) {
    const int segment = lp.find(lp_col::kSegmentedEndVolume, 0, 0, k);
    ASSERT_GE(segment, 0);
    EXPECT_EQ(lp.get_ub(segment), widths[k]);
    EXPECT_EQ(lp.get_lb(segment), 0.0);
    EXPECT_EQ(lp.get_cost(segment), costs[k]);
    EXPECT_EQ(lp.find_element(sum_row, segment), -1.0);
  }
  EXPECT_EQ(lp.find(lp_col::kSegmentedEndVolume, 0, 0, 3), -1);
  EXPECT_EQ(lp_check_program(sys), "");
}

// One point needs no segments: its value goes straight on the end volume, and its volume of 10
// plays no part.
TEST_F(EndValuation, OnePointCurveCostsItsValue) {
  tarq_reservoir& r = water.reservoir("R");
  r.water_value_input = curves_of({{{10.0, 25.0}}});
  reservoir_rows(r, 0.0, 300.0);
  TARQ_end_valuation_build(&sys, 0);
  EXPECT_EQ(LpBuilder(sys).get_cost(end_volume(r)), -25.0);
  EXPECT_EQ(LpBuilder(sys).find(lp_row::kSumEndVolumeSegment, 0, 0), -1);
}

TEST_F(EndValuation, ReservoirPenaltiesCostTheRaisedPenalty) {
  tarq_reservoir& r = water.reservoir("R");
  r.water_value_input = curves_of({{{0.0, 20.0}}});
  LpBuilder lp(sys);
  for (int t = 0; t < lp.step_count(); ++t) lp.find_or_add(lp_row::kReservoirStorage, t, 0, 0);
  reservoir_rows(r, 0.0, 300.0);
  sys.settings->disable_rsv_penalties = 0;
  sys.settings->rsv_penalty_cost = 50.0;
  TARQ_end_valuation_build(&sys, 0);
  const int end_penalty = lp.find(lp_col::kReservoirEndPenalty, lp.step_count() - 1, 0, 0, 1);
  ASSERT_GE(end_penalty, 0);
  // Ten times the only coefficient, 10 x 20 = 200, is above the 50 set, so the raised penalty is
  // what the column costs.
  EXPECT_EQ(lp.get_cost(end_penalty), 200.0);
}

TEST_F(EndValuation, PenaltyRaisedToTenTimesTheHighestCoefficient) {
  std::FILE* log = std::tmpfile();
  sys.output_channels.version_header_written = 1;
  sys.output_channels.time_header_written = 1;
  // All output slots lead to one temporary file, so the message is found whichever channel it goes
  // to.
  for (std::FILE*& slot : sys.output_channels.slots) slot = log;
  tarq_reservoir& r = water.reservoir("R");
  r.water_value_input = curves_of({{{0.0, 20.0}}});
  sys.settings->rsv_penalty_cost = 50.0;
  sys.settings->disable_rsv_penalties = 0;
  // The penalty is raised to 200 in all four calls that follow, but the message comes from the
  // last one alone. The three before it each differ in one condition: the iterations done, the
  // second argument and the plant code.
  sys.iterations_done = 2;
  EXPECT_EQ(TARQ_end_valuation_penalty(&sys, 0), 200.0);
  sys.iterations_done = 1;
  EXPECT_EQ(TARQ_end_valuation_penalty(&sys, 1), 200.0);
  sys.settings->plant_code = 2;
  EXPECT_EQ(TARQ_end_valuation_penalty(&sys, 0), 200.0);
  sys.settings->plant_code = 0;
  EXPECT_EQ(TARQ_end_valuation_penalty(&sys, 0), 200.0);  // the one that prints
  // Ten times 3336 is 33360, well below 1e7, so the setting stands and nothing is raised.
  r.water_value_input = curves_of({{{0.0, 3336.0}}});
  sys.settings->rsv_penalty_cost = 1e7;
  EXPECT_EQ(TARQ_end_valuation_penalty(&sys, 0), 1e7);
  std::fflush(log);
  std::rewind(log);
  std::string text;
  for (int c = std::fgetc(log); c != EOF; c = std::fgetc(log)) text += static_cast<char>(c);
  const std::string message =
      "The reservoir penalty cost (50.00 currency/Mm3) is lower than 10 times the highest water value coefficient in "
      "the system (20.00 currency/Mm3). The penalty cost is set to 10 times the value of this coefficient for "
      "safety.\n";
  // The second search starts one character after the first hit, so a repeated message would be
  // found.
  ASSERT_NE(text.find(message), std::string::npos) << text;
  EXPECT_EQ(text.find(message, text.find(message) + 1), std::string::npos) << "printed once";
}

TEST_F(EndValuation, SingleEndWaterValueLowersTheEndVolumeCost) {
  tarq_reservoir& a = water.reservoir("A");
  tarq_reservoir& b = water.reservoir("B");
  reservoir_rows(a, 0.0, 10.0);
  reservoir_rows(b, 0.0, 10.0);
  a.end_water_value = 7.0;
  a.end_water_value_unit = 132;  // NOK/MM3
  b.end_water_value = 2.0;
  b.end_water_value_unit = 128;  // NOK/MWH
  // An end value per MWh needs the conversion factor to become one per Mm3: 2 x 1200 = 2400. The
  // value of A is per Mm3 already and is used as it stands.
  b.energy_conversion_factor = 1200.0;
  TARQ_end_valuation_build(&sys, 0);
  // Runs after the build, since it lowers the cost of end volume columns that must exist by then.
  TARQ_reservoir_end_value_cost(&sys, 0);
  EXPECT_EQ(LpBuilder(sys).get_cost(end_volume(a)), -7.0);
  EXPECT_EQ(LpBuilder(sys).get_cost(end_volume(b)), -2400.0);
}

// What the program gives an end volume, worked by hand: the segments of a
// curve fill most valuable first, whatever their order on the curve.
TEST_F(EndValuation, TheEndVolumeValueIsWhatTheProgramGivesIt) {
  struct Case {
    std::vector<std::pair<double, double>> curve;  // empty: no curve
    double volume;
    double value;
  };
  const Case cases[] = {
      {{{0.0, 40.0}, {100.0, 20.0}, {250.0, 10.0}}, 150.0, 100.0 * 40.0 + 50.0 * 20.0},
      {{{0.0, 40.0}, {100.0, 20.0}, {250.0, 10.0}}, 300.0, 100.0 * 40.0 + 150.0 * 20.0 + 50.0 * 10.0},
      {{{0.0, 5.0}, {10.0, 30.0}}, 20.0, 20.0 * 30.0},  // the unbounded last segment is worth more
      {{{0.0, 40.0}, {100.0, 20.0}}, 0.0, 0.0},
      {{{10.0, 25.0}}, 4.0, 100.0},  // one point: its value for every Mm3
      {{}, 4.0, 4.0 * 12.0},         // no curve: the global water value
  };
  for (const Case& c : cases) {
    // A new reservoir for each case, named by the case's place in the array, so no curve carries
    // over from the case before.
    tarq_reservoir& r = water.reservoir("R" + std::to_string(&c - cases));
    r.calc_global_water_value = 12.0;
    if (!c.curve.empty()) r.water_value_input = curves_of({c.curve});
    EXPECT_DOUBLE_EQ(TARQ_reservoir_end_volume_value(r, c.volume), c.value) << r.name;
  }
  // A single end water value adds its own, also to a reservoir of a cut
  // group, whose curve its group's cuts value.
  tarq_reservoir& cut = water.reservoir("C");
  cut.water_value_input = curves_of({{{0.0, 40.0}}});
  cut_group* group = TARQ_cut_group_create(&sys, "G");
  cut.cuts = group;
  cut.end_water_value = 7.0;
  cut.end_water_value_unit = 132;  // NOK/MM3
  // Only the single value counts: 3 x 7 = 21. The curve would have added 3 x 40, but it belongs to
  // the cuts.
  EXPECT_DOUBLE_EQ(TARQ_reservoir_end_volume_value(cut, 3.0), 21.0);
}

TEST_F(EndValuation, RiverWaterInTransitValuedBelow) {
  tarq_reservoir& below = water.reservoir("BELOW");
  below.water_value_input = curves_of({{{0.0, 11.0}}});
  below.energy_conversion_factor = 1.5;
  tarq_river river("RIVER");
  river.delayed_water_value = 0.0;
  river.delayed_water_energy_value = 30.0;
  // A river value of 0 counts as not given. The water is then worth the first value of the
  // reservoir below plus the energy value converted by that reservoir's factor: 11 + 30 x 1.5 =
  // 56.
  EXPECT_DOUBLE_EQ(TARQ_river_delayed_water_value(&sys, river, below, 0), 11.0 + 30.0 * 1.5);
  river.delayed_water_value = 4.0;
  // A value given on the river itself is taken alone, without the reservoir below or the energy
  // term.
  EXPECT_DOUBLE_EQ(TARQ_river_delayed_water_value(&sys, river, below, 0), 4.0);
}

TEST_F(EndValuation, ReservoirTimeDelayAfterTheLastStepIsValued) {
  tarq_reservoir& r = water.reservoir("R");
  r.water_value_input = curves_of({{{0.0, 9.0}, {5.0, 1.0}}});
  LpBuilder lp(sys);
  // The row lies one past the last step, for water that arrives after the horizon. The build ties
  // its column to this row and prices it at the curve's first value, 9.
  const int delay_row = lp.find_or_add(lp_row::kReservoirTimeDelay, lp.step_count(), 0, 0);
  TARQ_end_valuation_build(&sys, 0);
  const int column = lp.find(lp_col::kReservoirSumTimeDelay, lp.step_count(), 0, 0);
  ASSERT_GE(column, 0);
  EXPECT_EQ(lp.get_cost(column), -9.0);
  EXPECT_EQ(lp.get_ub(column), kLpInfinity);
  EXPECT_EQ(lp.find_element(delay_row, column), 1.0);
}

TEST_F(EndValuation, OverflowCostsTheValueLostThroughTheSpillGate) {
  tarq_reservoir& upper = water.reservoir("UPPER");
  tarq_gate& spill = water.gate("SPILL", 1);
  tarq_reservoir& lower = water.reservoir("LOWER");
  tarq_reservoir& alone = water.reservoir("ALONE");
  water.link(upper, spill);
  water.link(spill, lower);
  upper.water_value_input = curves_of({{{0.0, 40.0}}});
  lower.water_value_input = curves_of({{{0.0, 15.0}}});
  alone.water_value_input = curves_of({{{0.0, 40.0}}});
  LpBuilder lp(sys);
  const int last = lp.step_count() - 1;
  const int upper_over = lp.find_or_add(lp_col::kVolumeOverLimit, last, 0, 0);
  // The index counts reservoirs only, so the gate between them takes no number and ALONE is 2.
  const int alone_over = lp.find_or_add(lp_col::kVolumeOverLimit, last, 0, 2);
  TARQ_end_valuation_build(&sys, 0);
  // Spilled water still reaches LOWER, where it is worth 15, so the loss is 40 - 15 = 25. ALONE
  // has no gate to spill through and loses the full 40.
  EXPECT_EQ(lp.get_cost(upper_over), 25.0);
  EXPECT_EQ(lp.get_cost(alone_over), 40.0);
}

// ---- Cuts ----

class Cuts : public EndValuation {
 protected:
  // One energy market selling at `price` at every step; the group with the
  // reservoir R and cut sets at the given price levels, two cuts each.
  cut_group& group_with_sets(double price, std::vector<double> levels) {
    TARQ_MULTI_MARKET* market = TARQ_market_create(&sys, "SPOT");
    market->sale_price = series_of(std::vector<double>(3, price));
    TARQ_market_resolve_type(market);
    r = &water.reservoir("R");
    reservoir_rows(*r, 0.0, 100.0);
    cut_group* group = TARQ_cut_group_create(&sys, "G");
    group->reservoirs.push_back(r);
    // The link goes both ways: the group reads its cut coefficients from the reservoir, and the
    // reservoir's pointer keeps its curve from being built as segments.
    r->cuts = group;
    std::vector<std::vector<std::pair<double, double>>> rhs;
    std::vector<std::vector<std::pair<double, double>>> coefficients;
    for (std::size_t k = 0; k < levels.size(); ++k) {
      // In set k, cut 0 has right-hand side 100 + k and cut 1 has 200 + k. Their coefficients are
      // 2 + k at volume 10 and 1 + k at volume 20, so set 1 has coefficients 3 and 2.
      rhs.push_back({{0.0, 100.0 + k}, {1.0, 200.0 + k}});
      coefficients.push_back({{10.0, 2.0 + k}, {20.0, 1.0 + k}});
    }
    group->rhs = curves_of(rhs);
    // The reference value is the price level of the set, which the market price is compared with.
    for (std::size_t k = 0; k < levels.size(); ++k) group->rhs->curve(static_cast<int>(k)).set_reference_value(levels[k]);
    r->water_value_input = curves_of(coefficients);
    return *group;
  }
  // Set by group_with_sets and null before it; the watercourse made the reservoir, so it is not
  // deleted here.
  tarq_reservoir* r = nullptr;
};

// With a single set the price does not matter: level 99 is used with full weight although the
// market sells at 30.
TEST_F(Cuts, OneCutSetGivesOnlyTheUpColumn) {
  cut_group& group = group_with_sets(30.0, {99.0});
  TARQ_cut_groups_prepare(&sys);
  EXPECT_EQ(group.index_up[0], 0);
  EXPECT_EQ(group.index_down[0], -1);
  EXPECT_EQ(group.weight_up[0], 1.0);
  TARQ_end_valuation_build(&sys, 0);
  LpBuilder lp(sys);
  // The middle index tells the two cut columns apart, 1 for up and 0 for down.
  const int up = lp.find(lp_col::kCut, 0, 1, 0);
  ASSERT_GE(up, 0);
  EXPECT_EQ(lp.find(lp_col::kCut, 0, 0, 0), -1);
  EXPECT_EQ(lp.get_cost(up), 1.0);
  // The value of a cut can be negative, as both right-hand sides below are, so the column must be
  // free downwards.
  EXPECT_EQ(lp.get_lb(up), -kLpInfinity);
  // A reservoir in a cut group: no segments, no cost on its end volume.
  EXPECT_EQ(lp.find(lp_col::kSegmentedEndVolume, 0, 0, 0), -1);
  EXPECT_EQ(lp.get_cost(end_volume(*r)), 0.0);
  // Cut i: cut column + coefficient x end volume >= C(i) = x y - rhs.
  for (int i = 0; i < 2; ++i) {
    const int row = lp.find(lp_row::kCut, 0, i, 1, 0);
    ASSERT_GE(row, 0);
    EXPECT_EQ(sys.lp_matrix->get_row_sense(row), 'G');
    EXPECT_EQ(lp.find_element(row, up), 1.0);
    EXPECT_EQ(lp.find_element(row, end_volume(*r)), i == 0 ? 2.0 : 1.0);
    // The numbers are 20 - 100 = -80 for cut 0 and 20 - 200 = -180 for cut 1.
    EXPECT_EQ(lp.get_rhs(row), i == 0 ? 10.0 * 2.0 - 100.0 : 20.0 * 1.0 - 200.0);
  }
  EXPECT_EQ(lp_check_program(sys), "");
}

// Cut sets at price levels 20, 30 and 40.
struct PriceCase {
  double price;
  // Index of the cut set on this side of the price, or -1 when that side is not used.
  int up;
  int down;
  // The down set gets the rest, so the two weights sum to 1; with no up set this is 0.
  double weight_up;
};

class CutPrices : public Cuts, public testing::WithParamInterface<PriceCase> {};

TEST_P(CutPrices, WeightsAndCutColumns) {
  const PriceCase& c = GetParam();
  cut_group& group = group_with_sets(c.price, {20.0, 30.0, 40.0});
  TARQ_cut_groups_prepare(&sys);
  EXPECT_EQ(group.index_up[0], c.up);
  EXPECT_EQ(group.index_down[0], c.down);
  EXPECT_DOUBLE_EQ(group.weight_up[0], c.weight_up);
  EXPECT_DOUBLE_EQ(group.weight_down[0], c.down < 0 ? 0.0 : 1.0 - c.weight_up);
  TARQ_end_valuation_build(&sys, 0);
  LpBuilder lp(sys);
  // A column is built just where the preparation found a set, so an unused side leaves nothing in
  // the program.
  EXPECT_EQ(lp.find(lp_col::kCut, 0, 1, 0) >= 0, c.up >= 0);
  EXPECT_EQ(lp.find(lp_col::kCut, 0, 0, 0) >= 0, c.down >= 0);
}

// At 25 the price lies halfway, (25 - 20) / (30 - 20) = 0.5. Outside the levels the nearest set
// gets the full weight instead of an extrapolated one.
INSTANTIATE_TEST_SUITE_P(Cuts, CutPrices,
                         testing::Values(PriceCase{25.0, 1, 0, 0.5},          // between 20 and 30
                                         PriceCase{30.0 + 5e-7, 1, -1, 1.0},  // within 1e-6 of 30: that set alone
                                         PriceCase{45.0, -1, 2, 0.0},         // above every set: the nearest below
                                         PriceCase{5.0, 0, -1, 1.0}));        // below every set: the nearest above

TEST_F(Cuts, WeeklyInflowAdjustsTheRightHandSides) {
  cut_group& group = group_with_sets(30.0, {30.0});
  cut_inflow_series* series = TARQ_cut_inflow_series_create(&sys, "I");
  // Asking for a name a second time gives the existing series, not another one.
  EXPECT_EQ(TARQ_cut_inflow_series_create(&sys, "I"), series);
  series->reservoirs.push_back(r);
  group.inflow_series.push_back(series);
  r->inflow = series_of({10.0, 20.0, 30.0});
  // Each point holds a cut's reference inflow and its coefficient, one point per cut.
  series->cut_coeffs = curves_of({{{5.0, 0.5}, {6.0, 2.0}}});
  TARQ_cut_groups_prepare(&sys);
  // Three hourly steps: 168 x (10 + 20 + 30) x 0.0036 / 3.
  const double weekly = 168.0 * 60.0 * 0.0036 / 3.0;
  ASSERT_EQ(series->weekly_inflow.size(), 1u);
  // The mean inflow of 20 m3/s over a week of 168 hours, with 0.0036 Mm3 for each m3/s in an hour,
  // is 12.096 Mm3.
  EXPECT_DOUBLE_EQ(series->weekly_inflow[0], weekly);
  EXPECT_EQ(series->connected_inflow->get_value(2, 0), 30.0);
  EXPECT_EQ(series->connected_inflow->offsets(), (std::vector<int32_t>{0, 1, 2}));
  const XY& adjusted = group.adjusted_rhs[0].curve(0);
  // Inflow above the reference lowers the right-hand side: (5 - 12.096) x 0.5 = -3.548, which
  // takes -80 to -83.548. Cut 1 goes from -180 to -192.192 in the same way.
  EXPECT_DOUBLE_EQ(adjusted.y()[0], (5.0 - weekly) * 0.5 + 10.0 * 2.0 - 100.0);
  EXPECT_DOUBLE_EQ(adjusted.y()[1], (6.0 - weekly) * 2.0 + 20.0 * 1.0 - 200.0);
}

TEST_F(Cuts, EndValueFromTheBindingCutsAtTheEndVolumes) {
  cut_group& group = group_with_sets(30.0, {30.0});
  TARQ_cut_groups_prepare(&sys);
  r->storage = series_of({0.0, 0.0, 0.0, 50.0});  // point 3: the end of the last step
  // Needs both the prepared right-hand sides and the storage result, so it comes after them.
  TARQ_cut_groups_end_value(&sys);
  // C = (-80, -180) less (2, 1) x 50: cut 0 gives -180, cut 1 -230.
  EXPECT_DOUBLE_EQ(group.binding_value_up[0], -180.0);
  EXPECT_DOUBLE_EQ(group.expected_end_value, -180.0);
  EXPECT_EQ(group.binding_cut(0, 3, 0).first, 0);
  // A side without a cut set passes -1 and gets cut -1 with value 0, so callers need no test of
  // their own.
  EXPECT_EQ(group.binding_cut(-1, 3, 0), std::make_pair(-1, 0.0));
  // At volumes given otherwise (the simulator's): 20 Mm3 gives -120, cut 0.
  EXPECT_EQ(group.binding_cut_at(0, 0, [](const tarq_reservoir&) { return 20.0; }), std::make_pair(0, -120.0));
  TARQ_end_valuation_build(&sys, 0);
  // The build now takes the binding value off the right-hand side: -80 - (-180) = 100. With no end
  // value worked out beforehand the same row keeps its -80, so the order of the two calls changes
  // the program.
  EXPECT_EQ(LpBuilder(sys).get_rhs(LpBuilder(sys).find(lp_row::kCut, 0, 0, 1, 0)), -80.0 + 180.0);
}

TEST_F(Cuts, MissingCoefficientIsRefusedByName) {
  cut_group& group = group_with_sets(30.0, {30.0});
  // The right-hand sides still hold two cuts, so the second, counted from 0 as cut 1, lacks its
  // coefficient.
  r->water_value_input = curves_of({{{10.0, 2.0}}});  // one cut only
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_cut_groups_prepare(&sys); }),
            "Cut group G: R has no coefficient for cut 1 of cut set 0");
  (void)group;
}

}  // namespace
