// The run driver with the real solver plug-in over a small program: a
// stand-in busbar builder (the busbar LP is not part of the library yet)
// buys the busbar's 10 MW load at 30 per MWh in each of three hourly steps.
// Also the construction pass's own rows and columns, the model preparation
// and models holding objects the run builds without terms.
#include "run/run_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "lp/run_hooks.h"
#include "records/generator/generator.h"
#include "records/lp_model.h"
#include "records/market/market.h"
#include "records/objective.h"
#include "records/plant/plant.h"
#include "records/power_system/busbar.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/scenario.h"
#include "run/construction_pass.h"
#include "run/input_overview.h"
#include "run/lp_builder_table.h"
#include "run/model_preparation.h"
#include "run/run_capabilities.h"
#include "tests/support/hourly_axis.h"
#include "tests/support/plugin_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kBalanceRow = 324;
constexpr int kBuyColumn = 150;
constexpr int kSaleColumn = 149;
constexpr int kPenaltyColumn = 215;
constexpr int kUniversalPenalty = 184;
constexpr double kLoad = 10.0;
constexpr double kPrice = 30.0;

// Balance row of every busbar at every step with the load on its right-hand
// side, met by a buy column.
int pending_at_build = -1;  // the pending message number when the busbars are built

int stand_in_busbars(const LpBuildCall& call) {
  tarq_sys* system = call.system;
  pending_at_build = TARQ_mess_pending_number(system);
  const int s = call.scenario;
  LpMatrix& m = *system->lp_matrix;
  for (int b = 0; b < static_cast<int>(system->busbars.size()); ++b) {
    for (int t = 0; t < system->time_resolution->step_count; ++t) {
      const int row = lp_index_get_row(system, kBalanceRow, t, s, b, kLpTupleEnd);
      m.set_row_sense(row, 'E');
      m.set_rhs(row, kLoad);
      const int buy = lp_index_get_var(system, kBuyColumn, t, s, b, 0, kLpTupleEnd);
      m.set_column(buy, kPrice, 1e20, 0.0);
      m.add_element(row, buy, 1.0);
    }
  }
  return 0;
}

class RunDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    tarq_test::prepare_plugin_run(sys(), 3);
    TARQ_install_run_builder("The busbar LP", stand_in_busbars);
  }
  void TearDown() override {
    TARQ_remove_run_builders();
    TarqFree(lib);
  }
  tarq_sys* sys() const { return lib->core.get(); }
  const MessageTypeDescriptor& message(int number) const { return *TARQ_mess_find_type(sys(), number); }
  int uses(int number) const { return message(number).use_count; }
  bool run(int iterations = 1) { return TARQ_optimize(sys(), 0, 0, 0, iterations); }
  bool command(const char* line) { return TarqExecuteCommand(lib, line); }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
  TarqSystem* lib = TarqInit(true, true);
};

TEST_F(RunDriver, SolvesTheProgramAndKeepsTheSolution) {
  EXPECT_TRUE(run());
  EXPECT_DOUBLE_EQ(sys()->lp_problem->objective_value, 3 * kLoad * kPrice);
  for (int t = 0; t < 3; ++t) EXPECT_DOUBLE_EQ(sys()->lp_problem->solution[static_cast<std::size_t>(t)], kLoad) << t;
  EXPECT_EQ(sys()->iterations_done, 1);
  EXPECT_EQ(sys()->solve_count, 1);
  EXPECT_EQ(sys()->settings->finished, 1);
  EXPECT_EQ(sys()->scenario_first_column, (std::vector<int>{0}));
  EXPECT_EQ(sys()->scenario_end_column, (std::vector<int>{3}));
  EXPECT_EQ(uses(1046), 1);
  EXPECT_EQ(message(1046).printed_texts[0].rfind("Time used in CPLEX ", 0), 0u);
  EXPECT_EQ(sys()->model_changed, 0);
  EXPECT_EQ(lp_index_find_row(sys(), kBalanceRow, 0, 0, 0, kLpTupleEnd), -1);  // the registry is emptied
}

