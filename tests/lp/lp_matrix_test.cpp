// LP matrix store: checked setters and their texts, chained coefficients,
// sizing and packing.
#include "lp/lp_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// The fixture gives each test a fresh store of ten columns (0 to 9) and five rows (0 to 4), so the
// tests can aim just inside and just outside both ranges. Coefficients go in by row and column,
// get consecutive element numbers and are read back by cell, by number or by listing a row or
// column; refused calls must throw a fixed text and leave the store as it was. The sizing tests
// build stores of their own, because there the order of calls matters: packing records the counts
// that the next sizing multiplies, and reserving follows sizing.
class LpMatrixTest : public testing::Test {
 protected:
  void SetUp() override {
    // The loop number doubles as the column's kind, so a test can tell that column 4 recorded the
    // kind it was given.
    for (int i = 0; i < 10; ++i) matrix.new_column(i);
    for (int i = 0; i < 5; ++i) matrix.new_row();
  }
  LpMatrix matrix;
};

TEST_F(LpMatrixTest, NewEntriesStartWithTheirDefaults) {
  EXPECT_EQ(matrix.columns, 10);
  EXPECT_EQ(matrix.column_kinds[4], 4);
  EXPECT_EQ(matrix.get_cost(3), 0.0);
  EXPECT_EQ(matrix.get_ub(3), 0.0);
  EXPECT_EQ(matrix.get_lb(3), 0.0);
  EXPECT_EQ(matrix.get_var_type(3), 'C');
  // -1 means that the column holds no coefficient yet; 0 would be a real element number.
  EXPECT_EQ(matrix.first_column_element(3), -1);
  EXPECT_EQ(matrix.get_row_sense(2), 'E');
  EXPECT_EQ(matrix.get_rhs(2), 0.0);
  EXPECT_EQ(matrix.get_range(2), 0.0);
  // The order of the numbers is cost, upper bound, lower bound.
  matrix.set_column(3, 1.0, 1e20, 0.0);
  EXPECT_EQ(matrix.get_cost(3), 1.0);
  EXPECT_EQ(matrix.get_ub(3), 1e20);
}

TEST_F(LpMatrixTest, SetColumnRefusesUpperBelowLowerAndStoresNothing) {
  matrix.set_column(7, 5.0, 2.0, 1.0);
  // The upper bound 0.0 lies below the lower bound 1.0. The new cost 9.0 must not get in either,
  // so the bounds have to be checked before the first value is stored.
  EXPECT_EQ(thrown_text([&] { matrix.set_column(7, 9.0, 0.0, 1.0); }),
            "Fatal model building error when setting UB lower than LB, var_id = 7.");
  EXPECT_EQ(matrix.get_cost(7), 5.0);
  EXPECT_EQ(matrix.get_ub(7), 2.0);
  EXPECT_EQ(matrix.get_lb(7), 1.0);
}

TEST_F(LpMatrixTest, OutOfRangeNumbersThrowWithTheActionText) {
  struct Case {
    std::function<void()> call;
    const char* text;
  };
  // With ten columns and five rows, 10 and 5 are the first numbers past the end. No coefficient
  // exists here, so even element 0 is out of range. A bad column in set_column is reported with
  // the text for the cost, the first value it sets.
  const Case cases[] = {
      {[&] { matrix.set_rhs(-4, 1.0); }, "Fatal model building error when setting RHS, row_id = -4."},
      {[&] { matrix.get_ub(10); }, "Fatal model building error when getting UB, var_id = 10."},
      {[&] { matrix.add_to_rhs(5, 1.0); }, "Fatal model building error when incrementing RHS, row_id = 5."},
      {[&] { matrix.add_to_cost(-1, 1.0); }, "Fatal model building error when incrementing CC, var_id = -1."},
      {[&] { matrix.get_constraint_type(9); }, "Fatal model building error when getting constraint type, row_id = 9."},
      {[&] { matrix.set_var_type(-4, 'B'); }, "Fatal model building error when setting var type, var_id = -4."},
      {[&] { matrix.set_ref_value(11, 1.0); }, "Fatal model building error when setting ref value, var_id = 11."},
      {[&] { matrix.first_column_element(10); },
       "Fatal model building error when getting first element in matrix for this variable, var_id = 10."},
      {[&] { matrix.set_column(-4, 0.0, 1.0, 0.0); }, "Fatal model building error when setting CC, var_id = -4."},
      {[&] { matrix.find_element(5, 0); }, "Fatal model building error when getting A element, var_id = 0 row_id = 5."},
      {[&] { matrix.get_element(0); }, "Fatal model building error when getting A element, element_id = 0."},
      {[&] { matrix.change_element(-1, 1.0); }, "Fatal model building error when changing A element, element_id = -1."},
  };
  for (const Case& c : cases) EXPECT_EQ(thrown_text(c.call), c.text);
}

