// Needle-combination generators in the program: one LP unit per
// combination in the full description with the rows that tie them (start,
// stop, "Pelton exclusive"), their limits, schedules and plant periods; the
// committed combination alone in the incremental description.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/time/time_resolution.h"
#include "core/values/gravity.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/commitment/unit_min_up_down.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/needle/needle_generator_lp.h"
#include "tests/objects/production_model.h"
#include "tests/support/fresh_program.h"
#include "tests/support/thrown_text.h"

namespace {

constexpr double kGrossHead = 100.0;
constexpr int kCombinations = 3;

class NeedleLp : public ProductionModel {
 protected:
  NeedleLp() : plant_(plant("Station")), generator_(generator("Pelton")) {
    record_ = plant_.record;
    connect(plant_, generator_);
    generator_.type = 8;
    // Combination j runs 1 + 2j to 2 + 2j m3/s at 90 % at the head.
    for (int j = 0; j < kCombinations; ++j) {
      tarq_needle_comb& nc = needle_comb("N" + std::to_string(j));
      nc.p_max = p(low(j) + 1.0);
      nc.turb_eff_curves = curves({curve(kGrossHead, {low(j), low(j) + 1.0}, {90.0, 90.0})});
      connect(generator_, nc);
    }
    plant_.gross_head = series({kGrossHead});
    tarq_global_settings& settings = *sys.settings;
    settings.plant_code = 0;
    settings.universal_mip = 0;
    settings.linear_startup = 1;
    settings.universal_strict_pq_uploading = 0;
    settings.build_pq_curve_eff_order = 1;
    settings.pq_upper_convex_flag = 1;
    generator_.startcost_const = 100;
    generator_.initial_state = 0;
    TARQ_build_needle_comb_unit_table(&sys);
    tarq_test::fresh_program(sys);
  }

  static double low(int j) { return 1.0 + 2.0 * j; }
  static double p(double q) { return 0.9 * 0.001 * kDefaultGravity * kGrossHead * q; }
  // Combination j's original curve: its discharge range on the line of 90 %.
  static std::unique_ptr<XY> original(int j) {
    return std::make_unique<XY>(std::vector<double>{low(j), low(j) + 1.0},
                                std::vector<double>{p(low(j)), p(low(j) + 1.0)}, 108, 104);
  }

  int build(int t) {
    return pq_build_needle_generator_from_curves(sys, record_, 0, t, 0, nullptr, PlantWaterLinks{}, work_, original);
  }
  int build_incremental(int t) {
    return pq_build_needle_generator_incremental_from_curves(sys, record_, 0, t, 0, nullptr, PlantWaterLinks{},
                                                             original);
  }

  int unit(int j) { return TARQ_needle_comb_unit_index(&sys, 0, 0, j); }
  LpBuilder lp() { return LpBuilder(sys); }
  template <typename Kind>
  int at(Kind kind, int t, int u = 0) {
    return lp().find(kind, t, 0, 0, u);
  }
  int on(int j, int t) { return at(lp_col::kGenOnOff, t, unit(j)); }
  double coefficient(int row, int column) { return lp().find_element(row, column); }
  int elements_in_row(int row) {
    int n = 0;
    for (int c = 0; c < sys.lp_matrix->columns; ++c) n += lp().find_element_id(row, c) >= 0 ? 1 : 0;
    return n;
  }
  char sense(int row) { return sys.lp_matrix->get_row_sense(row); }
  std::vector<int> built_units(int t) {
    std::vector<int> units;
    for (int u = 0; u < kCombinations; ++u) {
      if (at(lp_col::kGeneratorProduction, t, u) >= 0) units.push_back(u);
    }
    return units;
  }
  double value(const std::unique_ptr<TimeSeries>& series, int t = 0) { return series->get_value(t, 0); }