// The head-optimisation message tells whether the program gets the terms
// ("power_head_optimization"), whatever "head_optimize" holds.
TEST_F(RunDriver, IterationMessagesFollowTheSettings) {
  struct Case {
    int plant_code, ramp_code, head_optimize, power_head_optimization;
    std::vector<int> messages;
  };
  const std::vector<Case> cases = {
      {0, -1, 1, 1, {1002, 1003, 1006, 1009, 1011}},
      {1, 0, 0, 1, {1002, 1004, 1007, 1009, 1011}},
      {2, 1, 1, 0, {1002, 1005, 1008, 1010, 1011}},
      {5, 2, 0, 0, {1002, 1005, 1010, 1011}},
  };
  const std::vector<int> all = {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011};
  for (const Case& c : cases) {
    sys()->settings->plant_code = c.plant_code;
    sys()->settings->ramp_code = c.ramp_code;
    sys()->settings->head_optimize = c.head_optimize;
    sys()->settings->power_head_optimization = c.power_head_optimization;
    std::vector<int> before;
    for (int number : all) before.push_back(uses(number));
    EXPECT_EQ(TARQ_iteration(sys(), 4), 0);
    std::vector<int> printed;
    for (std::size_t k = 0; k < all.size(); ++k) {
      if (uses(all[k]) > before[k]) printed.push_back(all[k]);
    }
    EXPECT_EQ(printed, c.messages) << "plant_code " << c.plant_code << " ramp_code " << c.ramp_code;
    lp_index_clear(sys());
  }
  EXPECT_EQ(message(1002).printed_texts[0], "Parameter settings: (4. iteration).\n");
  EXPECT_EQ(message(1011).printed_texts[0], "4. iteration.\n");
  EXPECT_TRUE(TARQ_is_full_mode(sys()) == false);
}

TEST_F(RunDriver, StartSimRunsItsCountAndALaterRunContinuesTheNumbering) {
  // A word after the count is refused with a warning and nothing runs.
  EXPECT_TRUE(command("start sim 3 5"));
  EXPECT_EQ(uses(1011), 0);
  EXPECT_TRUE(command("start sim 3"));
  EXPECT_EQ(uses(1011), 3);
  EXPECT_EQ(sys()->solve_count, 3);
  EXPECT_EQ(sys()->settings->max_iter, 3);
  EXPECT_EQ(sys()->settings->finished, 1);
  EXPECT_TRUE(command("start sim"));
  EXPECT_EQ(sys()->settings->max_iter, 4);
  EXPECT_EQ(sys()->iterations_done, 4);
  EXPECT_EQ(message(1011).printed_texts.back(), "4. iteration.\n");
  EXPECT_TRUE(sys()->last_run_ok);
}

int retries_left = 0;
int retrying_solver(tarq_sys* system, int /*iteration*/, char* status_text, bool /*has_mip*/) {
  status_text[0] = 'x';
  if (retries_left-- > 0) {
    system->settings->solve_again = 1;
    system->settings->finished = 0;
  } else {
    system->settings->finished = 1;
  }
  return 0;
}

TEST_F(RunDriver, APluginAskingToSolveAgainIsCalledAgainWithinTheStep) {
  sys()->lp_model->sim_mode = kLpSimBuildOnly;
  ASSERT_TRUE(run());
  sys()->lp_model->sim_mode = kLpSimSolveOnly;
  sys()->call_solver = retrying_solver;
  retries_left = 2;
  EXPECT_TRUE(run());
  EXPECT_EQ(uses(1046), 3);
  EXPECT_EQ(sys()->solve_count, 1);
  EXPECT_EQ(sys()->settings->solve_again, 0);
  EXPECT_EQ(sys()->average_objective->solver_status, "x");
}

// Every busbar sells without limit at 40 what it buys at 30: the program is
// unbounded.
int arbitrage_busbars(const LpBuildCall& call) {
  stand_in_busbars(call);
  tarq_sys* system = call.system;
  LpMatrix& m = *system->lp_matrix;
  for (int t = 0; t < system->time_resolution->step_count; ++t) {
    const int row = lp_index_get_row(system, kBalanceRow, t, call.scenario, 0, kLpTupleEnd);
    const int sale = lp_index_get_var(system, kSaleColumn, t, call.scenario, 0, 0, kLpTupleEnd);
    m.set_column(sale, -40.0, 1e20, 0.0);
    m.add_element(row, sale, -1.0);
  }
  return 0;
}

