// The LP structures as the system object holds them: the variadic and array
// forms of the index registry with the catalogue, clearing, balance-row
// arrays, matrix sizing, and the lp_model object over a built program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "lp/lp_entry_texts.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_index_texts.h"
#include "lp/lp_matrix.h"
#include "records/lp_model.h"
#include "tests/support/hourly_axis.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// A system with an hourly axis of `steps` steps from 1 March 2026 and named
// reservoirs, whose first iteration has sized its matrix store.
class LpSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    sys.time_resolution = tarq_test::hourly_axis(24);
    for (const char* name : {"Upper", "Middle", "Lower"}) {
      TARQ_file_object_record(&sys, HKW_RESERVOIR, name, nullptr);
    }
    sys.lp_matrix = std::make_unique<LpMatrix>();
    ASSERT_EQ(TARQ_size_lp_matrix(*sys.lp_matrix, sys), 0);
  }
  tarq_sys sys{nullptr};
};

TEST_F(LpSystemTest, VariadicFormsNumberRecordAndName) {
  EXPECT_EQ(lp_index_add_var(&sys, 0, 3, 0, 7, -2), 0);
  EXPECT_EQ(lp_index_find_var(&sys, 0, 3, 0, 7, -2), 0);
  EXPECT_EQ(lp_index_find_var(&sys, 0, 3, 0, 8, -2), -1);
  EXPECT_EQ(lp_index_add_var(&sys, 0, 3, 0, 7, -2), -4);
  EXPECT_EQ(lp_index_get_var(&sys, 0, 3, 0, 7, -2), 0);
  EXPECT_EQ(sys.lp_matrix->columns, 1);
  EXPECT_EQ(lp_index_add_row(&sys, 51, 0, 0, 2, -2), 0);
  EXPECT_EQ(lp_index_get_row(&sys, 112, 0, 0, 1, 4, -2), 1);
  EXPECT_EQ(sys.lp_catalogue.column_count(), 1);
  EXPECT_EQ(sys.lp_catalogue.row_count(), 2);
  EXPECT_EQ(sys.lp_catalogue.name(true, 0), "rsv1");
  EXPECT_EQ(sys.lp_catalogue.name(false, 1), "plstat2");
  EXPECT_EQ(thrown_text([&] { lp_index_add_var(&sys, 0, 3, 0, 7); }),
            "Index values of LP variable kind 0 are not ended by -2.");
  EXPECT_EQ(thrown_text([&] { lp_index_find_row(&sys, 337, 0, -2); }), "Unknown LP row kind 337.");
  // Values after the end mark are not part of the tuple.
  EXPECT_EQ(lp_index_find_var(&sys, 0, 3, 0, 7, -2, 99), 0);
}

TEST_F(LpSystemTest, ArrayFormsAndQueries) {
  const int a[] = {1, 0, 4};
  const int b[] = {1, 1, 4};
  const int c[] = {0, 0, 2};
  EXPECT_EQ(lp_index_add_row_array(&sys, 0, a), 0);
  EXPECT_EQ(lp_index_add_row_array(&sys, 0, b), 1);
  EXPECT_EQ(lp_index_add_row_array(&sys, 0, c), 2);
  EXPECT_EQ(lp_index_add_row_array(&sys, 0, c), -4);
  EXPECT_EQ(lp_index_find_row_array(&sys, 0, b), 1);
  EXPECT_EQ(sys.lp_catalogue.row_count(), 3);
  const int pattern[10] = {-6, 0, -6, -2, -2, -2, -2, -2, -2, -2};
  const std::int32_t* result = lp_index_query_rows_array(&sys, 0, pattern);
  ASSERT_EQ(result[-2], 2);
  EXPECT_EQ(result[-1], 2);
  EXPECT_EQ(std::vector<int>(result, result + 6), (std::vector<int>{2, 0, 2, 0, 1, 4}));
  result = lp_index_query_rows(&sys, 0, 1, -6, 4, -2);
  EXPECT_EQ(std::vector<int>(result - 2, result + 4), (std::vector<int>{2, 1, 0, 0, 1, 1}));
  EXPECT_EQ(lp_index_query_vars(&sys, 0, -6, -6, -6, -2)[-2], 0);
}