  tarq_plant& plant_;
  tarq_generator& generator_;
  ObjectRecord* record_ = nullptr;
  std::vector<double> work_ = std::vector<double>(kCombinations, 0.0);
};

// Three combinations over two hourly steps: units 0, 1 and 2 each with
// segments, production, on-off, P-Q and limit rows; at most one runs; the
// start row of step 1 counts the combinations running at 0 against those at
// 1, so that moving from one combination to another pays nothing.
TEST_F(NeedleLp, FullDescriptionBuildsOneUnitPerCombination) {
  ASSERT_EQ(build(0), 1);
  ASSERT_EQ(build(1), 1);
  EXPECT_EQ((std::vector<int>{unit(0), unit(1), unit(2)}), (std::vector<int>{0, 1, 2}));
  for (int u = 0; u < kCombinations; ++u) {
    EXPECT_GE(lp().query(lp_col::kGeneratorDischargeSegment, 1, 0, 0, u, kLpAny).count(), 1) << u;
    for (const int row : {at(lp_row::kPQRelation, 1, u), at(lp_row::kGeneratorProductionMinimum, 1, u),
                          at(lp_row::kGeneratorProductionMaximum, 1, u), at(lp_row::kGeneratorDischargeMinimum, 1, u),
                          at(lp_row::kGeneratorDischargeMaximum, 1, u)}) {
      EXPECT_GE(row, 0) << u;
    }
    EXPECT_DOUBLE_EQ(work_[static_cast<std::size_t>(u)], p(low(u) + 1.0)) << u;
  }
  const int exclusive = at(lp_row::kPeltonExclusive, 1);
  ASSERT_GE(exclusive, 0);
  EXPECT_EQ(sense(exclusive), 'L');
  EXPECT_EQ(lp().get_rhs(exclusive), 1.0);
  EXPECT_EQ(elements_in_row(exclusive), kCombinations);
  const int start = at(lp_row::kGeneratorStartup, 1);
  ASSERT_GE(start, 0);
  for (int j = 0; j < kCombinations; ++j) {
    EXPECT_EQ(coefficient(start, on(j, 0)), 1.0) << j;
    EXPECT_EQ(coefficient(start, on(j, 1)), -1.0) << j;
  }
  EXPECT_EQ(coefficient(start, at(lp_col::kGenStartup, 1)), 1.0);
  EXPECT_EQ(lp().get_cost(at(lp_col::kGenStartup, 1)), 100.0);
  EXPECT_EQ(lp_check_program(sys), "");
}

// Committed or scheduled, exactly one combination runs.
TEST_F(NeedleLp, CommittedGeneratorRunsExactlyOneCombination) {
  generator_.committed_work = series({1.0});
  ASSERT_EQ(build(0), 1);
  const int exclusive = at(lp_row::kPeltonExclusive, 0);
  EXPECT_EQ(sense(exclusive), 'E');
  EXPECT_EQ(elements_in_row(exclusive), kCombinations);
}

// At t = 0 a generator whose history ends at 5 MW ran: no start row; one
// whose history ends at 0 gets the row with the -1 terms of step 0 only.
TEST_F(NeedleLp, HistoryDecidesTheFirstStartRow) {
  generator_.historical_production = series({5.0});
  generator_.historical_production->set_history({-1}, {5.0});
  ASSERT_EQ(build(0), 1);
  EXPECT_EQ(at(lp_row::kGeneratorStartup, 0), -1);
  EXPECT_EQ(at(lp_col::kGenStartup, 0), -1);

  tarq_test::fresh_program(sys);
  generator_.historical_production->set_history({-2, -1}, {5.0, 0.0});
  ASSERT_EQ(build(0), 1);
  const int start = at(lp_row::kGeneratorStartup, 0);
  ASSERT_GE(start, 0);
  EXPECT_EQ(elements_in_row(start), kCombinations + 1);
  for (int j = 0; j < kCombinations; ++j) EXPECT_EQ(coefficient(start, on(j, 0)), -1.0) << j;
}

// The stop of the first step reads the same history as its start: a
// generator whose history ends running pays its stop when no combination
// runs (stop + the sum of on >= 1), though its "initial_state" says 0.
TEST_F(NeedleLp, HistoryDecidesTheFirstStopRowToo) {
  generator_.stopcost_const = 40;
  generator_.historical_production = series({5.0});
  generator_.historical_production->set_history({-1}, {5.0});
  ASSERT_EQ(generator_.initial_state, 0);
  ASSERT_EQ(build(0), 1);
  const int stop = at(lp_row::kGeneratorStop, 0);
  ASSERT_GE(stop, 0);
  EXPECT_EQ(lp().get_rhs(stop), 1.0);
  for (int j = 0; j < kCombinations; ++j) EXPECT_EQ(coefficient(stop, on(j, 0)), 1.0) << j;
}

// The discharge markers of the maximum and the minimum pick the last and
// the first combination.
TEST_F(NeedleLp, DischargeMarkersPickTheLastOrFirstCombination) {
  struct Case {
    double marker;
    std::vector<int> units;
  };
  for (const Case& c : {Case{1e42, {2}}, Case{1e43, {0}}}) {
    tarq_test::fresh_program(sys);
    generator_.discharge_schedule = series({c.marker});
    ASSERT_EQ(build(0), 1) << c.marker;
    EXPECT_EQ(built_units(0), c.units) << c.marker;
    EXPECT_EQ(lp().get_lb(on(c.units[0], 0)), 1.0);
  }
}

// Two steps in one plant period share the combinations' on-off columns;
// the start row of the second step holds the start column alone.
TEST_F(NeedleLp, PlantPeriodSharesOnOffColumns) {
  auto periods = std::make_unique<TimeResolution>();
  periods->time_unit = 4;
  periods->step_count = 2;
  periods->step_lengths = {2, kSteps - 2};
  periods->total_length = kSteps;
  plant_.own_time_resolution = std::move(periods);
  ASSERT_EQ(build(0), 1);
  ASSERT_EQ(build(1), 1);
  for (int j = 0; j < kCombinations; ++j) EXPECT_EQ(on(j, 1), -1) << j;
  const int start = at(lp_row::kGeneratorStartup, 1);
  ASSERT_GE(start, 0);
  EXPECT_EQ(elements_in_row(start), 1);
  EXPECT_EQ(coefficient(start, at(lp_col::kGenStartup, 1)), 1.0);
  EXPECT_EQ(elements_in_row(at(lp_row::kPeltonExclusive, 1)), kCombinations);
  EXPECT_EQ(lp_check_program(sys), "");
}

// The combinations' limits at the head: the generator's individual range
// spans those that can produce (1e20 and 0 when none can); a combination
// priced by production reports the generator's whole range.
TEST_F(NeedleLp, CombinationLimitsAndIndividualRange) {
  generator_.needle_combs[1]->production_cost = std::make_unique<XY>(std::vector<double>{0.0}, std::vector<double>{3.0}, 0, 0);
  ASSERT_EQ(build(0), 1);
  EXPECT_DOUBLE_EQ(value(generator_.min_prod_individual), p(low(0)));
  EXPECT_DOUBLE_EQ(value(generator_.max_prod_individual), p(low(2) + 1.0));
  const tarq_needle_comb& priced = *generator_.needle_combs[1];
  EXPECT_DOUBLE_EQ(value(priced.min_prod), p(low(0)));
  EXPECT_DOUBLE_EQ(value(priced.max_prod), p(low(2) + 1.0));
  EXPECT_DOUBLE_EQ(value(generator_.needle_combs[2]->min_prod), p(low(2)));
  EXPECT_EQ(lp().get_cost(at(lp_col::kGeneratorProduction, 0, 1)), 3.0);

  for (tarq_needle_comb* nc : generator_.needle_combs) nc->p_max = 0.0;
  tarq_test::fresh_program(sys);
  build(1);
  EXPECT_EQ(value(generator_.min_prod_individual, 1), 1e20);
  EXPECT_EQ(value(generator_.max_prod_individual, 1), 0.0);
}

// Unavailable under binary commitment with a stop cost of 500: every
// combination's on-off column of the step before costs 500.
TEST_F(NeedleLp, UnavailableGeneratorChargesItsStopOnTheStepBefore) {
  sys.settings->universal_mip = 1;
  generator_.stopcost_const = 500;
  ASSERT_EQ(build(0), 1);
  generator_.maintenance_flag = series({0.0, 1.0});
  EXPECT_EQ(build(1), 0);
  for (int j = 0; j < kCombinations; ++j) EXPECT_EQ(lp().get_cost(on(j, 0)), 500.0) << j;
  EXPECT_EQ(at(lp_row::kPeltonExclusive, 1), -1);
}

// Incremental: "committed_out" 2 builds the second combination alone under
// the generator's own unit, without commitment columns or rows.
TEST_F(NeedleLp, IncrementalBuildsTheCommittedCombinationAlone) {
  sys.settings->plant_code = 2;
  generator_.committed_out = series({2.0});
  ASSERT_EQ(build_incremental(0), 1);
  EXPECT_EQ(built_units(0), (std::vector<int>{0}));
  EXPECT_DOUBLE_EQ(lp().get_rhs(at(lp_row::kGeneratorDischargeMaximum, 0)), low(1) + 1.0);
  for (const int absent : {at(lp_col::kGenOnOff, 0), at(lp_col::kGenStartup, 0), at(lp_col::kGenStop, 0),
                           at(lp_row::kPeltonExclusive, 0), at(lp_row::kGeneratorStartup, 0)}) {
    EXPECT_EQ(absent, -1);
  }
  EXPECT_EQ(lp_check_program(sys), "");
}

TEST_F(NeedleLp, IncrementalWithoutCommittedCombinationThrows) {
  sys.settings->plant_code = 2;
  generator_.committed_out = series({0.0});
  EXPECT_EQ(tarq_test::thrown_text([&] { build_incremental(3); }),
            "No needle combination is committed for generator Pelton in time step 3");
  generator_.maintenance_flag = series({1.0});
  EXPECT_EQ(build_incremental(3), 0);
}

// A generator that ran before the horizon pays its stop at the first step
// when no combination runs: stop + the on-off columns >= 1; it gets no
// start row.
TEST_F(NeedleLp, GeneratorThatRanPaysItsStopWhenNoCombinationRuns) {
  generator_.initial_state = 1;
  generator_.stopcost_const = 40;
  ASSERT_EQ(build(0), 1);
  EXPECT_EQ(at(lp_row::kGeneratorStartup, 0), -1);
  const int stop = at(lp_row::kGeneratorStop, 0);
  ASSERT_GE(stop, 0);
  EXPECT_EQ(lp().get_rhs(stop), 1.0);
  for (int j = 0; j < kCombinations; ++j) EXPECT_EQ(coefficient(stop, on(j, 0)), 1.0) << j;
  EXPECT_EQ(lp().get_cost(at(lp_col::kGenStop, 0)), 40.0);
}

// Minimum down time over real combinations: a window sums each distinct
// on-off column once, so the three combinations of a plant period of two
// steps enter the window after it with coefficient 1, not 2.
TEST_F(NeedleLp, MinimumTimeWindowsSumEachCombinationOnce) {
  auto periods = std::make_unique<TimeResolution>();
  periods->time_unit = 4;
  periods->step_count = 3;
  periods->step_lengths = {2, 2, kSteps - 4};
  periods->total_length = kSteps;
  plant_.own_time_resolution = std::move(periods);
  for (int t = 0; t < 4; ++t) ASSERT_EQ(build(t), 1) << t;
  generator_.min_downtime = 120;
  TARQ_generator_min_up_down_time_rows(&sys, &generator_, 0);

  const auto windows = lp().query(lp_row::kMinUpDowntime145, 2, 0, 0, 0, kLpAny);
  ASSERT_GE(windows.count(), 1);
  for (const auto row : windows) {
    for (int j = 0; j < kCombinations; ++j) {
      EXPECT_EQ(coefficient(row.number, on(j, 0)), 1.0) << "row " << row.number << ", combination " << j;
      EXPECT_EQ(lp().find_element_id(row.number, on(j, 2)), -1) << j;
    }
  }
  EXPECT_EQ(lp_check_program(sys), "");
}

}  // namespace