// The plug-in asks once for a solve with stronger scaling; that one ends
// unbounded again. Nothing is written back from the call that asked for the
// retry (it has no solution), the failure is printed and the run fails
// (the host test shows the printed 1420).
TEST_F(RunDriver, AnUnboundedProgramFailsTheRunWithoutWritingResults) {
  TARQ_remove_run_builders();
  TARQ_install_run_builder("The busbar LP", arbitrage_busbars);
  EXPECT_FALSE(run());
  EXPECT_EQ(uses(1017), 0);
  EXPECT_EQ(uses(1046), 2);
  EXPECT_EQ(message(1018).printed_texts,
            std::vector<std::string>{"CPLEX message. Code 4. Model has been proved either infeasible or unbounded\n"});
  EXPECT_EQ(TARQ_mess_pending_number(sys()), 0);  // 1420 was printed
}

TEST_F(RunDriver, AFailedRunRestoresTheModeAndRefusesTheNextStartSim) {
  sys()->dll_path = dir.path().string();  // no plug-in there
  sys()->saved_plant_code = 1;
  sys()->settings->plant_code = 0;
  EXPECT_FALSE(command("start sim"));  // the failed run fails the command
  EXPECT_EQ(uses(3510), 1);
  EXPECT_FALSE(sys()->last_run_ok);
  EXPECT_EQ(sys()->settings->plant_code, 1);
  EXPECT_EQ(sys()->iterations_done, 0);
  EXPECT_EQ(sys()->settings->finished, 1);

  sys()->settings->gravity = 9.5;
  const int solves = sys()->solve_count;
  EXPECT_FALSE(command("start sim"));
  // The handle's gravity is in force only while its command runs.
  EXPECT_EQ(TARQ_get_gravity(), kDefaultGravity);
  ASSERT_EQ(uses(3535), 1);
  EXPECT_EQ(message(3535).printed_texts[0], "Aborting start_sim command due to previous errors\n");
  EXPECT_EQ(sys()->solve_count, solves);
}

// Model testing as the first iteration sees it: a stand-in gives each
// status with 2 errors and 3 warnings (a pending warning for status 3).
int tested_status = 0;
int stand_in_model_test(tarq_sys* system, int /*s*/, int& errors, int& warnings) {
  errors = 2;
  warnings = 3;
  if (tested_status == 3) TARQ_mess_set_mess(system, 1212);
  return tested_status;
}

TEST_F(RunDriver, ModelTestingWarningsGoOnAndErrorsStopTheRun) {
  const RunHooks saved = TARQ_run_hooks();
  TARQ_run_hooks().test_model = stand_in_model_test;
  tested_status = 2;
  EXPECT_TRUE(run());
  EXPECT_EQ(message(1206).printed_texts, std::vector<std::string>{"Model testing gave 3 warnings.\n"});

  tested_status = 3;
  EXPECT_TRUE(command("set code /full"));
  EXPECT_TRUE(run());
  EXPECT_EQ(pending_at_build, 0);  // flushed before the build

  tested_status = 4;
  EXPECT_TRUE(command("set code /full"));
  const int solves = uses(1046);
  EXPECT_FALSE(run());
  EXPECT_EQ(uses(1046), solves);  // not solved
  // 1418 "Model testing gave 2 errors, 3 warnings." was made pending and,
  // as the reason the run failed, printed when it failed.
  EXPECT_EQ(uses(1418), 0);
  EXPECT_EQ(TARQ_mess_pending_number(sys()), 0);
  TARQ_run_hooks() = saved;
}

// Model testing runs before the first iteration of a run in the full
// description and before the first iteration after the input changed,
// in either description; a run on input it has seen tests nothing, and a
// test that failed is made again by the next run.
int model_tests = 0;
int counting_model_test(tarq_sys* system, int s, int& errors, int& warnings) {
  ++model_tests;
  return stand_in_model_test(system, s, errors, warnings);
}

