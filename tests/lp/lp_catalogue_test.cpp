// LP catalogue: recording, names, solution values and the descriptions of
// single rows and columns (plain and as HTML).
#include "core/lp_catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "lp/lp_entry_texts.h"
#include "tests/lp/fake_model_view.h"
#include "tests/support/temp_dir.h"

namespace {

using Tuple = std::vector<int>;

// An entry's name is the short name of its kind followed by its number plus one. Row kind 112 has
// the short name "plstat", so its number 4 becomes "plstat5". Most of the row kinds share the
// plain "C", and there only the number tells rows apart.
TEST(LpCatalogue, NamesAreShortNameAndNumberPlusOne) {
  LpCatalogue catalogue;
  catalogue.register_entry(true, 0, 0, Tuple{0, 0, 2});
  catalogue.register_entry(false, 0, 11, Tuple{1, 0, 2});
  catalogue.register_entry(false, 112, 4, Tuple{0, 0, 1, 3});
  EXPECT_EQ(catalogue.name(true, 0), "rsv1");
  EXPECT_EQ(catalogue.name(false, 11), "C12");
  EXPECT_EQ(catalogue.name(false, 4), "plstat5");
  EXPECT_EQ(catalogue.name(false, 7), "C8");  // never recorded, still named
  EXPECT_EQ(catalogue.name(true, 7), "");     // an unrecorded column has no name
  // The counts are of records, not of the highest number plus one: rows 11 and 4 make two.
  EXPECT_EQ(catalogue.row_count(), 2);
  EXPECT_EQ(catalogue.column_count(), 1);
}

// Slots are added in blocks of 10000, and the first record of a number wins over later ones.
TEST(LpCatalogue, GrowsByTenThousandAndKeepsTheFirstRecord) {
  LpCatalogue catalogue;
  catalogue.register_entry(true, 0, 0, Tuple{0, 0, 2});
  EXPECT_EQ(catalogue.column_capacity(), 10000);
  // Numbers 0 to 9999 fill the first block, so 10000 is the smallest number that forces a second
  // one.
  catalogue.register_entry(true, 0, 10000, Tuple{1, 0, 2});
  EXPECT_EQ(catalogue.column_capacity(), 20000);
  catalogue.register_entry(true, 61, 0, Tuple{5, 5, 5});  // a second record of number 0
  catalogue.register_entry(true, 61, -4, Tuple{5, 5, 5}); // the registry's "exists"
  // Kind 61 did not replace kind 0 at number 0, and the three indices are still {0, 0, 2} rather
  // than {5, 5, 5}.
  EXPECT_EQ(catalogue.name(true, 0), "rsv1");
  EXPECT_EQ(catalogue.indices(*catalogue.recorded(true, 0)).size(), 3u);
  EXPECT_EQ(catalogue.indices(*catalogue.recorded(true, 0))[2], 2);
  // Only numbers 0 and 10000 count. The repeated record and the -4, which the registry's add
  // returns for a tuple it already holds, added nothing.
  EXPECT_EQ(catalogue.column_count(), 2);
  catalogue.model_files.push_back("model.lp");
  // Clearing gives up the slots as well as the records, so the capacity falls to 0, and it empties
  // the list of model files too.
  catalogue.clear();
  EXPECT_EQ(catalogue.column_count(), 0);
  EXPECT_EQ(catalogue.column_capacity(), 0);
  EXPECT_TRUE(catalogue.model_files.empty());
}

// The entries are named straight from their records: registering numbers this
// large would make the catalogue hold a hundred million slots.
TEST(LpCatalogue, LargeModelsKeepWholeNames) {
  // The catalogue stays empty because this form of name() works from the record passed in, not
  // from a slot.
  const LpCatalogue catalogue;
  const LpEntryInfo volume{.used = 1, .is_var = 1, .kind = 5, .number = 9999999};  // "fsvol" + 8 digits
  // A seven-letter short name, the longest the kind tables may hold, with 99999999 + 1 = 100000000
  // gives 7 + 9 = 16 characters, all of which must survive.
  const LpEntryInfo start{.used = 1, .is_var = 1, .kind = 161, .number = 99999999};
  EXPECT_EQ(catalogue.name(volume), "fsvol10000000");
  EXPECT_EQ(catalogue.name(start), "tstartt100000000");
}

// Values are matched by number: x is indexed by column number and duals by row number. Column 1
// therefore takes x[1] = 6.0, although column 0 was never recorded and x[0] has no record to go
// to. The dual is stored with the sign it was given.
TEST(LpCatalogue, StoresSolutionValues) {
  LpCatalogue catalogue;
  catalogue.register_entry(true, 0, 1, Tuple{0, 0, 2});
  catalogue.register_entry(false, 0, 0, Tuple{0, 0, 2});
  const double x[] = {5.0, 6.0};
  const double duals[] = {-2.5};
  catalogue.store_solution(x, duals);
  EXPECT_EQ(catalogue.recorded(true, 1)->value, 6.0);
  EXPECT_EQ(catalogue.recorded(false, 0)->value, -2.5);
}

// Gives each test an empty catalogue and a small model. The object indices in a tuple are
// positions in these name lists, so reservoir 2 is "Mid".
class LpEntryTextsTest : public testing::Test {
 protected:
  void SetUp() override {
    view.names[LpObjectList::kReservoir] = {"Upper", "Lower", "Mid"};
    view.names[LpObjectList::kTunnel] = {"T0", "T1"};
    view.names[LpObjectList::kJunction] = {"J0"};
    // Gates have a list of their own, yet a junction index can reach it: with one junction, index
    // 1 stands for gate 0.
    view.names[LpObjectList::kJunctionGate] = {"JG0"};
    // The angle brackets show whether a text leaves a name as it is or escapes it.
    view.names[LpObjectList::kContract] = {"K<1>"};
    view.tunnel_networks = {0, 0};
  }
  LpCatalogue catalogue;
  FakeModelView view;
};

// Rows are asked for by their zero-based number here, unlike in lp_describe_entry. Each index is
// written as its label and a value in angle brackets, and the separator also follows the last one.
TEST_F(LpEntryTextsTest, DescribeRowNamesEachIndex) {
  catalogue.register_entry(false, 0, 0, Tuple{3, 0, 2});       // Reservoir storage
  catalogue.register_entry(false, 54, 1, Tuple{0, 0, 0, 1, 1});  // Junction tunnel flow limit: input 1
  catalogue.register_entry(false, 56, 2, Tuple{0, 0, 0, 1});     // Tunnel node balance
  std::string title, text;
  lp_describe_row(catalogue, view, 0, title, text);
  EXPECT_EQ(title, "Reservoir storage row");
  EXPECT_EQ(text, "time step: <3>, Scenario: <0>, reservoir: <Mid>, ");
  lp_describe_row(catalogue, view, 1, title, text);
  EXPECT_EQ(text, "time step: <0>, Scenario: <0>, junction: <J0>, tunnel: <1>, up down: <up>, ");
  lp_describe_row(catalogue, view, 2, title, text);
  EXPECT_EQ(text, "time step: <0>, Scenario: <0>, tunnel network: <T0>, tunnel node: <N1>, ");
  // Title and text still hold the words for row 2, so the empty results prove that both are
  // overwritten when there is no row.
  lp_describe_row(catalogue, view, 3, title, text);  // not recorded
  EXPECT_EQ(title, "");
  EXPECT_EQ(text, "");
  lp_describe_row(catalogue, view, -1, title, text);
  EXPECT_EQ(title, "");
}

// The number passed is the one in the printed name, one above the recorded number: 3 with "C3"
// means row 2. Row 2 and column 2 both exist, and the token decides between them; reservoir 0 or 1
// in the text shows which was used.
TEST_F(LpEntryTextsTest, DescribeEntryFindsRowsFirstThenColumns) {
  catalogue.register_entry(false, 0, 2, Tuple{1, 0, 0});
  catalogue.register_entry(true, 0, 2, Tuple{1, 0, 1});
  catalogue.register_entry(true, 0, 0, Tuple{0, 0, 0});
  catalogue.register_entry(true, 0, 1, Tuple{0, 0, 1});
  catalogue.register_entry(false, 0, 0, Tuple{0, 0, 0});
  catalogue.register_entry(false, 0, 1, Tuple{0, 0, 1});
  std::string short_name;
  EXPECT_EQ(lp_describe_entry(catalogue, view, nullptr, short_name, 3, "C3"),
            "\nReservoir storage\ntime step: 1 (01/03 01:00)\nScenario: 0\nreservoir: 0 (Upper)\n");
  EXPECT_EQ(short_name, "C");
  EXPECT_EQ(lp_describe_entry(catalogue, view, nullptr, short_name, 3, "rsv3"),
            "\nReservoir storage\ntime step: 1 (01/03 01:00)\nScenario: 0\nreservoir: 1 (Lower)\n");
  EXPECT_EQ(short_name, "rsv");
  // Printed number 4 means number 3, one past the last record in both tables, and printed number 0
  // means -1. Both give an empty text.
  EXPECT_EQ(lp_describe_entry(catalogue, view, nullptr, short_name, 4, "rsv4"), "");
  EXPECT_EQ(lp_describe_entry(catalogue, view, nullptr, short_name, 0, "C0"), "");
}

// Each record brings in a dimension type with its own way of writing a value: number with name,
// name alone, number alone, or number with a unit.
TEST_F(LpEntryTextsTest, EntryValueTextsByDimensionType) {
  // Value 10 in the generator pump position is written as the word "pump", without the number.
  catalogue.register_entry(true, 103, 0, Tuple{2, 0, 0, 10, 1, 0});   // pert: generator pump
  catalogue.register_entry(true, 65, 1, Tuple{2, 0, 0, 1, 3});        // sschp: schedule type
  catalogue.register_entry(true, 55, 2, Tuple{2, 0, 0, 1});           // ns: state index
  catalogue.register_entry(true, 115, 3, Tuple{2, 0, 0, 7});          // rsc: Reserve type
  // The view has one junction, so index 1 lies past the junction list and names gate 1 - 1 = 0,
  // "JG0". The number printed stays 1.
  catalogue.register_entry(true, 43, 4, Tuple{0, 0, 1, 1, 0});        // jpq: junction gate beyond junctions
  catalogue.register_entry(true, 18, 5, Tuple{0, 0, 60, 0});          // avrl: window size
  catalogue.register_entry(true, 153, 6, Tuple{0, 0, 0, 0});          // ctr: contract name alone
  std::string s;
  // Takes the printed number, so line(1, ...) describes column 0. No rows are recorded in this
  // test, so each lookup ends at a column.
  const auto line = [&](int n, const char* token) { return lp_describe_entry(catalogue, view, nullptr, s, n, token); };
  EXPECT_EQ(line(1, "pert"), "\nUnit perturbation\ntime step: 2 (01/03 02:00)\nScenario: 0\nplant: 0\n"
                             "generator pump: pump\nunit: 1\nup down: 0 (down)\n");
  EXPECT_EQ(line(2, "sschp"), "\nPlant schedule penalty\ntime step: 2 (01/03 02:00)\nScenario: 0\nplant: 0\n"
                              "up down: 1 (up)\nSchedule type: 3 (consumption)\n");
  EXPECT_EQ(line(3, "ns"), "\nNetwork state on off\ntime step: 2 (01/03 02:00)\nScenario: 0\n"
                           "tunnel network: 0 (T0)\nstate index: 1 (T1 open)\n");
  EXPECT_EQ(line(4, "rsc"), "\nReserve plant contribution\ntime step: 2 (01/03 02:00)\nScenario: 0\nplant: 0\n"
                            "Reserve type: RR_DOWN\n");
  EXPECT_EQ(line(5, "jpq"), "\nJunction discharge\ntime step: 0 (01/03 00:00)\nScenario: 0\njunction: 1 (JG0)\n"
                            "input: 1\nsegment: 0\n");
  EXPECT_EQ(line(6, "avrl"), "\nReservoir average rolling level\ntime step: 0 (01/03 00:00)\nScenario: 0\n"
                             "window size: 60 minutes\nreservoir: 0 (Upper)\n");
  EXPECT_EQ(line(7, "ctr"), "\nCONTRACT\ntime step: 0 (01/03 00:00)\nScenario: 0\ncontract: K<1>\nsegment: 0\n");
}

// Given a file, lp_describe_entry writes the token to it as a SPAN whose TITLE holds the
// description and the solution value.
TEST_F(LpEntryTextsTest, HtmlSpanEscapesNamesAndNegatesDuals) {
  catalogue.register_entry(false, 247, 0, Tuple{0, 0, 0});  // Sum contract trade
  catalogue.register_entry(true, 154, 0, Tuple{0, 0, 0});   // cstr
  const double x[] = {1.5};
  const double duals[] = {2.25};
  catalogue.store_solution(x, duals);
  // The quote would end the TITLE attribute and the angle brackets would open a tag, so each must
  // reach the file as an entity.
  view.names[LpObjectList::kContract] = {"K\"><script>"};
  tarq_test::TempDir dir;
  const std::string path = dir.file("span.html");
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::string s;
  const std::string row_text = lp_describe_entry(catalogue, view, file, s, 1, "C1");
  std::fputs("|", file);
  lp_describe_entry(catalogue, view, file, s, 1, "cstr1");
  std::fputs("|", file);
  // Number 9 has no record, so the token is written without a SPAN, but still escaped.
  lp_describe_entry(catalogue, view, file, s, 9, "x<9");
  // The file has to be closed before it is read back, or buffered output could be missing from the
  // comparison.
  std::fclose(file);
  // For this row the returned text keeps only the labels; the values went to the file.
  EXPECT_EQ(row_text, "\nSum contract trade\ntime step: Scenario: contract: ");
  // The row's dual 2.25 is shown as -2.250000, while the column's value 1.5 keeps its sign.
  EXPECT_EQ(tarq_test::read_file(path),
            "<SPAN TITLE=\"Sum contract trade row\n\n  time step: 0 (01/03 00:00)\n  Scenario: 0\n"
            "  contract: K&quot;&gt;&lt;script&gt;\n\n  dual activity: -2.250000\"><B>C1</B></SPAN>|"
            "<SPAN TITLE=\"Contract sum trade variable\n\n  time step: 0 (01/03 00:00)\n  Scenario: 0\n"
            "  contract: K&quot;&gt;&lt;script&gt;\n\n  value: 1.500000\"><B>cstr1</B></SPAN>|x&lt;9");
}

}  // namespace