TEST_F(LpSystemTest, ClearEmptiesTheRegistryAndTheElementCount) {
  const int v = lp_index_add_var(&sys, 0, 0, 0, 1, -2);
  const int r = lp_index_add_row(&sys, 0, 0, 0, 1, -2);
  sys.lp_matrix->add_element(r, v, 1.0);
  sys.multi_object_row_counters[251] = 7;
  lp_index_clear(&sys);
  EXPECT_EQ(lp_index_find_var(&sys, 0, 0, 0, 1, -2), -1);
  EXPECT_EQ(lp_index_find_row(&sys, 0, 0, 0, 1, -2), -1);
  EXPECT_EQ(sys.lp_matrix->elements, 0);
  EXPECT_EQ(sys.multi_object_row_counters[251], 0);
  EXPECT_EQ(lp_index_area_count(&sys), 1);
  lp_index_set_area_count(&sys, 3);
  EXPECT_EQ(lp_index_area_count(&sys), 3);
  // The next iteration sizes the store anew and numbers from 0 again.
  lp_catalogue_clear(&sys);
  TARQ_size_lp_matrix(*sys.lp_matrix, sys);
  EXPECT_EQ(lp_index_add_var(&sys, 0, 5, 0, 1, -2), 0);
}

// The rows and columns of a cleared program stay until the next sizing, but
// none of its coefficients may be seen again: not by a lookup, a listing, a
// replacing setter, nor by the chains a new coefficient joins.
TEST_F(LpSystemTest, ClearForgetsEveryCoefficient) {
  LpMatrix& m = *sys.lp_matrix;
  const int v = lp_index_add_var(&sys, 0, 0, 0, 1, -2);
  const int r = lp_index_add_row(&sys, 0, 0, 0, 1, -2);
  m.add_element(r, v, 4.0);
  m.add_element(r, v, 5.0);
  lp_index_clear(&sys);
  EXPECT_EQ(m.find_element(r, v), 0.0);
  EXPECT_EQ(m.find_element_id(r, v), -1);
  EXPECT_EQ(m.first_column_element(v), -1);
  int count = -1;
  lp_matrix_row_columns(m, r, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(m.element_values.size(), 0u);
  // A new coefficient is element 0 and alone in its row and column.
  m.set_element(r, v, 2.0);
  EXPECT_EQ(m.elements, 1);
  EXPECT_EQ(m.find_element_id(r, v), 0);
  EXPECT_EQ(m.next_in_row[0], -1);
  EXPECT_EQ(m.next_in_column[0], -1);
  lp_matrix_column_rows(m, v, &count);
  EXPECT_EQ(count, 1);
}

// Row kind 39 is built with five values (the table lists six), 241 and 244
// with four (the table lists three): the array forms read that many values
// even before the kind holds anything, and every form keeps to it.
TEST_F(LpSystemTest, ArrayFormsUseTheBuildersTupleLengths) {
  const int dynamic_limit[6] = {0, 0, 60, 0, 1, 99};  // the sixth value is not part of the tuple
  EXPECT_EQ(lp_index_find_row_array(&sys, 39, dynamic_limit), -1);
  const int row = lp_index_add_row_array(&sys, 39, dynamic_limit);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(lp_index_find_row(&sys, 39, 0, 0, 60, 0, 1, -2), row);
  EXPECT_EQ(sys.lp_catalogue.recorded(false, row)->n_indices, 5);
  const int min_uptime[4] = {2, 0, 1, 0};
  EXPECT_EQ(lp_index_add_row_array(&sys, 241, min_uptime), 1);
  EXPECT_EQ(lp_index_find_row(&sys, 241, 2, 0, 1, 0, -2), 1);
  EXPECT_EQ(lp_index_add_row_array(&sys, 244, min_uptime), 2);
  EXPECT_EQ(thrown_text([&] { lp_index_add_row(&sys, 244, 2, 0, 1, -2); }),
            "Index tuple of LP row kind 244 has 3 values, the kind takes 4.");
  EXPECT_EQ(thrown_text([&] { lp_index_add_row(&sys, 39, 0, 1, 0, 60, 0, 1, -2); }),
            "Index tuple of LP row kind 39 has 6 values, the kind takes 5.");
}

TEST_F(LpSystemTest, BalanceRowArraysStopAtTheHorizon) {
  const int storage = lp_index_add_row(&sys, 0, 23, 0, 1, -2);
  const int delay = lp_index_add_row(&sys, 5, 24, 0, 1, -2);
  const int balance = lp_index_add_row(&sys, 51, 23, 0, 0, -2);
  EXPECT_EQ(lp_reservoir_balance_rows(&sys, 1, 23, 0, 3, 1), (std::vector<int>{storage, delay, delay}));
  EXPECT_EQ(lp_reservoir_balance_rows(&sys, 1, 23, 0, 3, 0), (std::vector<int>{storage, -1, -1}));
  EXPECT_EQ(lp_reservoir_balance_rows(&sys, 2, 22, 0, 2, 0), (std::vector<int>{-1, -1}));
  EXPECT_EQ(lp_junction_balance_rows(&sys, 0, 23, 0, 2), (std::vector<int>{balance, -1}));
}

TEST_F(LpSystemTest, SizingFromTheModelAndWithoutTimeAxis) {
  EXPECT_EQ(sys.lp_matrix->column_capacity, 50000);
  EXPECT_EQ(sys.lp_matrix->row_capacity, 2040 * 24 + 120 * 3 * 25);
  EXPECT_EQ(sys.lp_matrix->element_capacity, 500000);
  tarq_sys bare(nullptr);
  LpMatrix matrix;
  matrix.new_row();
  TARQ_size_lp_matrix(matrix, bare);  // sets pending message 1407
  EXPECT_EQ(matrix.rows, 1);          // and leaves the store untouched
  EXPECT_EQ(matrix.row_capacity, 0);
}

TEST_F(LpSystemTest, LpModelOverTheSystem) {
  tarq_lp_model& model = *sys.lp_model;
  lp_index_add_var(&sys, 0, 0, 0, 0, -2);
  lp_index_add_var(&sys, 0, 0, 0, 1, -2);
  model.add_var_type = 0;
  model.add_var_index = {0, 0, 2};
  model.add_var_ub = 10;
  model.add_var(&sys);
  EXPECT_EQ(model.add_var_last, 2);
  EXPECT_EQ(sys.lp_catalogue.name(true, 2), "rsv3");
  model.add_var(&sys);
  EXPECT_EQ(sys.lp_matrix->columns, 3);
  const int r = lp_index_add_row(&sys, 0, 2, 0, 1, -2);
  model.add_row_type = 0;
  model.add_row_index = {2, 0, 1};
  model.add_row_variables = {0, 2};
  model.add_row_coeff = {1.0, -1.0};
  model.add_row(&sys);
  EXPECT_EQ(model.add_row_last, r);
  lp_describe_indices(model, sys);
  EXPECT_EQ(model.index_type_desc_cnt[1], 25);
  const auto beg = static_cast<std::size_t>(model.index_type_desc_beg[1]);
  EXPECT_EQ(model.index_type_desc_val[beg], "0 (1/3 00:00)");
  EXPECT_EQ(model.index_type_desc_val[beg + 24], "24 (2/3 00:00)");
  EXPECT_EQ(model.index_type_desc_cnt[20], 24);
  EXPECT_EQ(model.index_type_desc_val[static_cast<std::size_t>(model.index_type_desc_beg[2]) + 1], "1 (Middle)");
  EXPECT_EQ(model.row_index_val, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(model.var_index_val, (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0, 2}));
  std::string title, text;
  lp_describe_row(&sys, r, title, text);
  EXPECT_EQ(title, "Reservoir storage row");
  EXPECT_EQ(text, "time step: <2>, Scenario: <0>, reservoir: <Middle>, ");
  std::string short_name;
  EXPECT_EQ(lp_describe_entry(&sys, nullptr, short_name, 3, "rsv"),
            "\nReservoir storage\ntime step: 0 (1/3 00:00)\nScenario: 0\nreservoir: 2 (Lower)\n");
  // Before the first build there is no matrix store to add to.
  tarq_sys fresh(nullptr);
  fresh.lp_model->add_var_index = {0, 0, 0};
  EXPECT_EQ(thrown_text([&] { fresh.lp_model->add_var(&fresh); }),
            "No LP model has been built yet; run \"start sim\" first.");
}

}  // namespace