TEST_F(RunDriver, AChangedInputIsTestedBeforeTheNextRunInEitherDescription) {
  const RunHooks saved = TARQ_run_hooks();
  TARQ_run_hooks().test_model = counting_model_test;
  tested_status = 0;
  model_tests = 0;
  ASSERT_TRUE(command("start sim 1"));
  EXPECT_EQ(model_tests, 1);
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 1"));
  EXPECT_EQ(model_tests, 1);  // nothing changed

  const int settings = TarqGetObjectIndex(lib, "global_settings", "global_settings");
  ASSERT_GE(settings, 0);
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, settings, TarqGetAttributeIndex(lib, "global_settings", "timelimit"), 600));
  tested_status = 4;
  EXPECT_FALSE(command("start sim 1"));
  EXPECT_EQ(model_tests, 2);  // tested in the incremental description, and failed
  // ("start sim" refuses every run after a failed one; the driver itself
  // may run again.)
  tested_status = 0;
  sys()->settings->plant_code = 2;
  EXPECT_TRUE(run());
  EXPECT_EQ(model_tests, 3);  // the input the failed test saw is tested again
  EXPECT_TRUE(run());
  EXPECT_EQ(model_tests, 3);
  TARQ_run_hooks() = saved;
}

TEST_F(RunDriver, BuildOnlyKeepsTheProgramForInspection) {
  sys()->lp_model->sim_mode = kLpSimBuildOnly;
  EXPECT_TRUE(run());
  EXPECT_EQ(sys()->solve_count, 0);
  EXPECT_EQ(lp_index_find_row(sys(), kBalanceRow, 2, 0, 0, kLpTupleEnd), 2);
  EXPECT_EQ(sys()->lp_model->n_rows, 3);
  EXPECT_EQ(sys()->lp_model->n_columns, 3);
  EXPECT_EQ(sys()->lp_model->row_type, (std::vector<int>{kBalanceRow, kBalanceRow, kBalanceRow}));
}

// A solve-only run of a fresh model has nothing to solve: it fails and says
// so with a numbered error; a failing run whose step left no message ends
// with one naming the failure.
TEST_F(RunDriver, SolveOnlyWithoutAProgramFailsWithANumberedError) {
  sys()->lp_model->sim_mode = kLpSimSolveOnly;
  int iteration = 0;
  int status = 0;
  EXPECT_FALSE(TARQ_solve_timed(sys(), iteration, status));
  EXPECT_EQ(status, 5);
  EXPECT_FALSE(run());
  EXPECT_EQ(sys()->settings->finished, 1);
  EXPECT_EQ(message(3535).printed_texts,
            (std::vector<std::string>{"Nothing to solve: no program has been built (lp_model sim_mode 1 builds one)\n"}));

  sys()->lp_model->sim_mode = kLpSimBuildOnly;
  ASSERT_TRUE(run());
  sys()->lp_model->sim_mode = kLpSimSolveOnly;
  sys()->call_solver = nullptr;  // no plug-in: the solve fails without a message of its own
  const int errors = TARQ_mess_errors_printed(sys());
  EXPECT_FALSE(run());
  EXPECT_EQ(TARQ_mess_errors_printed(sys()), errors + 1);
  EXPECT_EQ(message(3535).printed_texts.back(), "The run failed: no solution was found and none is reported\n");
}

TEST_F(RunDriver, ARowContradictingABoundFailsTheSolveAndIsListed) {
  sys()->lp_model->sim_mode = kLpSimBuildOnly;
  ASSERT_TRUE(run());
  tarq_lp_model& model = *sys()->lp_model;
  model.add_row_type = kBalanceRow;
  model.add_row_index = {0, 0, 7};
  model.add_row_variables = {0};
  model.add_row_coeff = {1.0};
  model.add_row_rhs = -5.0;  // the buy column is at least 0
  model.add_row_sense = 0;
  EXPECT_TRUE(command("set lp_row"));
  const int added = model.add_row_last;
  model.sim_mode = kLpSimSolveOnly;
  EXPECT_FALSE(run());
  EXPECT_EQ(uses(1070), 1);
  ASSERT_GE(uses(1071), 1);
  const std::string row_name = "Row C" + std::to_string(added + 1) + " ";
  bool named = false;
  for (const std::string& text : message(1071).printed_texts) named |= text.rfind(row_name, 0) == 0;
  EXPECT_TRUE(named) << row_name;
  EXPECT_EQ(uses(1017), 0);  // nothing was written back
}

