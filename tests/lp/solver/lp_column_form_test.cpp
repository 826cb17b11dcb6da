// The column form handed to the solver plug-in: element order per column,
// names, start basis, special ordered sets, and the listing of an
// infeasibility conflict.
#include "lp/solver/lp_column_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"

namespace {

// Column kinds are passed as plain numbers; the quoted short name is what the column's name begins
// with, so a first column of kind 0 is called rsv1.
constexpr int kStorage = 0;  // "rsv"
constexpr int kLevel = 1;    // "lvl"
constexpr int kSale = 149;   // "sal"

// Each test fills a bare LpMatrix by hand, with no system object behind it, and turns it into the
// column form with build(). GoogleTest makes a new fixture per test, so column and row numbers
// start from zero each time.
class ColumnForm : public ::testing::Test {
 protected:
  int column(int kind, double lower, double upper) {
    const int j = matrix.new_column(kind);
    // set_column takes the upper bound before the lower, the reverse of this helper's own
    // parameters; swapping them here would turn the bounds of every case around.
    matrix.set_column(j, 1.0, upper, lower);
    return j;
  }
  // The same problem object is filled again on a second call and is not cleared here, which is
  // what lets the row name test see names carried over from an earlier build.
  void build() { TARQ_build_lp_problem(problem, "Hydro system", matrix, registry); }