TEST_F(LpMatrixTest, AddElementRefusesNanAndBadNumbersButStoresInfinity) {
  // This takes element number 0, so each refused call below names element_id = 1, the number it
  // would have got. That it stays 1 shows that a refusal uses up no number.
  matrix.add_element(0, 0, 1.0);
  EXPECT_EQ(thrown_text([&] { matrix.add_element(1, 2, std::nan("")); }),
            "Fatal model building error when setting A element, var_id = 2, row_id = 1, element_id = 1.");
  EXPECT_EQ(thrown_text([&] { matrix.add_element(-4, 2, 1.0); }),
            "Fatal model building error when setting A element, var_id = 2, row_id = -4, element_id = 1.");
  EXPECT_EQ(thrown_text([&] { matrix.set_element(1, -4, 1.0); }),
            "Fatal model building error when setting A element, var_id = -4, row_id = 1, element_id = 1.");
  EXPECT_EQ(matrix.elements, 1);
  matrix.add_element(1, 2, std::numeric_limits<double>::infinity());
  EXPECT_EQ(matrix.find_element(1, 2), std::numeric_limits<double>::infinity());
}

TEST_F(LpMatrixTest, TwoElementsOfOneCellAreKeptAndTheNewerWins) {
  // The elements are 0 for cell (2, 3), 1 for (4, 3) and 2 for (2, 3) again. The second value of a
  // cell is neither summed with the first nor written over it.
  matrix.add_element(2, 3, 1.0);
  matrix.add_element(4, 3, 7.0);
  matrix.add_element(2, 3, 2.0);
  EXPECT_EQ(matrix.elements, 3);
  EXPECT_EQ(matrix.find_element(2, 3), 2.0);
  EXPECT_EQ(matrix.find_element_id(2, 3), 2);
  // set_element overwrites the element that a lookup of the cell finds, here number 2, and adds
  // one only if the cell has none.
  matrix.set_element(2, 3, 5.0);
  EXPECT_EQ(matrix.elements, 3);
  EXPECT_EQ(matrix.get_element(2), 5.0);
  EXPECT_EQ(matrix.get_element(0), 1.0);  // the older one is untouched
  matrix.set_element(1, 3, 9.0);          // a new cell is added
  EXPECT_EQ(matrix.elements, 4);
  // An empty cell reads as 0.0, so only find_element_id can tell it from a stored zero. That
  // lookup also answers -1 for numbers out of range, where find_element throws.
  EXPECT_EQ(matrix.find_element(0, 3), 0.0);
  EXPECT_EQ(matrix.find_element_id(-1, 3), -1);
  EXPECT_EQ(matrix.find_element_id(2, -1), -1);
  EXPECT_EQ(matrix.find_element_id(99, 3), -1);
  // change_element adds to the stored value: 1.0 + 0.5 = 1.5.
  matrix.change_element(0, 0.5);
  EXPECT_EQ(matrix.get_element(0), 1.5);
  int count = 0;
  const std::int32_t* rows = lp_matrix_column_rows(matrix, 3, &count);
  // The listing runs from the newest element to the oldest: 3, 2, 1, 0 lie in rows 1, 2, 4, 2. The
  // closing -1 is not in the count, hence the + 1.
  EXPECT_EQ(std::vector<int>(rows, rows + count + 1), (std::vector<int>{1, 2, 4, 2, -1}));
  const std::int32_t* columns = lp_matrix_row_columns(matrix, 2, &count);
  EXPECT_EQ(std::vector<int>(columns, columns + count + 1), (std::vector<int>{3, 3, -1}));
}