// A capability on no unit is called, adds nothing and leaves the optimum.
TEST_F(RunDriver, AReserveCapabilityWithoutAUnitAddsNothing) {
  sys()->gen_reserve_capabilities.push_back(std::make_unique<tarq_gen_reserve_capability>("Capability1"));
  ASSERT_TRUE(run());
  EXPECT_DOUBLE_EQ(sys()->lp_problem->objective_value, 3 * kLoad * kPrice);
}

// Two scenarios of probability 0.5, built one after the other and then
// coupled: scenario 2's buy column is tied to scenario 1's at every step
// and every cost is halved, so the optimum is one scenario's.
TEST_F(RunDriver, TheIterationCouplesTheScenariosItBuilt) {
  const double half[] = {0.5, 0.5, 0.5};
  for (const int n : {1, 2}) {
    auto probability = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, 3, false);
    probability->set_first_row_values(3, half);
    TARQ_get_scenario(sys(), n)->probability = std::move(probability);
  }
  sys()->lp_model->sim_mode = kLpSimBuildOnly;
  ASSERT_TRUE(run());
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const int row = lp_index_find_row(sys(), 285, t, 1, kBuyColumn, 0, kLpTupleEnd);
    ASSERT_GE(row, 0);
    EXPECT_EQ(sys()->lp_matrix->find_element(row, lp_index_find_var(sys(), kBuyColumn, t, 0, 0, 0, kLpTupleEnd)), 1.0);
    EXPECT_EQ(sys()->lp_matrix->find_element(row, lp_index_find_var(sys(), kBuyColumn, t, 1, 0, 0, kLpTupleEnd)), -1.0);
    EXPECT_DOUBLE_EQ(sys()->lp_matrix->get_cost(lp_index_find_var(sys(), kBuyColumn, t, 1, 0, 0, kLpTupleEnd)),
                     kPrice / 2);
  }
  sys()->lp_model->sim_mode = kLpSimSolveOnly;
  ASSERT_TRUE(run());
  EXPECT_NEAR(sys()->lp_problem->objective_value, 3 * kLoad * kPrice, 1e-9);
}

// Before the first build the run gives every river its water in transit
// and a gated river its flow envelopes (message 3336 for dropped points),
// once; a stand-in takes the place of the river LP.
TEST_F(RunDriver, RiversGetTheirTransitWaterAndEnvelopesBeforeTheBuild) {
  TARQ_install_run_builder("The river LP", [](const LpBuildCall&) { return 0; });
  ASSERT_GE(TarqAddObject(lib, "river", "R1"), 0);
  tarq_river& river = *sys()->rivers.at(0);
  river.time_delay_const = 2.0;
  river.past_upstream_flow = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, 1, false);
  river.past_upstream_flow->set_history({-60}, {10.0});
  river.gate_opening_curve = std::make_unique<XY>(std::vector<std::pair<double, double>>{{0.0, 0.0}, {1.0, 1.0}}, -1, -1);
  river.up_head_flow_curve = std::make_unique<XYN>();
  river.up_head_flow_curve->add(std::make_unique<XY>(
      std::vector<std::pair<double, double>>{{0.0, 0.0}, {1.0, 1.0}, {2.0, 5.0}, {3.0, 6.0}}, -1, -1));
  // The notes of points dropped from the envelopes; model testing tells
  // through the same message that this river is connected to nothing.
  const auto envelope_notes = [&] {
    const auto& texts = message(3336).printed_texts;
    return std::count_if(texts.begin(), texts.end(), [](const std::string& text) {
      return text.find("points have been removed from the flow description") != std::string::npos;
    });
  };
  EXPECT_EQ(TARQ_iteration(sys(), 1), 0);
  ASSERT_NE(river.initial_downstream_flow, nullptr);
  EXPECT_EQ(river.initial_downstream_flow->get_value(0, 0), 0.0);
  EXPECT_EQ(river.initial_downstream_flow->get_value(1, 0), 10.0);
  EXPECT_EQ(envelope_notes(), 2);
  ASSERT_NE(river.level_dependent_max_flow, nullptr);
  EXPECT_TRUE(sys()->delayed_water_prepared);
  lp_index_clear(sys());
  EXPECT_EQ(TARQ_iteration(sys(), 2), 0);
  EXPECT_EQ(envelope_notes(), 2);
  EXPECT_EQ(river.initial_downstream_flow->get_value(1, 0), 10.0);
}

