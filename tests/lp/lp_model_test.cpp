// The lp_model object: kind lists, columns and rows added by the host, the
// description of the program and its solution.
#include "records/lp_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lp_catalogue.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_index_texts.h"
#include "lp/lp_matrix.h"
#include "tests/lp/fake_model_view.h"
#include "tests/support/thrown_text.h"

namespace {

using Tuple = std::vector<int>;

using tarq_test::thrown_text;

// The tests run the lp_model object against a small program made of a registry, a matrix store and
// a catalogue, which the fixture owns. For adding, the host fills the add_var and add_row fields;
// the call finds or creates the entry for that kind and index tuple, writes its numbers to the
// matrix and leaves its number in add_var_last or add_row_last. Describing goes the other way:
// lp_describe_indices reads the stores and the model view and fills flat lists in the model, where
// a start and a count mark each entry's slice.
class LpModelTest : public testing::Test {
 protected:
  // What a builder does: create through the registry, record in the catalogue.
  int column(int kind, Tuple t) {
    // The registry gives out the number, and the catalogue must record the same number and tuple,
    // or the later description would not match the matrix.
    const int n = registry.add(true, kind, t, false, matrix);
    catalogue.register_entry(true, kind, n, t);
    return n;
  }
  int row(int kind, Tuple t) {
    const int n = registry.add(false, kind, t, false, matrix);
    catalogue.register_entry(false, kind, n, t);
    return n;
  }
  // The program works on the fixture's own stores, not on copies, so the tests see the effect of
  // add_var and add_row in matrix and catalogue.
  LpProgram program() { return {registry, matrix, catalogue}; }

