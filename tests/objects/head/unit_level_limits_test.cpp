// Water-level limits of generators and pumps: the rows on the storage column
// of the reservoir above or below the plant, limits in metres, % and Mm3,
// the on-off term of every needle combination, the incremental description,
// flags, sides that are no reservoir, and the run's call of the builder.
#include <gtest/gtest.h>

#include "core/values/not_given.h"
#include "core/values/unit_codes.h"
#include "objects/head/unit_level_limit_rows.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "run/run_capabilities.h"
#include "tests/objects/head/unit_limit_model.h"

namespace {


class UnitLevelLimits : public tarq_test::UnitLimitModel {
 protected:
  int row(LpRowKind<4> kind, int t, int unit = 0) { return lp().find(kind, t, 0, 0, unit); }
  void build(int t) { TARQ_unit_level_limit_rows(&sys, t, 0); }
};

TEST_F(UnitLevelLimits, UpstreamMinimumInMetresIsTheVolumeAtThatLevelWhileTheGeneratorRuns) {
  generator_.upstream_min = limit({300.0}, unit::METER);
  program({1});
  const int on = unit_column(lp_col::kGenOnOff, 1, 0);
  build(1);
  const int r = row(lp_row::kGenUpstreamMin, 1);
  ASSERT_GE(r, 0);
  EXPECT_EQ(sense(r), 'G');
  EXPECT_EQ(lp().get_rhs(r), 0.0);
  EXPECT_EQ(coefficient(r, storage(upper_, 1)), 1.0);
  EXPECT_DOUBLE_EQ(coefficient(r, on), -12.0);
  EXPECT_EQ(elements(r), 2);
  EXPECT_EQ(lp_check_program(sys), "");
}

TEST_F(UnitLevelLimits, DownstreamMaximumInPercentBindsOnlyWhileTheGeneratorRuns) {
  generator_.downstream_max = limit({40.0}, unit::PERCENT);
  program({0});
  const int on = unit_column(lp_col::kGenOnOff, 0, 0);
  build(0);
  const int r = row(lp_row::kGenDownstreamMax, 0);
  ASSERT_GE(r, 0);
  EXPECT_EQ(sense(r), 'L');
  EXPECT_EQ(lp().get_rhs(r), 50.0);  // V <= 50 when off, V + 30 <= 50 when on
  EXPECT_EQ(coefficient(r, storage(lower_, 0)), 1.0);
  EXPECT_DOUBLE_EQ(coefficient(r, on), 30.0);
  EXPECT_EQ(lp_check_program(sys), "");
}

TEST_F(UnitLevelLimits, ANeedleGeneratorPutsTheTermOnEveryCombination) {
  tarq_generator& pelton_unit = pelton(station_, "Pelton", 100.0);
  pelton_unit.upstream_min = limit({12.0}, unit::MM3);
  program({2});
  const int first = unit_column(lp_col::kGenOnOff, 2, TARQ_needle_comb_unit_index(&sys, 0, 1, 0));
  const int second = unit_column(lp_col::kGenOnOff, 2, TARQ_needle_comb_unit_index(&sys, 0, 1, 1));
  ASSERT_NE(first, second);
  build(2);
  const int r = row(lp_row::kGenUpstreamMin, 2, 1);
  ASSERT_GE(r, 0);
  EXPECT_EQ(coefficient(r, first), -12.0);
  EXPECT_EQ(coefficient(r, second), -12.0);
  EXPECT_EQ(row(lp_row::kGenUpstreamMin, 2, 0), -1);  // G1 has no limit
}

// Incremental description: the right-hand side follows the latest
// solution's production; an idle unit keeps a row that does not bind.
TEST_F(UnitLevelLimits, IncrementalDescriptionSwitchesByTheLatestProduction) {
  struct Case {
    const char* name;
    double production;
    double upstream_rhs;
    double downstream_rhs;
  };
  const Case cases[] = {
      {"idle", 0.0, 0.0, 50.0},
      {"running", 5.0, 12.0, 20.0},
  };
  for (const Case& c : cases) {
    incremental_description();
    generator_.upstream_min = limit({300.0}, unit::METER);
    generator_.downstream_max = limit({40.0}, unit::PERCENT);
    generator_.production = series({c.production});
    program({3});
    build(3);
    const int up = row(lp_row::kGenUpstreamMin, 3);
    const int down = row(lp_row::kGenDownstreamMax, 3);
    ASSERT_GE(up, 0) << c.name;
    ASSERT_GE(down, 0) << c.name;
    EXPECT_DOUBLE_EQ(lp().get_rhs(up), c.upstream_rhs) << c.name;
    EXPECT_DOUBLE_EQ(lp().get_rhs(down), c.downstream_rhs) << c.name;
    EXPECT_EQ(elements(up), 1) << c.name;
    EXPECT_EQ(elements(down), 1) << c.name;
  }
}

TEST_F(UnitLevelLimits, ALimitCountsWhereItsFlagIsOnAndItsValueGiven) {
  struct Case {
    const char* name;
    double value;
    bool with_flag;
    double flag;
    bool row;
  };
  const Case cases[] = {
      {"no flag series", 300.0, false, 0.0, true},
      {"flag on", 300.0, true, 1.0, true},
      {"flag off", 300.0, true, 0.0, false},
      {"not given", kValueNotGiven, false, 0.0, false},
  };
  for (const Case& c : cases) {
    generator_.upstream_min = limit({c.value}, unit::METER);
    generator_.upstream_min_flag = c.with_flag ? series({c.flag}) : nullptr;
    program({0});
    unit_column(lp_col::kGenOnOff, 0, 0);
    build(0);
    EXPECT_EQ(row(lp_row::kGenUpstreamMin, 0) >= 0, c.row) << c.name;
  }
}

TEST_F(UnitLevelLimits, PumpLimitsOnTheirOwnOnOffColumn) {
  tarq_pump& unit = add_pump("P1");
  unit.upstream_max = limit({310.0}, unit::METER);  // 16 Mm3 of 20
  unit.downstream_min = limit({10.0}, unit::MM3);
  program({4});
  const int on = unit_column(lp_col::kPumpOnOff, 4, 0);
  build(4);
  const int up = row(lp_row::kPumpUpstreamMax, 4);
  const int down = row(lp_row::kPumpDownstreamMin, 4);
  ASSERT_GE(up, 0);
  ASSERT_GE(down, 0);
  EXPECT_EQ(sense(up), 'L');
  EXPECT_EQ(lp().get_rhs(up), 20.0);
  EXPECT_EQ(coefficient(up, storage(upper_, 4)), 1.0);
  EXPECT_DOUBLE_EQ(coefficient(up, on), 4.0);
  EXPECT_EQ(sense(down), 'G');
  EXPECT_EQ(lp().get_rhs(down), 0.0);
  EXPECT_EQ(coefficient(down, storage(lower_, 4)), 1.0);
  EXPECT_EQ(coefficient(down, on), -10.0);
  EXPECT_EQ(lp_check_program(sys), "");
}

TEST_F(UnitLevelLimits, PumpIncrementalRowsFollowTheLatestConsumption) {
  incremental_description();
  tarq_pump& unit = add_pump("P1");
  unit.downstream_min = limit({10.0}, unit::MM3);
  unit.consumption = series({0.0, 7.0});
  program({0, 1});
  build(0);
  build(1);
  EXPECT_EQ(lp().get_rhs(row(lp_row::kPumpDownstreamMin, 0)), 0.0);
  EXPECT_EQ(lp().get_rhs(row(lp_row::kPumpDownstreamMin, 1)), 10.0);
}

// The pump rows make the storage column they need; the generator rows only
// look it up.
TEST_F(UnitLevelLimits, OnlyPumpRowsMakeAMissingStorageColumn) {
  tarq_pump& unit = add_pump("P1");
  unit.upstream_max = limit({310.0}, unit::METER);
  generator_.upstream_min = limit({300.0}, unit::METER);
  program({});
  build(5);
  EXPECT_GE(storage(upper_, 5), 0);
  EXPECT_EQ(coefficient(row(lp_row::kPumpUpstreamMax, 5), storage(upper_, 5)), 1.0);
  EXPECT_EQ(coefficient(row(lp_row::kGenUpstreamMin, 5), storage(upper_, 5)), 0.0);
}

TEST_F(UnitLevelLimits, OnlyAReservoirSideMeasuresALimit) {
  const tarq_reservoir* above = level_limit_reservoir(station_.record->inputs[0], 300.0);
  EXPECT_EQ(above, &upper_);
  EXPECT_EQ(level_limit_reservoir(nullptr, 300.0), nullptr);
  EXPECT_EQ(level_limit_reservoir(generator_.plant->record, 300.0), nullptr);  // a plant record
}

// Above a plant, a tunnel network of two reservoirs with ranges 100 - 120 m
// (10 Mm3) and 110 - 130 m (20 Mm3): a limit is measured in the smaller
// reservoir whose range holds it; 115 m is 7.5 Mm3 of the first, 125 m is
// 15 Mm3 of the second, 140 m lies in neither and builds no row.
TEST_F(UnitLevelLimits, ATunnelSideMeasuresTheLimitInTheNetworkReservoirThatHoldsIt) {
  tarq_plant& below_tunnel = plant("Below tunnel");
  tarq_generator& unit = generator("G2");
  connect(below_tunnel, unit);
  tarq_reservoir& first = reservoir("First");
  first.lrl = 100.0;
  first.hrl = 120.0;
  first.max_vol = 10.0;
  tarq_reservoir& second = reservoir("Second");
  second.lrl = 110.0;
  second.hrl = 130.0;
  second.max_vol = 20.0;
  ObjectRecord* headrace = TARQ_tunnel_create(sys, "Headrace");
  ObjectRecord* branch = TARQ_tunnel_create(sys, "Branch");
  TARQ_link_objects(first.record, headrace);
  TARQ_link_objects(headrace, below_tunnel.record);
  TARQ_link_objects(second.record, branch);
  TARQ_link_objects(branch, below_tunnel.record);
  TARQ_create_tunnel_networks(sys);
  EXPECT_EQ(level_limit_reservoir(headrace, 115.0), &first);
  EXPECT_EQ(level_limit_reservoir(headrace, 112.0), &first);  // in both ranges: the smaller
  EXPECT_EQ(level_limit_reservoir(headrace, 125.0), &second);
  EXPECT_EQ(level_limit_reservoir(headrace, 140.0), nullptr);
  second.max_vol = 10.0;
  EXPECT_EQ(level_limit_reservoir(headrace, 112.0), &first);  // equal sizes: the first
  second.max_vol = 20.0;

  for (const double metres : {115.0, 125.0, 140.0}) {
    unit.upstream_min = limit({metres}, unit::METER);
    program({0});
    reservoir_columns(first, 0);
    reservoir_columns(second, 0);
    const int on = unit_column(lp_col::kGenOnOff, 0, 0, 1);
    build(0);
    const int r = lp().find(lp_row::kGenUpstreamMin, 0, 0, 1, 0);
    if (metres == 140.0) {
      EXPECT_EQ(r, -1);
      continue;
    }
    ASSERT_GE(r, 0) << metres;
    const tarq_reservoir& measured = metres == 115.0 ? first : second;
    EXPECT_EQ(coefficient(r, storage(measured, 0)), 1.0);
    EXPECT_NEAR(coefficient(r, on), metres == 115.0 ? -7.5 : -15.0, 1e-9);
  }
}

// The run calls the builder at every step of a model with a level limit.
TEST_F(UnitLevelLimits, TheRunBuildsTheRowsThroughItsCapability) {
  program({1});
  unit_column(lp_col::kGenOnOff, 1, 0);
  EXPECT_EQ(TARQ_run_builder(&sys, "The unit level limits", 1, 0), 0);
  EXPECT_EQ(row(lp_row::kGenUpstreamMin, 1), -1);  // no limit: not called
  generator_.upstream_min = limit({300.0}, unit::METER);
  EXPECT_EQ(TARQ_run_builder(&sys, "The unit level limits", 1, 0), 0);
  EXPECT_GE(row(lp_row::kGenUpstreamMin, 1), 0);
}

}  // namespace