// ---- Construction pass and model preparation ----

class ConstructionPass : public RunDriver {
 protected:
  TARQ_MULTI_MARKET& energy_market(int prod_area) {
    sys()->markets.push_back(std::make_unique<TARQ_MULTI_MARKET>("M" + std::to_string(sys()->markets.size())));
    TARQ_MULTI_MARKET& market = *sys()->markets.back();
    market.market_kind = 0;
    market.prod_area = prod_area;
    return market;
  }
  void build() {
    sys()->lp_matrix = std::make_unique<LpMatrix>();
    ASSERT_EQ(TARQ_size_lp_matrix(*sys()->lp_matrix, *sys()), 0);
  }
  static std::unique_ptr<TimeSeries> constant(double value) {
    auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, 3, false);
    for (int t = 0; t < 3; ++t) series->set_value(t, 0, value);
    return series;
  }
};

TEST_F(ConstructionPass, WithoutTimeAxisNothingIsBuilt) {
  build();
  sys()->time_resolution.reset();
  EXPECT_EQ(TARQ_init_vectors(sys(), 1, 0), 5);
  EXPECT_EQ(TARQ_mess_pending_number(sys()), 1407);
  EXPECT_EQ(sys()->lp_matrix->rows, 0);
}

TEST_F(ConstructionPass, AreasOfEnergyMarketsGetOneBalanceEach) {
  build();
  energy_market(1);
  energy_market(1);
  energy_market(3);
  TARQ_area_balance_rows(sys(), 0);
  EXPECT_EQ(sys()->lp_matrix->rows, 2 * 3);
  EXPECT_EQ(sys()->lp_matrix->columns, 2 * 2 * 3);
  const int row = lp_index_find_row(sys(), kBalanceRow, 1, 0, 2, kLpTupleEnd);
  ASSERT_GE(row, 0);
  const int slack = lp_index_find_var(sys(), kPenaltyColumn, 1, 0, 2, 1, kLpTupleEnd);
  EXPECT_EQ(sys()->lp_matrix->find_element(row, slack), -1.0);
  EXPECT_EQ(sys()->lp_matrix->get_cost(slack), sys()->settings->load_penalty_cost);
  EXPECT_EQ(sys()->lp_matrix->get_ub(slack), 1e20);
}