  LpMatrix matrix;
  LpIndexRegistry registry;
  LpProblemData problem;
};

TEST_F(ColumnForm, ColumnsListTheirElementsInTheOrderAdded) {
  const int r0 = matrix.new_row();
  const int r1 = matrix.new_row();
  const int a = column(kLevel, 0, 1);
  const int b = column(kLevel, 0, 1);
  // The elements go in as a, b, b, a, so a's two lie at opposite ends of the store. The column
  // form has to gather them while keeping the order of adding: a lists r1 before r0, not sorted by
  // row.
  matrix.add_element(r1, a, 1.5);
  matrix.add_element(r0, b, 2.0);
  matrix.add_element(r1, b, 3.0);
  matrix.add_element(r0, a, 4.0);  // far from a's first element in the store
  build();
  // Column a takes places 0 and 1, so b starts at 2.
  EXPECT_EQ(problem.column_starts, (std::vector<int>{0, 2}));
  EXPECT_EQ(problem.column_counts, (std::vector<int>{2, 2}));
  // Only the first four places are compared, because the arrays are longer than the elements in
  // use: six places for four elements.
  EXPECT_EQ(std::vector<int>(problem.element_rows.begin(), problem.element_rows.begin() + 4),
            (std::vector<int>{r1, r0, r0, r1}));
  EXPECT_EQ(std::vector<double>(problem.element_values.begin(), problem.element_values.begin() + 4),
            (std::vector<double>{1.5, 4.0, 2.0, 3.0}));
  EXPECT_EQ(problem.element_room, 2 + 4);
  EXPECT_EQ(problem.element_rows.size(), 6u);
  EXPECT_EQ(problem.objective_sense, 1);
  EXPECT_EQ(problem.problem_name, "Hydro system");
  // Comparing with a string built from a count checks the length too: 1024 zero characters, not an
  // empty text.
  EXPECT_EQ(problem.text_buffer, std::string(1024, '\0'));
  EXPECT_EQ(problem.solution, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(problem.duals, (std::vector<double>{0.0, 0.0}));
  EXPECT_FALSE(problem.has_mip);
}

TEST_F(ColumnForm, ZeroCoefficientsStayOut) {
  const int r0 = matrix.new_row();
  const int r1 = matrix.new_row();
  const int a = column(kLevel, 0, 1);
  const int b = column(kLevel, 0, 1);
  // Each column begins with a zero, so dropping it has to shift the starts as well as the counts.
  // One element of a remains, which puts b at 1; with the zeros counted it would start at 2.
  matrix.add_element(r0, a, 0.0);
  matrix.add_element(r1, a, -2.0);
  matrix.add_element(r0, b, 0.0);
  matrix.add_element(r1, b, 1e-12);  // tiny, not zero: kept
  build();
  EXPECT_EQ(problem.column_starts, (std::vector<int>{0, 1}));
  EXPECT_EQ(problem.column_counts, (std::vector<int>{1, 1}));
  EXPECT_EQ(std::vector<int>(problem.element_rows.begin(), problem.element_rows.begin() + 2),
            (std::vector<int>{r1, r1}));
  EXPECT_EQ(std::vector<double>(problem.element_values.begin(), problem.element_values.begin() + 2),
            (std::vector<double>{-2.0, 1e-12}));
  // The filter applies to the column form alone; the matrix still counts both zeros.
  EXPECT_EQ(matrix.elements, 4) << "the store keeps what the builders added";
}

// With nothing to place, every start stays at 0 and every count is 0, but the columns themselves
// are still listed.
TEST_F(ColumnForm, StoreWithoutElementsGivesEmptyColumns) {
  column(kLevel, 0, 1);
  column(kLevel, 0, 1);
  build();
  EXPECT_EQ(problem.column_starts, (std::vector<int>{0, 0}));
  EXPECT_EQ(problem.column_counts, (std::vector<int>{0, 0}));
}

TEST_F(ColumnForm, ColumnNamesAreShortNameAndNumberPlusOne) {
  column(kStorage, 0, 1);
  // This adds forty columns, numbers 1 to 40, so the one after it has number 41 and is named with
  // 42.
  for (int j = 1; j < 41; ++j) column(kSale, -1, 0);
  column(kLevel + 10000, 0, 1);  // a kind code above 10000 names its kind
  build();
  ASSERT_EQ(problem.column_names.size(), 42u);
  EXPECT_EQ(problem.column_names[0], "rsv1");
  EXPECT_EQ(problem.column_names[1], "sal2");
  EXPECT_EQ(problem.column_names[41], "lvl42");
  EXPECT_STREQ(problem.column_name_pointers[41], "lvl42");
}

TEST_F(ColumnForm, RowNamesAreKeptAndOnlyCutOrExtended) {
  for (int r = 0; r < 3; ++r) matrix.new_row();
  build();
  EXPECT_EQ(problem.row_names, (std::vector<std::string>{"C1", "C2", "C3"}));
  problem.row_names[0] = "kept";  // a name of an earlier call lives on
  // The row count is lowered directly, which must drop C3 and leave the changed first name alone.
  matrix.rows = 2;
  build();
  EXPECT_EQ(problem.row_names, (std::vector<std::string>{"kept", "C2"}));
  // Back to three rows, and new_row makes the fourth. The two new places get fresh names from
  // their row number plus one.
  matrix.rows = 3;
  matrix.new_row();
  build();
  EXPECT_EQ(problem.row_names, (std::vector<std::string>{"kept", "C2", "C3", "C4"}));
  ASSERT_EQ(problem.row_name_pointers.size(), 4u);
  EXPECT_STREQ(problem.row_name_pointers[0], "kept");
  // Checked after the list has grown from two to four names: growing a vector can move its
  // strings, so pointers taken from an earlier build could not be relied on.
  EXPECT_STREQ(problem.row_name_pointers[3], "C4");
}

// The bounds alone do not decide the code. [10, 20] and [0, 0] give 1 for storage but 0 for level,
// while [-5, 0] gives 2 for both and storage over [0, 20] gives 0.
TEST_F(ColumnForm, StartBasisByBoundsAndKind) {
  struct Case {
    int kind;
    double lower, upper;
    int basis;
  };
  const std::vector<Case> cases = {
      {kLevel, 0, 0, 0},     {kLevel, -5, 0, 2},     {kStorage, 10, 20, 1}, {kLevel, 10, 20, 0},
      {kStorage, 0, 20, 0},  {kStorage, -5, 0, 2},   {kStorage, 0, 0, 1},
  };
  for (const Case& c : cases) column(c.kind, c.lower, c.upper);
  build();
  // Columns were made in the order of the cases on an empty matrix, so case j is column j.
  for (std::size_t j = 0; j < cases.size(); ++j) {
    EXPECT_EQ(problem.column_basis[j], cases[j].basis)
        << "kind " << cases[j].kind << " [" << cases[j].lower << ", " << cases[j].upper << "]";
  }
}

// A member's weight is its position in the set divided by the set's size: thirds for the set of
// three, halves for the set of two. Members keep the order they were added in, so 4, 0, 2 is not
// sorted, and the second set starts at place 3.
TEST_F(ColumnForm, SpecialOrderedSetsWeighMembersUpToOne) {
  for (int j = 0; j < 5; ++j) column(kLevel, 0, 1);
  const int first = matrix.add_sos(3);
  for (int j : {4, 0, 2}) matrix.add_sos_member(first, j);
  const int second = matrix.add_sos(2);
  for (int j : {1, 3}) matrix.add_sos_member(second, j);
  build();
  // No column is binary here; the sets alone make the problem a mixed integer one, and each of the
  // five columns then gets a type.
  EXPECT_TRUE(problem.has_mip);
  EXPECT_EQ(problem.column_types.size(), 5u);
  EXPECT_EQ(problem.sos_count, 2);
  EXPECT_EQ(problem.sos_member_count, 5);
  EXPECT_EQ(problem.sos_starts, (std::vector<int>{0, 3}));
  EXPECT_EQ(problem.sos_members, (std::vector<int>{4, 0, 2, 1, 3}));
  EXPECT_EQ(problem.sos_weights, (std::vector<double>{1.0 / 3, 2.0 / 3, 1.0, 0.5, 1.0}));
}

TEST_F(ColumnForm, BinaryColumnsMakeAMixedIntegerProgram) {
  column(kLevel, 0, 1);
  column(kLevel, 0, 1);
  // One binary column is enough; the other keeps type C.
  matrix.set_var_type(1, 'B');
  build();
  EXPECT_TRUE(problem.has_mip);
  EXPECT_EQ(problem.column_types, (std::vector<char>{'C', 'B'}));
}

// The conflict listing over a system whose catalogue records every row and
// column of the program.
class ConflictReport : public ::testing::Test {
 protected:
  // The catalogue ends up with rows 0 to 59 and columns 0 to 2. The tests below depend on these
  // limits, both for names and for numbers that fall outside. kLpTupleEnd closes each argument
  // list.
  void SetUp() override {
    sys()->lp_matrix = std::make_unique<LpMatrix>();
    for (int r = 0; r < 60; ++r) lp_index_add_row(sys(), 0, r, 0, 0, kLpTupleEnd);
    for (int j = 0; j < 3; ++j) lp_index_add_var(sys(), kLevel, j, 0, 0, kLpTupleEnd);
  }
  void TearDown() override { TarqFree(lib); }
  tarq_sys* sys() const { return lib->core.get(); }
  const MessageTypeDescriptor& message(int number) const { return *TARQ_mess_find_type(sys(), number); }
  // Sets the holder as if a solver had left a conflict. The counts are taken before the moves,
  // since a moved-from vector no longer has a dependable size.
  void conflict(std::vector<int> rows, std::vector<int> columns) {
    SolverHolder& holder = *sys()->solver_holder;
    holder.conflict_row_count = static_cast<int>(rows.size());
    holder.conflict_rows = std::move(rows);
    holder.conflict_column_count = static_cast<int>(columns.size());
    holder.conflict_columns = std::move(columns);
  }

  TarqSystem* lib = TarqInit(true, true);
};

TEST_F(ConflictReport, ListsTheFirstFiftyOfEachSide) {
  std::vector<int> rows;
  // The rows run backwards from 59, so the first one printed shows that the listing follows the
  // conflict's own order.
  for (int r = 0; r < 60; ++r) rows.push_back(59 - r);
  conflict(rows, {2, 0, 1});
  TARQ_report_infeasibility(sys());
  ASSERT_EQ(message(1070).use_count, 1);
  EXPECT_EQ(message(1070).printed_texts[0],
            "Infeasible CPLEX problem has been analyzed.\n60 rows and 3 variables constitute the infeasibility.\n"
            "Please use the information below in combination with the analysis found in the CPLEX log.\n\n");
  // Used once: the 60 rows exceed the limit of fifty, the three variables do not.
  ASSERT_EQ(message(1073).use_count, 1);
  EXPECT_EQ(message(1073).printed_texts[0], "Only the first 50 rows will be printed to the log\n");
  ASSERT_EQ(message(1071).use_count, 50);
  // rfind with position 0 tests for a prefix. Row 59 prints as C60 and column 2 as lvl3, numbers
  // plus one as in the column form.
  EXPECT_EQ(message(1071).printed_texts[0].rfind("Row C60 ", 0), 0u) << message(1071).printed_texts[0];
  EXPECT_NE(message(1071).printed_texts[0].find("Reservoir storage"), std::string::npos);
  ASSERT_EQ(message(1072).use_count, 3);
  EXPECT_EQ(message(1072).printed_texts[0].rfind("Variable lvl3 ", 0), 0u) << message(1072).printed_texts[0];
}

TEST_F(ConflictReport, NothingToListPrintsNothing) {
  conflict({}, {});
  TARQ_report_infeasibility(sys());
  EXPECT_EQ(message(1070).use_count, 0);
}

// Row 3 is listed, then 60, the first number past the catalogue, or -1 stops the report, so the
// valid row 4 is not reached and the count rises by one.
TEST_F(ConflictReport, ANumberOutsideTheCatalogueEndsTheReport) {
  for (const std::vector<int>& rows : {std::vector<int>{3, 60, 4}, std::vector<int>{3, -1, 4}}) {
    // Use counts add up over both rounds, so each round is measured as a difference.
    const int listed_before = message(1071).use_count;
    conflict(rows, {0});
    TARQ_report_infeasibility(sys());
    EXPECT_EQ(message(1071).use_count - listed_before, 1) << rows[1];
  }
  // Column 0 is valid, yet it is not listed either: a bad row ends the whole report, not only the
  // row side.
  EXPECT_EQ(message(1072).use_count, 0);
}

TEST_F(ConflictReport, EveryPluginCallStartsWithoutTheLastConflict) {
  for (int kind : {4, 5, 6}) {
    sys()->solver_kind = kind;
    // Leaves an old conflict behind in each round, so that the reset has something to remove.
    conflict({1, 2}, {0});
    TARQ_reset_solver_conflict(sys());
    const SolverHolder& holder = *sys()->solver_holder;
    EXPECT_EQ(holder.conflict_row_count, 0) << kind;
    EXPECT_EQ(holder.conflict_column_count, 0) << kind;
    // The lists are not emptied but sized to the matrix, 60 rows and 3 columns, and filled with
    // zeros.
    EXPECT_EQ(holder.conflict_rows, std::vector<int>(60, 0)) << kind;
    EXPECT_EQ(holder.conflict_row_states, std::vector<int>(60, 0)) << kind;
    EXPECT_EQ(holder.conflict_columns, std::vector<int>(3, 0)) << kind;
    EXPECT_EQ(holder.conflict_column_states, std::vector<int>(3, 0)) << kind;
  }
}

}  // namespace
