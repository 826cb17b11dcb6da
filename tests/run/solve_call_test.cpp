// One solve through the real solver plug-in: the column form goes in, the
// solution, duals and status text come back; a failed solve writes nothing
// back and lists the conflict.
#include "run/solve_call.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "lp/solver/solver_binding.h"
#include "records/objective.h"

namespace {

constexpr int kLevelColumn = 1;
constexpr int kStorageRow = 0;

// Googletest builds a new fixture for each test, so each starts with its own library instance, an
// empty LP matrix and message counts of its own.
class SolveCall : public ::testing::Test {
 protected:
  void SetUp() override {
    // The macro holds the plug-in's full path, while dll_path takes its directory. It must be set
    // before a test calls TARQ_load_solver_interface.
    sys()->dll_path = std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string();
    sys()->settings->solver_log_name.clear();
    sys()->lp_matrix = std::make_unique<LpMatrix>();
  }
  void TearDown() override { TarqFree(lib); }
  tarq_sys* sys() const { return lib->core.get(); }
  const MessageTypeDescriptor& message(int number) const { return *TARQ_mess_find_type(sys(), number); }

  // min 30 x subject to x = 10, x in [lower, upper].
  void thirty_x_equals_ten(double lower, double upper) {
    LpMatrix& m = *sys()->lp_matrix;
    const int row = lp_index_add_row(sys(), kStorageRow, 0, 0, 0, kLpTupleEnd);
    m.set_row_sense(row, 'E');
    m.set_rhs(row, 10.0);
    const int x = lp_index_add_var(sys(), kLevelColumn, 0, 0, 0, kLpTupleEnd);
    // The upper bound goes in before the lower one, the reverse of this helper's own parameters.
    m.set_column(x, 30.0, upper, lower);
    m.add_element(row, x, 1.0);
    lp_matrix_pack(m);
  }
  // The lookup is dereferenced unchecked, so ask only for a row or variable already registered:
  // true reads a variable's value, false a row's dual.
  double catalogued_value(bool is_var, int number) const {
    return sys()->lp_catalogue.recorded(is_var, number)->value;
  }

  // Member initialisation runs before SetUp, which already needs sys(); TearDown releases the
  // instance.
  TarqSystem* lib = TarqInit(true, true);
};

TEST_F(SolveCall, WithoutPluginOrForAnUnknownSolverKindFails) {
  thirty_x_equals_ten(0, 1e20);
  // The matrix is filled but no plug-in is loaded yet. The same code 5 returns below for a loaded
  // plug-in with solver kind 7.
  EXPECT_EQ(TARQ_call_solver(sys(), 1), 5);
  ASSERT_EQ(TARQ_load_solver_interface(sys()), 0);
  sys()->solver_kind = 7;
  EXPECT_EQ(TARQ_call_solver(sys(), 1), 5);
  EXPECT_EQ(message(1078).use_count, 0);
}

TEST_F(SolveCall, SolvesAndWritesTheSolutionBack) {
  thirty_x_equals_ten(0, 1e20);
  ASSERT_EQ(TARQ_load_solver_interface(sys()), 0);
  const int status = TARQ_call_solver(sys(), 1);
  // Status values up to 3 count as solved; the infeasible case below must exceed 3.
  EXPECT_LE(status, 3);
  const LpProblemData& problem = *sys()->lp_problem;
  EXPECT_DOUBLE_EQ(problem.solution[0], 10.0);
  EXPECT_DOUBLE_EQ(problem.objective_value, 300.0);
  // Raising the right-hand side from 10 to 11 forces x to 11 and the cost from 300 to 330, hence a
  // dual of 30.
  EXPECT_DOUBLE_EQ(problem.duals[0], 30.0);
  EXPECT_DOUBLE_EQ(catalogued_value(true, 0), 10.0);
  EXPECT_DOUBLE_EQ(catalogued_value(false, 0), 30.0);
  EXPECT_FALSE(sys()->average_objective->solver_status.empty());
  EXPECT_NE(sys()->average_objective->solver_status, "Not set");
  EXPECT_EQ(message(1017).use_count, 1);
  // The time is the wall clock's, so only its shape is checked.
  const std::regex stamped(R"(Solver license (opened|closed) at \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\n)");
  ASSERT_EQ(message(1078).use_count, 1);
  ASSERT_EQ(message(1079).use_count, 1);
  EXPECT_TRUE(std::regex_match(message(1078).printed_texts[0], stamped)) << message(1078).printed_texts[0];
  EXPECT_TRUE(std::regex_match(message(1079).printed_texts[0], stamped)) << message(1079).printed_texts[0];
  EXPECT_EQ(message(1070).use_count, 0);
}

TEST_F(SolveCall, AnInfeasibleProgramKeepsTheLastResultsAndListsItsConflict) {
  // An upper bound of 5 contradicts the row x = 10.
  thirty_x_equals_ten(0, 5);
  // The seeds 7 and 3 differ from the 10 and 30 of a successful solve, so an overwrite would show.
  const double earlier[] = {7.0};
  const double earlier_duals[] = {3.0};
  lp_catalogue_store_solution(sys(), earlier, earlier_duals);
  ASSERT_EQ(TARQ_load_solver_interface(sys()), 0);
  EXPECT_GT(TARQ_call_solver(sys(), 1), 3);
  EXPECT_DOUBLE_EQ(catalogued_value(true, 0), 7.0);
  EXPECT_DOUBLE_EQ(catalogued_value(false, 0), 3.0);
  EXPECT_EQ(message(1017).use_count, 0);
  ASSERT_EQ(message(1070).use_count, 1);
  ASSERT_GE(message(1071).use_count, 1);
  // Searching backwards from position 0 can match only at the start, making this a prefix test.
  EXPECT_EQ(message(1071).printed_texts[0].rfind("Row C1 ", 0), 0u) << message(1071).printed_texts[0];
}

}  // namespace
