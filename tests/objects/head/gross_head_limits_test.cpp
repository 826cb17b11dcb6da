// Gross-head limits of generators and pumps: minimum rows on the level
// columns above and below the plant, maximum rows that leave the head free
// while the unit is off, startup rows on the levels before the step (and on
// the start levels at step 0), needle combinations, the incremental
// description, missing level columns, tunnel sides and the run's calls.
#include <gtest/gtest.h>

#include <map>

#include "objects/head/gross_head_limit_rows.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "run/run_capabilities.h"
#include "tests/objects/head/unit_limit_model.h"

namespace {

constexpr int kUpper = 0;  // reservoir indices: made in this order
constexpr int kLower = 1;

class GrossHeadLimits : public tarq_test::UnitLimitModel {
 protected:
  // The key ends with the unit's position in the plant and the reservoirs above and below it, so
  // each pair of reservoirs can have a row of its own.
  int row(LpRowKind<6> kind, int t, int unit = 0, int a = kUpper, int b = kLower) {
    return lp().find(kind, t, 0, 0, unit, a, b);
  }
  void build(int t) { TARQ_gross_head_limit_rows(&sys, t, 0); }
  void build_startup(int t) { TARQ_startup_gross_head_rows(&sys, t, 0); }

  // Whether the values meet the row.
  bool met(int r, const std::map<int, double>& values) {
    double sum = 0.0;
    // A column left out of the values counts as zero, so a caller has to give every column of the
    // row that matters.
    for (const auto& [column, value] : values) sum += coefficient(r, column) * value;
    // Any sense other than 'L' is read as "at least", so the check does not suit equality rows.
    // The 1e-9 absorbs rounding when a row is met exactly.
    return sense(r) == 'L' ? sum <= lp().get_rhs(r) + 1e-9 : sum >= lp().get_rhs(r) - 1e-9;
  }
};

TEST_F(GrossHeadLimits, MinimumHeadBindsWhileTheGeneratorRuns) {
  // 250 m is more than the levels here can give, at most 220 m. That does no harm, as the row is
  // only inspected and the program is not solved.
  generator_.gross_head_min = series({250.0});
  program({1});
  const int on = unit_column(lp_col::kGenOnOff, 1, 0);
  build(1);
  const int r = row(lp_row::kGenGrossHeadMin, 1);
  ASSERT_GE(r, 0);
  EXPECT_EQ(sense(r), 'G');
  EXPECT_EQ(lp().get_rhs(r), 0.0);
  EXPECT_EQ(coefficient(r, level(upper_, 1)), 1.0);
  EXPECT_EQ(coefficient(r, level(lower_, 1)), -1.0);
  // The row reads above - below - 250 x on >= 0: it asks for 250 m while the unit runs, and only
  // for a head that is not negative while it is off.
  EXPECT_EQ(coefficient(r, on), -250.0);
  EXPECT_EQ(elements(r), 3);
  EXPECT_EQ(lp_check_program(sys), "");
}

// Levels: above 270 - 320 m, below 100 - 110 m, so the head lies within
// 160 - 220 m and M is 220.
TEST_F(GrossHeadLimits, MaximumHeadBindsOnlyWhileTheGeneratorRuns) {
  generator_.gross_head_max = series({180.0});
  program({0});
  const int on = unit_column(lp_col::kGenOnOff, 0, 0);
  build(0);
  const int r = row(lp_row::kGenGrossHeadMax, 0);
  ASSERT_GE(r, 0);
  EXPECT_EQ(sense(r), 'L');
  EXPECT_DOUBLE_EQ(lp().get_rhs(r), 220.0);
  // M less the limit, 220 - 180 = 40. With the unit on, head + 40 <= 220 leaves 180 m; with it
  // off, 220 m is the highest head possible, so the row does not bind.
  EXPECT_DOUBLE_EQ(coefficient(r, on), 40.0);
  const int up = level(upper_, 0);
  const int down = level(lower_, 0);
  // The four corners give heads of 170, 160, 220 and 210 m. The first two pass in both states, the
  // last two only while the unit is off.
  for (const double above : {270.0, 320.0}) {
    for (const double below : {100.0, 110.0}) {
      const bool within = above - below <= 180.0;
      EXPECT_TRUE(met(r, {{up, above}, {down, below}, {on, 0.0}})) << above << " " << below;
      EXPECT_EQ(met(r, {{up, above}, {down, below}, {on, 1.0}}), within) << above << " " << below;
    }
  }
  EXPECT_EQ(lp_check_program(sys), "");
}

// A level column bounded only through its defining row on the storage
// column: its range over the storage bounds sets M.
TEST_F(GrossHeadLimits, TheCeilingFollowsTheLevelRowOverTheStorageBounds) {
  generator_.gross_head_max = series({150.0});
  program({0});
  LpBuilder b = lp();
  // Without a finite upper bound the column itself says nothing about the highest level, so M has
  // to come from the row added next, which must be in place before the build.
  b.set_bounds(level(upper_, 0), 0.0, kLpInfinity);
  const int defining = b.add(lp_row::kReservoirLevel, 0, 0, kUpper);  // level - 2.5 V = 270: 270 - 320 m
  b.set_sense(defining, 'E');
  b.set_rhs(defining, 270.0);
  b.add_element(defining, level(upper_, 0), 1.0);
  b.add_element(defining, storage(upper_, 0), -2.5);
  const int on = unit_column(lp_col::kGenOnOff, 0, 0);
  build(0);
  const int r = row(lp_row::kGenGrossHeadMax, 0);
  EXPECT_DOUBLE_EQ(lp().get_rhs(r), 220.0);
  // The defining row reaches 320 m at the storage's upper bound, so M is 320 - 100 = 220 again,
  // and 220 - 150 = 70.
  EXPECT_DOUBLE_EQ(coefficient(r, on), 70.0);
}

// Without an on/off column in the rows, the state is a constant taken from the production result,
// and it moves the right-hand side instead of a coefficient. Idle gives the limits that do not
// bind, 0 and 220; a production of 8 gives the real ones, 170 and 180.
TEST_F(GrossHeadLimits, IncrementalDescriptionSwitchesByTheLatestProduction) {
  struct Case {
    const char* name;
    double production;
    double min_rhs;
    double max_rhs;
  };
  const Case cases[] = {
      {"idle", 0.0, 0.0, 220.0},
      {"running", 8.0, 170.0, 180.0},
  };
  for (const Case& c : cases) {
    incremental_description();
    generator_.gross_head_min = series({170.0});
    generator_.gross_head_max = series({180.0});
    generator_.production = series({c.production});
    program({2});
    build(2);
    const int min_row = row(lp_row::kGenGrossHeadMin, 2);
    const int max_row = row(lp_row::kGenGrossHeadMax, 2);
    ASSERT_GE(min_row, 0) << c.name;
    ASSERT_GE(max_row, 0) << c.name;
    EXPECT_DOUBLE_EQ(lp().get_rhs(min_row), c.min_rhs) << c.name;
    EXPECT_DOUBLE_EQ(lp().get_rhs(max_row), c.max_rhs) << c.name;
    // The two level columns only; a third entry would mean that an on/off term was still there.
    EXPECT_EQ(elements(min_row), 2) << c.name;
    EXPECT_EQ(elements(max_row), 2) << c.name;
  }
}

TEST_F(GrossHeadLimits, ANeedleGeneratorPutsTheTermOnEveryCombination) {
  tarq_generator& unit = pelton(station_, "Pelton", 200.0);
  unit.gross_head_min = series({190.0});
  program({0});
  // The unit is the plant's second, at position 1, and each of its needle combinations has an
  // on/off column under an index of its own.
  const int first = unit_column(lp_col::kGenOnOff, 0, TARQ_needle_comb_unit_index(&sys, 0, 1, 0));
  const int second = unit_column(lp_col::kGenOnOff, 0, TARQ_needle_comb_unit_index(&sys, 0, 1, 1));
  build(0);
  const int r = row(lp_row::kGenGrossHeadMin, 0, 1);
  ASSERT_GE(r, 0);
  // One row carries the columns of both combinations, so whichever is on brings in the full 190 m.
  EXPECT_EQ(coefficient(r, first), -190.0);
  EXPECT_EQ(coefficient(r, second), -190.0);
}

TEST_F(GrossHeadLimits, AReservoirWithoutALevelColumnTakesNoPart) {
  generator_.gross_head_min = series({250.0});
  generator_.gross_head_max = series({300.0});
  generator_.gross_head_max_flag = series({0.0});
  // Starts an empty program and adds columns for the upper reservoir alone, where program() would
  // give both reservoirs theirs.
  tarq_test::fresh_program(sys);
  reservoir_columns(upper_, 0);  // none below
  build(0);
  EXPECT_EQ(row(lp_row::kGenGrossHeadMin, 0), -1);
  // The same limits with both level columns present. The minimum row now appears, which shows that
  // the missing column kept it away before; the maximum stays out because its flag is 0.
  program({0});
  build(0);
  EXPECT_GE(row(lp_row::kGenGrossHeadMin, 0), 0);
  EXPECT_EQ(row(lp_row::kGenGrossHeadMax, 0), -1);  // flagged off
}

TEST_F(GrossHeadLimits, PumpRowsOnThePumpOnOffColumn) {
  tarq_pump& unit = add_pump("P1");
  unit.gross_head_min = series({165.0});
  unit.gross_head_max = series({200.0});
  program({1});
  const int on = unit_column(lp_col::kPumpOnOff, 1, 0);
  build(1);
  const int min_row = row(lp_row::kPumpGrossHeadMin, 1);
  const int max_row = row(lp_row::kPumpGrossHeadMax, 1);
  EXPECT_EQ(coefficient(min_row, on), -165.0);
  // The same M as for the generator, 220, less the pump's limit: 220 - 200 = 20.
  EXPECT_DOUBLE_EQ(coefficient(max_row, on), 20.0);
  EXPECT_DOUBLE_EQ(lp().get_rhs(max_row), 220.0);
  // Pump and generator both stand at position 0 of the plant, and only the row kind tells them
  // apart; the generator has no limit here and gets no row.
  EXPECT_EQ(row(lp_row::kGenGrossHeadMin, 1), -1);
}

TEST_F(GrossHeadLimits, AStartAfterStepZeroReadsTheLevelsOfTheStepBefore) {
  generator_.startup_gross_head_min = series({200.0});
  // Both steps need their columns: the start is in step 3, but its row reads the levels of step 2.
  program({2, 3});
  const int start = unit_column(lp_col::kGenStartup, 3, 0);
  build_startup(3);
  const int r = row(lp_row::kGenStartupGrossHeadMin, 3);
  ASSERT_GE(r, 0);
  EXPECT_EQ(sense(r), 'G');
  EXPECT_EQ(lp().get_rhs(r), 0.0);
  EXPECT_EQ(coefficient(r, level(upper_, 2)), 1.0);
  EXPECT_EQ(coefficient(r, level(lower_, 2)), -1.0);
  // The levels of the starting step itself must stay out, as they already depend on what the unit
  // does after the start.
  EXPECT_EQ(coefficient(r, level(upper_, 3)), 0.0);
  EXPECT_EQ(coefficient(r, start), -200.0);
}

// Step 0 takes the start levels of both reservoirs, however each start is
// given: the upper one by its level, the lower one by its volume.
TEST_F(GrossHeadLimits, AStartInStepZeroReadsTheStartLevels) {
  upper_.start_head = 300.0;
  lower_.start_vol = 25.0;  // 105 m
  generator_.startup_gross_head_min = series({150.0});
  program({0});
  const int start = unit_column(lp_col::kGenStartup, 0, 0);
  build_startup(0);
  const int r = row(lp_row::kGenStartupGrossHeadMin, 0);
  ASSERT_GE(r, 0);
  // The start levels are known numbers, so they move to the right-hand side: 300 - 105 - 150 x
  // start >= 0 becomes -150 x start >= -195. The start is allowed here, since 195 m is more than
  // the 150 m asked for.
  EXPECT_DOUBLE_EQ(lp().get_rhs(r), 105.0 - 300.0);
  EXPECT_EQ(coefficient(r, start), -150.0);
  // Only the start column is left in the row; no level column takes part in step 0.
  EXPECT_EQ(elements(r), 1);
  EXPECT_EQ(lp_check_program(sys), "");
}

TEST_F(GrossHeadLimits, NoStartRowsInStepZeroWithoutAStartColumnOrInTheIncrementalDescription) {
  upper_.start_head = 300.0;
  lower_.start_vol = 25.0;
  generator_.startup_gross_head_min = series({150.0});
  program({0});
  // The limit and both start levels are given, so the missing start column alone keeps the row
  // away.
  build_startup(0);
  EXPECT_EQ(row(lp_row::kGenStartupGrossHeadMin, 0), -1);
  incremental_description();
  generator_.production = series({10.0});
  program({0});
  // This time the start column is there, so the missing row is due to the incremental description.
  unit_column(lp_col::kGenStartup, 0, 0);
  build_startup(0);
  EXPECT_EQ(row(lp_row::kGenStartupGrossHeadMin, 0), -1);
}

TEST_F(GrossHeadLimits, PumpStartupRowsOnThePumpStartColumn) {
  tarq_pump& unit = add_pump("P1");
  unit.startup_gross_head_min = series({175.0});
  // The pump starts in step 1, so step 0 has to be in the program to supply the levels that the
  // row reads.
  program({0, 1});
  const int start = unit_column(lp_col::kPumpStartup, 1, 0);
  build_startup(1);
  const int r = row(lp_row::kPumpStartupGrossHeadMin, 1);
  ASSERT_GE(r, 0);
  EXPECT_EQ(coefficient(r, start), -175.0);
  EXPECT_EQ(coefficient(r, level(upper_, 0)), 1.0);
}

// Below a tunnel whose network holds two reservoirs (Low A, Low B; indices
// 2 and 3) the minimum head holds against each: one row per pair.
TEST_F(GrossHeadLimits, ATunnelSideTakesEveryReservoirOfItsNetwork) {
  tarq_plant& above_tunnel = plant("Above tunnel");
  tarq_generator& unit = generator("G2");
  connect(above_tunnel, unit);
  tarq_reservoir& low_a = reservoir("Low A");
  tarq_reservoir& low_b = reservoir("Low B");
  // The volumes and levels have to be set before reservoir_columns() below makes the columns from
  // these reservoirs.
  for (tarq_reservoir* r : {&low_a, &low_b}) {
    r->max_vol = 10.0;
    r->lrl = 100.0;
    r->hrl = 110.0;
  }
  ObjectRecord* tailrace = TARQ_tunnel_create(sys, "Tailrace");
  ObjectRecord* link = TARQ_tunnel_create(sys, "Link");
  TARQ_link_objects(upper_.record, above_tunnel.record);
  TARQ_link_objects(above_tunnel.record, tailrace);
  TARQ_link_objects(tailrace, low_a.record);
  TARQ_link_objects(low_a.record, link);
  TARQ_link_objects(link, low_b.record);
  // Has to follow all the links, since it gathers the reservoirs that the tunnels join; Low B is
  // reached only through Low A and the second tunnel.
  TARQ_create_tunnel_networks(sys);
  EXPECT_EQ(plant_side_reservoirs(tailrace), (std::vector<int>{2, 3}));
  unit.gross_head_min = series({100.0});
  program({0});
  // The two low reservoirs get their columns by separate calls after program(), which starts the
  // program anew.
  reservoir_columns(low_a, 0);
  reservoir_columns(low_b, 0);
  // The last argument is the plant: this unit belongs to the second one, at index 1, and the rows
  // below are looked up under the same index.
  const int on = unit_column(lp_col::kGenOnOff, 0, 0, 1);
  build(0);
  for (const tarq_reservoir* below : {&low_a, &low_b}) {
    const int r = lp().find(lp_row::kGenGrossHeadMin, 0, 0, 1, 0, kUpper, below->reservoir_index);
    ASSERT_GE(r, 0) << below->name;
    EXPECT_EQ(coefficient(r, level(upper_, 0)), 1.0);
    EXPECT_EQ(coefficient(r, level(*below, 0)), -1.0);
    // Both rows carry the term of the same on/off column, so a running unit has to meet the 100 m
    // against Low A and Low B at once.
    EXPECT_EQ(coefficient(r, on), -100.0);
  }
}

TEST_F(GrossHeadLimits, TheRunBuildsTheRowsThroughItsCapabilities) {
  // The startup limit at step 1 reads the levels of step 0, so both steps are needed although only
  // step 1 is built.
  program({0, 1});
  unit_column(lp_col::kGenOnOff, 1, 0);
  unit_column(lp_col::kGenStartup, 1, 0);
  generator_.gross_head_min = series({250.0});
  generator_.startup_gross_head_min = series({200.0});
  // The run finds a builder by this text, so it has to match the registered name exactly; the test
  // expects 0 from each call and then looks for the row it should have made.
  EXPECT_EQ(TARQ_run_builder(&sys, "The gross-head limits", 1, 0), 0);
  EXPECT_EQ(TARQ_run_builder(&sys, "The startup gross-head limits", 1, 0), 0);
  EXPECT_GE(row(lp_row::kGenGrossHeadMin, 1), 0);
  EXPECT_GE(row(lp_row::kGenStartupGrossHeadMin, 1), 0);
}

}  // namespace