TEST_F(ConstructionPass, MarketsTradeWhereTheyHaveALimitOrAPrice) {
  build();
  TARQ_MULTI_MARKET& priced = energy_market(1);
  priced.sale_price = constant(25.0);
  priced.sale_delta = constant(1.0);
  energy_market(1);  // neither limit nor price: no trade
  TARQ_MULTI_MARKET& limited = energy_market(1);
  limited.max_buy = constant(8.0);
  limited.buy_price = constant(40.0);
  TARQ_area_balance_rows(sys(), 0);
  TARQ_market_build_lp(sys(), 0, 0);
  const int sale = lp_index_find_var(sys(), kSaleColumn, 0, 0, 0, 0, kLpTupleEnd);
  ASSERT_GE(sale, 0);
  EXPECT_EQ(sys()->lp_matrix->get_lb(sale), -1e20);
  EXPECT_EQ(sys()->lp_matrix->get_ub(sale), 0.0);
  EXPECT_EQ(sys()->lp_matrix->get_cost(sale), 24.0);
  EXPECT_EQ(lp_index_find_var(sys(), kBuyColumn, 0, 0, 0, 0, kLpTupleEnd), -1);
  EXPECT_EQ(lp_index_find_var(sys(), kSaleColumn, 0, 0, 0, 1, kLpTupleEnd), -1);
  EXPECT_EQ(lp_index_find_var(sys(), kBuyColumn, 0, 0, 0, 1, kLpTupleEnd), -1);
  const int buy = lp_index_find_var(sys(), kBuyColumn, 0, 0, 0, 2, kLpTupleEnd);
  ASSERT_GE(buy, 0);
  EXPECT_EQ(sys()->lp_matrix->get_ub(buy), 8.0);
  EXPECT_EQ(sys()->lp_matrix->get_cost(buy), 40.0);
  EXPECT_EQ(sys()->lp_matrix->find_element(lp_index_find_row(sys(), kBalanceRow, 0, 0, 0, kLpTupleEnd), buy), 1.0);
}

TEST_F(ConstructionPass, ADefaultBusbarIsCreatedOnceWithoutMarketsAndBusbars) {
  TARQ_prepare_model(sys());
  TARQ_prepare_model(sys());
  EXPECT_EQ(uses(1095), 1);
  ASSERT_EQ(sys()->busbars.size(), 1u);
  EXPECT_EQ(sys()->busbars[0]->name, "default_bus");
}

// Every run prepares each plant before the builders read it: its units get
// working commitment copies (a Pelton generator's committed 1 becomes -1
// there only) and its strategy and direction texts are upper-cased.
TEST_F(ConstructionPass, ModelPreparationPreparesEveryPlant) {
  const int plant = TarqAddObject(lib, "plant", "P1");
  const int generator = TarqAddObject(lib, "generator", "G1");
  const int needle = TarqAddObject(lib, "needle_combination", "N1");
  ASSERT_GE(TarqAddRelation(lib, plant, "connection_standard", generator), 0);
  ASSERT_GE(TarqAddRelation(lib, generator, "connection_standard", needle), 0);
  auto& p = *static_cast<tarq_plant*>(sys()->object_tables.plants.slots[0]->object);
  tarq_generator& g = *p.generators.at(0);
  ASSERT_EQ(g.type, 8);
  g.committed_in = constant(1.0);
  p.max_prod_reserve_strategy = "spinning";
  p.ramping_steps_direction = "up";
  TARQ_prepare_model(sys());
  EXPECT_EQ(p.max_prod_reserve_strategy, "SPINNING");
  EXPECT_EQ(p.min_prod_reserve_strategy, "NOT SET");
  EXPECT_EQ(p.ramping_steps_direction, "UP");
  ASSERT_NE(g.committed_work, nullptr);
  EXPECT_EQ(g.committed_work->get_value(1, 0), -1.0);
  EXPECT_EQ(g.committed_in->get_value(1, 0), 1.0);
}

TEST_F(ConstructionPass, ElasticSlacksGiveEveryRowTwoPenaltyColumns) {
  build();
  energy_market(1);
  TARQ_area_balance_rows(sys(), 0);
  const int rows = sys()->lp_matrix->rows;
  const int columns = sys()->lp_matrix->columns;
  add_elastic_slacks(sys());
  EXPECT_EQ(sys()->lp_matrix->columns, columns + 2 * rows);
  const int up = lp_index_find_var(sys(), kUniversalPenalty, 2, 1, kLpTupleEnd);
  const int down = lp_index_find_var(sys(), kUniversalPenalty, 2, 0, kLpTupleEnd);
  EXPECT_EQ(sys()->lp_matrix->find_element(2, up), 1.0);
  EXPECT_EQ(sys()->lp_matrix->find_element(2, down), -1.0);
  EXPECT_EQ(sys()->lp_matrix->get_cost(down), 1e10);
  EXPECT_EQ(sys()->lp_matrix->get_ub(down), 1e20);
}

}  // namespace