  LpIndexRegistry registry;
  LpMatrix matrix;
  LpCatalogue catalogue;
  tarq_lp_model model;
  FakeModelView view;
};

TEST_F(LpModelTest, KindListsComeFromTheTables) {
  EXPECT_EQ(model.name, "lp_model");
  EXPECT_EQ(model.type_name(), "lp_model");
  EXPECT_EQ(model.var_type_names.size(), 230u);
  EXPECT_EQ(model.var_type_abbrev[0], "rsv");
  EXPECT_EQ(model.row_type_names.size(), 337u);
  EXPECT_EQ(model.row_type_names[112], "Plant status row");
  EXPECT_EQ(model.index_type_names.size(), 57u);
  EXPECT_EQ(model.index_type_names[36], "Scenario");
  EXPECT_EQ(model.index_type_names[33], "");
  EXPECT_EQ(model.var_type_index_type_total, 934);
  EXPECT_EQ(model.row_type_index_type_total, 1347);
  // Kind 0 takes three index values, so the slice of kind 1 starts at 3 in the shared value list.
  EXPECT_EQ(model.var_type_index_type_beg[1], 3);
  EXPECT_EQ(model.var_type_index_type_cnt[2], 4);
  // The values are index type numbers that point into index_type_names; 36, for example, is
  // "Scenario".
  EXPECT_EQ(Tuple(model.var_type_index_type_val.begin() + 3, model.var_type_index_type_val.begin() + 6),
            (Tuple{1, 36, 2}));
  const int beg = model.row_type_index_type_beg[112];
  EXPECT_EQ(Tuple(model.row_type_index_type_val.begin() + beg, model.row_type_index_type_val.begin() + beg + 4),
            (Tuple{1, 36, 4, 20}));
  EXPECT_EQ(model.sim_mode, kLpSimNormal);
}

TEST_F(LpModelTest, AddVarCreatesTheColumnOnce) {
  column(0, {0, 0, 0});
  column(0, {0, 0, 1});
  model.add_var_type = 0;
  model.add_var_index = {0, 0, 2};
  model.add_var_ub = 10;
  model.add_var(program());
  // Two columns exist already, so the new one gets number 2.
  EXPECT_EQ(model.add_var_last, 2);
  EXPECT_EQ(matrix.columns, 3);
  EXPECT_EQ(matrix.get_ub(2), 10.0);
  EXPECT_EQ(matrix.get_lb(2), 0.0);
  EXPECT_EQ(matrix.get_cost(2), 0.0);
  EXPECT_EQ(matrix.get_var_type(2), 'C');
  // The name is the kind's abbreviation and the column number counted from 1, so column 2 becomes
  // "rsv3".
  EXPECT_EQ(catalogue.name(true, 2), "rsv3");
  model.add_var_cc = 4;
  model.add_var_bin = 1;
  // The kind and tuple are unchanged, so column 2 is found again and only its values are updated.
  model.add_var(program());
  EXPECT_EQ(model.add_var_last, 2);
  EXPECT_EQ(matrix.columns, 3);
  EXPECT_EQ(matrix.get_cost(2), 4.0);
  EXPECT_EQ(matrix.get_var_type(2), 'B');
  EXPECT_EQ(model.add_var_bin, 0);  // binary once only
  model.add_var_index = {0, 0, 3};
  model.add_var(program());
  EXPECT_EQ(matrix.get_var_type(3), 'C');
}

TEST_F(LpModelTest, AddVarRefusesBadInputBeforeUse) {
  model.add_var_index = Tuple(11, 0);
  EXPECT_EQ(thrown_text([&] { model.add_var(program()); }), "The size of add_var_index cannot be larger than 10");
  model.add_var_index = {0, 0, 0};
  // There are 230 variable kinds, 0 to 229, which makes 230 the first unknown one.
  model.add_var_type = 230;
  EXPECT_EQ(thrown_text([&] { model.add_var(program()); }), "Unknown LP variable kind 230.");
  model.add_var_type = 0;
  model.add_var_index = {0, 0};
  EXPECT_EQ(thrown_text([&] { model.add_var(program()); }),
            "Index tuple of LP variable kind 0 has 2 values, the kind takes 3.");
  model.add_var_index = {0, 0, 0};
  // The upper bound is not set in this test, so a lower bound of 1 lies above it. This refusal
  // comes from the matrix store and names var_id 0: the column gets its number before its bounds
  // are checked.
  model.add_var_lb = 1;
  EXPECT_EQ(thrown_text([&] { model.add_var(program()); }),
            "Fatal model building error when setting UB lower than LB, var_id = 0.");
  model.add_row_index = Tuple(11, 0);
  EXPECT_EQ(thrown_text([&] { model.add_row(program()); }), "The size of add_row_index cannot be larger than 10");
  model.add_row_index = {0, 0, 0};
  model.add_row_type = -1;
  EXPECT_EQ(thrown_text([&] { model.add_row(program()); }), "Unknown LP row kind -1.");
}

TEST_F(LpModelTest, AddRowSetsCoefficientsRhsAndSense) {
  const int c0 = column(0, {0, 0, 0});
  const int c1 = column(0, {0, 0, 1});
  model.add_row_type = 51;
  model.add_row_index = {0, 0, 4};
  model.add_row_variables = {c0, c1};
  model.add_row_coeff = {1.0, -1.0};
  model.add_row_rhs = 3;
  // -1 stands for 'L'. The description further down uses the same code when it publishes the
  // senses.
  model.add_row_sense = -1;
  model.add_row(program());
  EXPECT_EQ(model.add_row_last, 0);
  EXPECT_EQ(matrix.find_element(0, c1), -1.0);
  EXPECT_EQ(matrix.get_rhs(0), 3.0);
  EXPECT_EQ(matrix.get_row_sense(0), 'L');
  // Again with another coefficient: replaced, not added; sense 2 keeps 'L'.
  model.add_row_coeff = {1.0, 2.0};
  model.add_row_sense = 2;
  model.add_row(program());
  EXPECT_EQ(matrix.elements, 2);
  // The unchanged kind and tuple lead back to row 0, and the pair (row 0, c1) already has an
  // element, so its value goes from -1.0 to 2.0 and the element count stays at 2.
  EXPECT_EQ(matrix.find_element(0, c1), 2.0);
  EXPECT_EQ(matrix.get_row_sense(0), 'L');
  // Mismatched lists: the row is created and then refused.
  model.add_row_index = {1, 0, 4};
  // Three variables now face the two coefficients left from the call before.
  model.add_row_variables = {c0, c1, c1};
  EXPECT_EQ(thrown_text([&] { model.add_row(program()); }),
            "Either add_row_variables or add_row_coeff is empty or they do not have equal size");
  EXPECT_EQ(matrix.rows, 2);
  // The host's right-hand side is still 3, yet row 1 keeps the defaults 'E' and 0.0, so the lists
  // are compared before anything is written to the row.
  EXPECT_EQ(matrix.get_row_sense(1), 'E');
  EXPECT_EQ(matrix.get_rhs(1), 0.0);
  // The newest element of column c0 is still number 0, the one from row 0, so row 1 received no
  // coefficient.
  EXPECT_EQ(matrix.first_column_element(c0), 0);
  // A bad column number is refused by the matrix store.
  model.add_row_variables = {c0, 7};
  EXPECT_EQ(thrown_text([&] { model.add_row(program()); }),
            "Fatal model building error when setting A element, var_id = 7, row_id = 1, element_id = 3.");
}

TEST_F(LpModelTest, DescribeIndicesPublishesTheProgram) {
  view.names[LpObjectList::kReservoir] = {"Upper", "Lower"};
  view.names[LpObjectList::kPlant] = {"P1"};
  view.generators = 2;
  view.pumps = 1;
  const int a = column(0, {0, 0, 1});
  // The fourth value, 10, is the code for a pump in index type 27, whose list is checked below.
  const int b = column(103, {3, 0, 0, 10, 0, 1});  // pert with a pump
  const int r0 = row(0, {1, 0, 1});
  const int r1 = row(51, {0, 0, 0});   // no junctions: its list is empty
  // The last value is a period; they run from 0 to 23 here, so 23 is the highest that can still be
  // found.
  const int r2 = row(112, {2, 0, 0, 23});
  const int r3 = row(0, {30, 0, 1});  // step beyond the horizon
  matrix.add_element(r0, a, 1.5);
  matrix.add_element(r2, b, -1.0);
  matrix.set_row_sense(r0, 'L');
  matrix.set_row_sense(r2, 'R');
  matrix.set_var_type(b, 'B');
  matrix.set_column(a, 2.0, 5.0, 1.0);
  lp_describe_indices(model, matrix, registry, catalogue, view);
  // AA, Irow and Jcol run in parallel, one entry per coefficient in the order of adding.
  EXPECT_EQ(model.AA, (std::vector<double>{1.5, -1.0}));
  EXPECT_EQ(model.Irow, (Tuple{r0, r2}));
  EXPECT_EQ(model.Jcol, (Tuple{a, b}));
  // 'L' is published as -1, 'E' as 0 and 'R' as -2.
  EXPECT_EQ(model.sense, (Tuple{-1, 0, -2, 0}));
  EXPECT_EQ(model.bin, (Tuple{0, 1}));
  EXPECT_EQ(model.ub, (std::vector<double>{5.0, 0.0}));
  EXPECT_EQ(model.cc, (std::vector<double>{2.0, 0.0}));
  EXPECT_EQ(model.var_type, (Tuple{0, 103}));
  EXPECT_EQ(model.var_index_beg, (Tuple{0, 3}));
  EXPECT_EQ(model.var_index_val, (Tuple{0, 0, 1, 3, 0, 0, 10, 0, 1}));
  // A row whose tuple is not found in the value lists gets type 0, even r1 of kind 51. Type 0 is
  // also a real kind, as for r0, so only the count tells them apart: 3 for r0, 0 for r1.
  EXPECT_EQ(model.row_type, (Tuple{0, 0, 112, 0}));
  EXPECT_EQ(model.row_index_cnt, (Tuple{3, 0, 4, 0}));
  // An empty row takes no room: r1 and r2 both start at 3, and r3 starts at 7, after the four
  // values of r2.
  EXPECT_EQ(model.row_index_beg, (Tuple{0, 3, 3, 7}));
  EXPECT_EQ(model.row_index_val, (Tuple{1, 0, 1, 2, 0, 0, 23}));
  (void)r1;
  (void)r3;

  // Value lists: 25 step texts, 24 row numbers and periods, the generator
  // pump pair, the busbar default and the pump labels.
  auto texts = [&](int type) {
    const auto beg = static_cast<std::size_t>(model.index_type_desc_beg[static_cast<std::size_t>(type)]);
    const auto cnt = static_cast<std::size_t>(model.index_type_desc_cnt[static_cast<std::size_t>(type)]);
    return std::vector<std::string>(model.index_type_desc_val.begin() + beg,
                                    model.index_type_desc_val.begin() + beg + cnt);
  };
  // The values share start and count with the texts, so entry i of one belongs to entry i of the
  // other.
  auto values = [&](int type) {
    const auto beg = static_cast<std::size_t>(model.index_type_desc_beg[static_cast<std::size_t>(type)]);
    const auto cnt = static_cast<std::size_t>(model.index_type_desc_cnt[static_cast<std::size_t>(type)]);
    return Tuple(model.index_type_desc_index.begin() + beg, model.index_type_desc_index.begin() + beg + cnt);
  };
  // The 24 steps have 25 points in time, 0 to 24, the last being the end of the horizon.
  EXPECT_EQ(model.index_type_desc_cnt[1], 25);
  EXPECT_EQ(texts(1)[24], "24 (02/03 00:00)");
  EXPECT_EQ(model.index_type_desc_cnt[20], 24);
  EXPECT_EQ(model.index_type_desc_cnt[32], 24);
  EXPECT_EQ(texts(2), (std::vector<std::string>{"0 (Upper)", "1 (Lower)"}));
  // The values of a type need not be consecutive, so a position in the list is not the value
  // itself: position 1 holds 10.
  EXPECT_EQ(values(27), (Tuple{7, 10}));
  EXPECT_EQ(texts(27), (std::vector<std::string>{"7 (GENERATOR)", "10 (PUMP)"}));
  // The busbar default is 100 entries, whose texts are bare numbers without a name.
  EXPECT_EQ(texts(23).size(), 100u);
  EXPECT_EQ(texts(23)[99], "99");
  EXPECT_EQ(texts(14), (std::vector<std::string>{"0 (G1)", "1 (G2)"}));
  EXPECT_EQ(texts(17).size(), 3u);
  EXPECT_EQ(texts(21), (std::vector<std::string>{"0 (DOWN)", "1 (UP)"}));
  EXPECT_EQ(texts(35)[7], "7 (RR_DOWN)");
  EXPECT_EQ(texts(43)[4], "4 (UPFLOW_SCHEDULE)");
  EXPECT_EQ(texts(30)[112], "112 (plstat: Plant status row)");
  EXPECT_EQ(texts(50), (std::vector<std::string>{"0 (NC1)"}));
  EXPECT_EQ(model.index_type_desc_cnt[44], 4);  // the matrix's rows outnumber the scenarios
  EXPECT_EQ(model.index_type_desc_cnt[33], 0);
  EXPECT_EQ(model.index_type_desc_beg[1], 0);
  // The slices follow each other in type order: type 0 is empty, type 1 fills 0 to 24, and type 2
  // starts at 25.
  EXPECT_EQ(model.index_type_desc_beg[2], 25);
}

TEST_F(LpModelTest, WindowSizesAndOffsetsAsMinutes) {
  view.windows = {60, 180};
  view.offsets = {0, 1440};
  const LpDimensionValues windows = lp_dimension_values(51, view, 0);
  // The values are the window lengths themselves, not their positions in the list.
  EXPECT_EQ(windows.values, (Tuple{60, 180}));
  EXPECT_EQ(windows.texts, (std::vector<std::string>{"60 minutes", "180 minutes"}));
  EXPECT_EQ(lp_dimension_values(52, view, 0).texts[1], "1440 minutes");
  // A window row is found only at a listed window size.
  column(0, {0, 0, 0});
  view.names[LpObjectList::kReservoir] = {"R"};
  const int in = row(20, {0, 0, 180, 0});
  const int out = row(20, {0, 0, 120, 0});
  lp_describe_indices(model, matrix, registry, catalogue, view);
  EXPECT_EQ(model.row_type[static_cast<std::size_t>(in)], 20);
  // The windows are 60 and 180, so the row with 120 has no match and is published without index
  // values.
  EXPECT_EQ(model.row_index_cnt[static_cast<std::size_t>(out)], 0);
}

TEST_F(LpModelTest, RebuildWithFewerRowsAndSolution) {
  view.names[LpObjectList::kReservoir] = {"R"};
  for (int t = 0; t < 5; ++t) row(0, {t, 0, 0});
  column(0, {0, 0, 0});
  lp_describe_indices(model, matrix, registry, catalogue, view);
  EXPECT_EQ(model.row_type.size(), 5u);
  // All three stores are cleared together, so that numbering restarts at 0 in each and the numbers
  // still agree.
  registry.clear();
  catalogue.clear();
  lp_matrix_clear(matrix);
  row(0, {0, 0, 0});
  lp_describe_indices(model, matrix, registry, catalogue, view);
  // Describing replaces the lists of the five earlier rows instead of adding to them.
  EXPECT_EQ(model.row_type.size(), 1u);
  EXPECT_EQ(model.row_index_cnt, (Tuple{3}));
  EXPECT_TRUE(model.var_type.empty());
  const double x[] = {1.0, 2.0};
  const double duals[] = {3.0};
  // The lengths come from the caller and are not compared with the program: two values are stored
  // although no column is left.
  lp_model_set_solution(model, 2, x, 1, duals);
  EXPECT_EQ(model.x, (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(model.dual, (std::vector<double>{3.0}));
}

}  // namespace
