// The builder interface and the program check: a small reservoir program
// written through lp_build.h alone and checked sound, the faults the check
// names, the builder table of the run layer, and the helpers builders share.
#include "lp/lp_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/lp_catalogue.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "run/lp_builder_table.h"
#include "tests/support/thrown_text.h"
#include "tests/support/test_numbers.h"

namespace {

using tarq_test::thrown_text;

using tarq_test::kNaN;

// A system with an axis of two steps of `step_hours` hours whose first
// iteration has sized its matrix store.
class LpBuildTest : public testing::Test {
 protected:
  void SetUp() override { fresh_program(); }
  // An empty program for the next iteration.
  void fresh_program() {
    lp_index_clear(&sys);
    lp_catalogue_clear(&sys);
    auto axis = std::make_unique<TimeResolution>();
    axis->start_time = "20260301000000000";
    axis->time_unit = 4;  // hours
    axis->step_count = 2;
    axis->step_lengths = {1, 3};
    axis->total_length = 4;
    sys.time_resolution = std::move(axis);
    sys.lp_matrix = std::make_unique<LpMatrix>();
    ASSERT_EQ(TARQ_size_lp_matrix(*sys.lp_matrix, sys), 0);
  }
  tarq_sys sys{nullptr};
};

// What the reservoir program keeps for the fault cases.
struct ReservoirProgram {
  int storage[2];
  int balance[2];
  int outflow_element;  // coefficient of step 0's discharge in its balance
};

// A reservoir over two steps: storage at each step's end, a discharge with
// two segments into a plant and a spill, the water balance per step, the
// storage kept below a limit by a penalty pair, and an end value on the last
// storage. Written through the builder interface only.
ReservoirProgram build_reservoir(LpBuilder& lp) {
  constexpr int s = 0;
  constexpr int r = 0;
  constexpr int g = 0;
  const double start_volume = 2.0;  // Mm3
  const double inflow = 10.0;       // m3/s
  ReservoirProgram program{};
  for (int t = 0; t < lp.step_count(); ++t) {
    const int storage = lp.find_or_add(lp_col::kReservoirStorage, t, s, r);
    lp.set_bounds(storage, 0.0, 5.0);
    const int balance = lp.find_or_add(lp_row::kReservoirStorage, t, s, r);
    lp.set_sense(balance, 'E');
    lp.set_rhs(balance, lp.flow_to_volume(t, inflow));
    if (t == 0) lp.add_to_rhs(balance, start_volume);
    lp.add_element(balance, storage, 1.0);
    if (t > 0) lp.add_element(balance, lp.find(lp_col::kReservoirStorage, t - 1, s, r), -1.0);
    for (int segment = 0; segment < 2; ++segment) {
      const int discharge = lp.add(lp_col::kGateDischarge, t, s, g, segment);
      lp.set_column(discharge, 0.001 * segment, 20.0, 0.0);
      lp.add_element(balance, discharge, lp.flow_to_volume(t, 1.0));
      if (t == 0 && segment == 0) program.outflow_element = lp.find_element_id(balance, discharge);
    }
    const int spill = lp.add(lp_col::kGateSpillDischarge, t, s, g);
    lp.set_column(spill, 0.01, kLpInfinity, 0.0);
    lp.add_element(balance, spill, lp.flow_to_volume(t, 1.0));
    // storage - up + down = 4 lets the storage leave 4 Mm3 at a price.
    const int limit = lp.find_or_add(lp_row::kRsvVolumeSchedule, t, s, r);
    lp.set_rhs(limit, 4.0);
    lp.add_element(limit, storage, 1.0);
    lp.add_penalty_pair(lp_col::kReservoirPenalty, {limit, 100.0, 50.0}, t, s, r);
    program.storage[t] = storage;
    program.balance[t] = balance;
  }
  lp.add_to_cost(program.storage[1], -30.0);
  return program;
}

TEST_F(LpBuildTest, ReservoirProgramThroughTheInterfaceIsSound) {
  LpBuilder lp(sys);
  const ReservoirProgram p = build_reservoir(lp);
  EXPECT_EQ(lp_check_program(sys), "");
  const LpMatrix& m = *sys.lp_matrix;
  EXPECT_EQ(m.columns, 2 * (1 + 2 + 1 + 2));
  EXPECT_EQ(m.rows, 2 * 2);
  EXPECT_DOUBLE_EQ(lp.get_rhs(p.balance[0]), 2.0 + 0.036);
  EXPECT_DOUBLE_EQ(lp.get_rhs(p.balance[1]), 3 * 0.036);
  EXPECT_DOUBLE_EQ(lp.find_element(p.balance[1], p.storage[0]), -1.0);
  EXPECT_EQ(sys.lp_catalogue.name(true, p.storage[1]), "rsv7");
  // The penalty pair: up (direction 1) with -1, down (0) with +1.
  const int up = lp.find(lp_col::kReservoirPenalty, 1, 0, 0, kLpUp);
  const int down = lp.find(lp_col::kReservoirPenalty, 1, 0, 0, kLpDown);
  const int limit = lp.find(lp_row::kRsvVolumeSchedule, 1, 0, 0);
  EXPECT_DOUBLE_EQ(lp.find_element(limit, up), -1.0);
  EXPECT_DOUBLE_EQ(lp.find_element(limit, down), 1.0);
  EXPECT_DOUBLE_EQ(lp.get_cost(up), 100.0);
  EXPECT_DOUBLE_EQ(lp.get_cost(down), 50.0);
  EXPECT_DOUBLE_EQ(lp.get_ub(down), kLpInfinity);
  // The query view: every storage column of scenario 0, reservoir 0.
  const LpQueryView storages = lp.query(lp_col::kReservoirStorage, kLpAny, 0, kLpAny);
  ASSERT_EQ(storages.count(), 2);
  EXPECT_EQ(storages.wildcards(), 2);
  std::vector<std::vector<int>> seen;
  for (const LpQueryView::Record record : storages) {
    seen.push_back({record.number, record.values[0], record.values[1]});
  }
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{p.storage[0], 0, 0}, {p.storage[1], 1, 0}}));
  EXPECT_TRUE(lp.query(lp_row::kJunctionBalance, kLpAny, kLpAny, kLpAny).empty());
}