TEST(LpMatrixSizing, FirstEstimateUsesTheFloors) {
  LpMatrix matrix;
  LpSizingInput in;
  in.time_steps = 24;
  in.scenarios = 1;
  in.reservoirs = 3;
  lp_matrix_size_capacities(matrix, in);
  EXPECT_EQ(matrix.column_capacity, 50000);  // 24 × (120 × 3 + 270) is below the floor
  // The 25 is one more than the 24 time steps: 48960 + 9000 = 57960 rows.
  EXPECT_EQ(matrix.row_capacity, 2040 * 24 + 120 * 3 * 25);
  EXPECT_EQ(matrix.element_capacity, 500000);
  in.universal_penalty_columns = true;
  lp_matrix_size_capacities(matrix, in);
  // The penalty option adds two columns for each estimated row, on top of the floor.
  EXPECT_EQ(matrix.column_capacity, 50000 + 2 * (2040 * 24 + 120 * 3 * 25));
}

TEST(LpMatrixSizing, LargeModelsDoNotOverflow) {
  LpMatrix matrix;
  LpSizingInput in;
  in.time_steps = 8760;
  in.scenarios = 50;
  in.reservoirs = 500;
  lp_matrix_size_capacities(matrix, in);
  // The row estimate alone is 60000 × 8761 × 50 = 26283000000, far above the 32-bit maximum of
  // 2147483647, so the capacities stop at that maximum instead of wrapping.
  EXPECT_EQ(matrix.column_capacity, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(matrix.element_capacity, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(matrix.row_capacity, std::numeric_limits<std::int32_t>::max());  // 120 × 500 × 8761 × 50 rows
  in.scenarios = 1;
  in.reservoirs = 10;
  lp_matrix_size_capacities(matrix, in);
  // One scenario and ten reservoirs fit: 17870400 + 10513200 = 28383600 rows. The 12877200 columns
  // exceed the floor of 50000, so the formula itself is checked.
  EXPECT_EQ(matrix.row_capacity, 2040 * 8760 + 120 * 10 * 8761);
  EXPECT_EQ(matrix.column_capacity, 8760 * (120 * 10 + 270));
  // The element limit rows × columns is computed in 64 bits.
  LpMatrix big;
  // 100000 rows by 100000 columns make 10000000000 cells, more than 32 bits can hold.
  for (int i = 0; i < 100000; ++i) {
    big.new_row();
    big.new_column(0);
  }
  big.add_element(99999, 99999, 1.0);
  EXPECT_EQ(big.elements, 1);
}

TEST(LpMatrixSizing, PackRecordsCountsAndTheNextSizingReservesFiveTimes) {
  LpMatrix matrix;
  for (int i = 0; i < 2000; ++i) matrix.new_column(0);
  for (int i = 0; i < 1000; ++i) matrix.new_row();
  // The cells repeat after 2000 turns, so the 9000 elements include duplicates, and packing counts
  // them all.
  for (int i = 0; i < 9000; ++i) matrix.add_element(i % 1000, i % 2000, 1.0);
  matrix.set_var_type(0, 'B');
  // Both letter cases count as binary.
  matrix.set_var_type(1, 'b');
  matrix.add_sos(3);
  lp_matrix_pack(matrix);
  EXPECT_EQ(matrix.binaries, 2);
  EXPECT_EQ(matrix.last_rows, 1000);
  EXPECT_EQ(matrix.last_columns, 2000);
  EXPECT_EQ(matrix.last_elements, 9000);
  EXPECT_GE(matrix.costs.capacity(), 2000u);  // kept for the next program
  EXPECT_EQ(matrix.special_ordered_sets[0].members, (std::vector<int>{-1, -1, -1}));
  // The recorded counts now decide, five times each, and the floors of the first estimate no
  // longer apply: 10000 columns is well below 50000.
  lp_matrix_size_capacities(matrix, LpSizingInput{});
  EXPECT_EQ(matrix.row_capacity, 5000);
  EXPECT_EQ(matrix.column_capacity, 10000);
  EXPECT_EQ(matrix.element_capacity, 45000);
  // Clearing empties the program but keeps the capacities just computed, which the reservation
  // then uses.
  lp_matrix_clear(matrix);
  lp_matrix_reserve(matrix);
  EXPECT_EQ(matrix.rows, 0);
  EXPECT_EQ(matrix.elements, 0);
  EXPECT_GE(matrix.element_values.capacity(), 45000u);
  // Packing an empty program keeps the last counts for the next sizing.
  lp_matrix_pack(matrix);
  EXPECT_EQ(matrix.last_rows, 1000);
}

}  // namespace