namespace {

TEST_F(RunDriver, EmptyOutputsGetZeroSeriesOnTheTimeGridOnce) {
  ASSERT_GE(TarqAddObject(lib, "busbar", "B1"), 0);
  ASSERT_GE(TarqAddObject(lib, "market", "M1"), 0);  // its load penalty lives in the area table
  TARQ_init_run_series(sys());
  EXPECT_TRUE(sys()->run_series_done);
  const TimeSeries* price = sys()->busbars[0]->energy_price.get();
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->point_count(), 3);
  EXPECT_EQ(price->offsets(), (std::vector<int32_t>{0, 1, 2}));
  for (int t = 0; t < 3; ++t) EXPECT_EQ(price->get_value(t, 0), 0.0);
  ASSERT_NE(sys()->markets[0]->buy, nullptr);
  sys()->busbars[0]->energy_price->set_value(1, 0, 42.0);
  TARQ_init_run_series(sys());  // the first call did the work
  EXPECT_EQ(sys()->busbars[0]->energy_price->get_value(1, 0), 42.0);
}

}  // namespace

namespace {

TEST_F(ConstructionPass, OverviewOfAMarketWithoutBuyLimitShowsTheStartingRange) {
  TARQ_MULTI_MARKET& market = energy_market(1);
  market.max_sale = constant(5.0);
  market.sale_price = constant(12.5);
  TARQ_print_input_overview(sys());
  const MessageTypeDescriptor& prices = message(3035);
  ASSERT_EQ(prices.use_count, 1);
  EXPECT_EQ(prices.printed_texts[0],
            "\n\nSummary of market exchange prices:\n\n Area 1 \n"
            "\tMaximum purchase price \t  0.000 \tMinimum purchase price \t100000.000 \n"
            "\tMaximum sale price \t 12.500 \tMinimum sale price \t 12.500\n\n"
            " Load penalty cost:  5000.00 \n\n");
  EXPECT_EQ(uses(3005), 1);
  EXPECT_EQ(uses(3006), 1);
  EXPECT_EQ(uses(3031), 0);  // no reservoirs, junctions or plants
  EXPECT_EQ(message(3039).printed_texts.at(0),
            "\n\nRange of water value references \n\tAverage:    0.00, \tMinimum: 1000000.00, \tMaximum:    0.00\n");
}

}  // namespace

namespace {

TEST_F(ConstructionPass, ReservoirBalancesCarryInflowAndStartVolume) {
  build();
  for (const char* name : {"Upper", "Lower"}) {
    auto reservoir = std::make_unique<tarq_reservoir>(name);
    reservoir->record = TARQ_file_object_record(sys(), HKW_RESERVOIR, name, reservoir.get());
    reservoir.release();  // the reservoir table owns it
  }
  auto& upper = *static_cast<tarq_reservoir*>(sys()->object_tables.reservoirs.slots[0]->object);
  upper.inflow = constant(10.0);  // m3/s: 0.036 Mm3 per hour
  upper.inflow_flag = constant(1.0);
  upper.inflow_flag->set_value(1, 0, 0.0);
  upper.storage = constant(5.0);
  TARQ_reservoir_balance_rows(sys(), 0);
  TARQ_reservoir_start_volume_rhs(sys(), 0);
  const LpMatrix& m = *sys()->lp_matrix;
  const std::vector<double> upper_rhs = {5.036, 0.0, 0.036};
  for (int t = 0; t < 3; ++t) {
    const int row = lp_index_find_row(sys(), 0, t, 0, 0, kLpTupleEnd);
    ASSERT_GE(row, 0) << t;
    EXPECT_NEAR(m.get_rhs(row), upper_rhs[static_cast<std::size_t>(t)], 1e-12) << t;
    EXPECT_EQ(m.get_row_sense(row), 'E');
    EXPECT_EQ(m.get_rhs(lp_index_find_row(sys(), 0, t, 0, 1, kLpTupleEnd)), 0.0) << t;
  }
  for (int r : {0, 1}) EXPECT_GE(lp_index_find_row(sys(), 1, 0, r, kLpTupleEnd), 0) << r;
  EXPECT_EQ(m.rows, 2 * (3 + 1));
}

}  // namespace