// Each fault in an otherwise sound program is named by the LP name of its
// column or row.
TEST_F(LpBuildTest, CheckNamesTheFirstFaultByItsLpName) {
  const struct {
    const char* fault;
    std::function<void(LpBuilder&, const ReservoirProgram&)> spoil;
    const char* text;
  } cases[] = {
      {"NaN coefficient", [](LpBuilder& lp, const ReservoirProgram& p) { lp.add_to_element(p.outflow_element, kNaN); },
       "row C1 has the coefficient nan of column gtq2."},
      {"infinite coefficient",
       [](LpBuilder& lp, const ReservoirProgram& p) {
         lp.add_element(p.balance[1], p.storage[1], std::numeric_limits<double>::infinity());
       },
       "row C3 has the coefficient inf of column rsv7."},
      {"lower bound above upper",
       [](LpBuilder& lp, const ReservoirProgram& p) { lp.set_lb(p.storage[1], 6.0); },
       "column rsv7 has the lower bound 6 above its upper bound 5."},
      {"NaN bound", [](LpBuilder& lp, const ReservoirProgram& p) { lp.set_ub(p.storage[0], kNaN); },
       "column rsv1 has the bounds [0, nan]."},
      {"NaN cost", [](LpBuilder& lp, const ReservoirProgram& p) { lp.set_cost(p.storage[0], kNaN); },
       "column rsv1 has the objective coefficient nan."},
      {"NaN right-hand side", [](LpBuilder& lp, const ReservoirProgram& p) { lp.add_to_rhs(p.balance[1], kNaN); },
       "row C3 has the right-hand side nan."},
      {"empty row", [](LpBuilder& lp, const ReservoirProgram&) { lp.add(lp_row::kJunctionBalance, 0, 0, 3); },
       "row C5 has no coefficient."},
      {"unused column",
       [](LpBuilder& lp, const ReservoirProgram&) { lp.add(lp_col::kGateSlack, 1, 0, 0); },
       "column gtsl13 is in no row and has no objective coefficient."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    fresh_program();
    LpBuilder lp(sys);
    const ReservoirProgram p = build_reservoir(lp);
    c.spoil(lp, p);
    EXPECT_EQ(lp_check_program(sys), c.text);
    EXPECT_EQ(thrown_text([&] { lp_check_after(sys, "reservoir_build_lp"); }),
              std::string("The LP program is not sound after reservoir_build_lp: ") + c.text);
  }
}

TEST_F(LpBuildTest, RowsLeftEmptyOnPurposeAndUnusedColumnsWithCostPass) {
  LpBuilder lp(sys);
  build_reservoir(lp);
  const int empty = lp.add(lp_row::kJunctionBalance, 0, 0, 3);
  lp.allow_empty_row(empty);
  const int costed = lp.add(lp_col::kGateSlack, 1, 0, 0);
  lp.set_column(costed, 5.0, 1.0, 0.0);
  EXPECT_EQ(lp_check_program(sys), "");
  EXPECT_EQ(thrown_text([&] { lp.allow_empty_row(-4); }),
            "Fatal model building error when allowing an empty row, row_id = -4.");
  // Sizing for the next iteration forgets which rows were allowed.
  TARQ_size_lp_matrix(*sys.lp_matrix, sys);
  EXPECT_TRUE(sys.lp_matrix->empty_rows.empty());
}

TEST_F(LpBuildTest, FindAddAndFindOrAddAnswerAsTheRegistry) {
  LpBuilder lp(sys);
  EXPECT_EQ(lp.find(lp_col::kReservoirLevel, 0, 0, 4), kLpNotFound);
  const int level = lp.add(lp_col::kReservoirLevel, 0, 0, 4);
  EXPECT_EQ(lp.add(lp_col::kReservoirLevel, 0, 0, 4), kLpExists);
  EXPECT_EQ(lp.find_or_add(lp_col::kReservoirLevel, 0, 0, 4), level);
  EXPECT_EQ(lp.find(lp_col::kReservoirLevel, 0, 0, 4), level);
  EXPECT_EQ(sys.lp_matrix->columns, 1);
  // Kinds with their own tuple length, the same number for row and column.
  const int dynamic = lp.add(lp_row::kRsvDynamicLevelLimit, 0, 0, 60, 0, 1);
  EXPECT_EQ(lp.find(lp_row::kRsvDynamicLevelLimit, 0, 0, 60, 0, 1), dynamic);
  EXPECT_EQ(lp.find_or_add(lp_row::kThermalMinUptime, 0, 0, 2, 0), dynamic + 1);
  // Shared descriptions get distinct names for distinct kinds.
  EXPECT_EQ(lp_row::kReservoirTactical3.number, 3);
  EXPECT_EQ(lp_row::kReservoirTactical4.number, 4);
  EXPECT_EQ(lp_row::kGroupDischarge253.number, 253);
  EXPECT_EQ(lp_row::kGroupDischarge255.number, 255);
  // A -4 or -1 reaching the matrix store is refused there.
  EXPECT_EQ(thrown_text([&] { lp.set_cost(kLpExists, 1.0); }), "Fatal model building error when setting CC, var_id = -4.");
  EXPECT_EQ(thrown_text([&] { lp.set_bounds(level, 2.0, 1.0); }),
            "Fatal model building error when setting UB lower than LB, var_id = 0.");
  EXPECT_EQ(lp.get_ub(level), 0.0);
}

TEST_F(LpBuildTest, CoefficientChangesKeepOneElementPerCell) {
  LpBuilder lp(sys);
  const int v = lp.add(lp_col::kReservoirLevel, 0, 0, 0);
  const int r = lp.add(lp_row::kReservoirLevel, 0, 0, 0);
  lp.set_element(r, v, 2.0);
  lp.set_element(r, v, 3.0);
  const int element = lp.find_element_id(r, v);
  lp.change_element(element, 0.5);
  lp.add_to_element(element, 0.25);
  EXPECT_EQ(sys.lp_matrix->elements, 1);
  EXPECT_DOUBLE_EQ(lp.find_element(r, v), 3.75);
  EXPECT_EQ(thrown_text([&] { lp.add_to_element(-1, 1.0); }),
            "Fatal model building error when changing A element, element_id = -1.");
}

TEST_F(LpBuildTest, StepLengthsAndUnitConversions) {
  const LpBuilder lp(sys);
  EXPECT_EQ(lp.step_count(), 2);
  EXPECT_DOUBLE_EQ(lp.step_hours(0), 1.0);
  EXPECT_DOUBLE_EQ(lp.step_hours(1), 3.0);
  EXPECT_DOUBLE_EQ(lp.flow_to_volume(1, 100.0), 100.0 * 3 * 3600 * 1e-6);
  EXPECT_DOUBLE_EQ(lp.volume_to_flow(1, 1.08), 100.0);
  EXPECT_DOUBLE_EQ(lp.power_to_energy(1, 20.0), 60.0);
  EXPECT_DOUBLE_EQ(lp.energy_to_power(1, 60.0), 20.0);
  EXPECT_EQ(thrown_text([&] { lp.step_hours(2); }), "Time step 2 is outside the run's 2 steps.");
  EXPECT_EQ(thrown_text([&] { lp.flow_to_volume(-1, 1.0); }), "Time step -1 is outside the run's 2 steps.");
}

TEST(LpBuilder, NeedsARegistryAndAMatrixStore) {
  tarq_sys sys{nullptr};
  EXPECT_EQ(thrown_text([&] { LpBuilder lp(sys); }),
            "LP builders need the system's index registry and a sized matrix store.");
}

TEST(LpBuilder, SeriesValueWhenGiven) {
  // Three points, one per step.
  TimeSeries values(1, 0, 0, "20260301000000000", 4, 0, 0, 0, 3, false);
  values.set_first_row_value(0, 7.0);
  values.set_first_row_value(1, kValueNotGiven);
  values.set_first_row_value(2, -2.5);
  TimeSeries flags(1, 0, 0, "20260301000000000", 4, 0, 0, 0, 3, false);
  flags.set_first_row_value(0, 1.0);
  flags.set_first_row_value(1, 1.0);
  flags.set_first_row_value(2, 0.0);
  const struct {
    const char* what;
    const TimeSeries* series;
    const TimeSeries* flags;
    int t;
    std::optional<double> value;
  } cases[] = {
      {"given", &values, nullptr, 0, 7.0},
      {"not given (1e40)", &values, nullptr, 1, std::nullopt},
      {"given, negative", &values, nullptr, 2, -2.5},
      {"flag on", &values, &flags, 0, 7.0},
      {"flag off", &values, &flags, 2, std::nullopt},
      {"no series", nullptr, nullptr, 0, std::nullopt},
      {"past the last point", &values, nullptr, 3, std::nullopt},
      {"before the first point", &values, nullptr, -1, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lp_given_value(c.series, c.t, 0, c.flags), c.value) << c.what;
    EXPECT_EQ(lp_value_or(c.series, c.t, 0, 99.0, c.flags), c.value.value_or(99.0)) << c.what;
  }
  EXPECT_FALSE(is_given(kValueNotGiven));
  EXPECT_TRUE(is_given(0.0));
}

// ---- The run layer's builder table ----

int spoiling_builder(const LpBuildCall& call) {
  LpBuilder lp(*call.system);
  lp.add(lp_row::kJunctionBalance, call.step, call.scenario, 0);  // a row without coefficients
  return 2;
}

TEST(LpBuilderTable, OneRowPerBuilderInIdOrder) {
  const auto table = lp_builder_table();
  ASSERT_EQ(table.size(), static_cast<std::size_t>(LpBuilderId::kCount));
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(table[i].id), i);
    EXPECT_NE(std::string(table[i].name), "");
  }
  EXPECT_STREQ(lp_builder(LpBuilderId::kReservoir).name, "reservoir_build_lp");
  EXPECT_EQ(lp_builder(LpBuilderId::kReservoir).stage, LpBuildStage::kPerStep);
  EXPECT_EQ(lp_builder(LpBuilderId::kContracts).stage, LpBuildStage::kBeforeSteps);
  EXPECT_EQ(lp_builder(LpBuilderId::kMultiObject).stage, LpBuildStage::kAfterSteps);
}

// Every row of the table has its function (checked when the table is
// compiled); a row a caller hands in without one is refused by name.
TEST_F(LpBuildTest, ARowWithoutFunctionIsRefusedByName) {
  const LpBuilderEntry empty{LpBuilderId::kJunction, "junction_build_lp", LpBuildStage::kPerStep, nullptr};
  EXPECT_EQ(thrown_text([&] { lp_run_builder(empty, {&sys, 1, 0, 0}); }),
            "The LP builder junction_build_lp was given without a function.");
}

// The setting "check_lp" makes the table check the program after a builder.
TEST_F(LpBuildTest, CheckSettingChecksAfterEveryBuilder) {
  const LpBuilderEntry spoiling{LpBuilderId::kJunction, "junction_build_lp", LpBuildStage::kPerStep,
                                &spoiling_builder};
  const LpBuildCall call{&sys, 1, 0, 1};
  EXPECT_EQ(sys.settings->check_lp, 0);
  EXPECT_EQ(lp_run_builder(spoiling, call), 2);
  sys.settings->check_lp = 1;
  EXPECT_EQ(thrown_text([&] { lp_run_builder(spoiling, call); }),
            "The LP program is not sound after junction_build_lp: row C1 has no coefficient.");
}

}  // namespace
