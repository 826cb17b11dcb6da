// Blocks whose count promises more than they give: one row per kind of
// count-driven block. Each fails with one numbered error that names the
// block, the count and what came in place of the rest, and the keyword line
// after it is read as the section it begins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/messages/message_numbers.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

constexpr int kDiagnosisErrorText = kMessageDiagnosisErrorText;

class CountedBlocks : public AsciiReaderTest {};

struct CountedBlockRow {
  const char* kind;
  const char* before;  // what the block needs first
  const char* block;   // the block, one item short
  const char* report;  // the error, without the keyword line it names
};

// clang-format off
const CountedBlockRow kRows[] = {
    {"int_array value", "PLANT declaration P\n", "PLANT gen_priority P\n3\n1\n2\n",
     "plant P gen_priority: the count 3 promises 3 values; 2 came before"},
    {"xyt value", "DISCHARGE_GROUP declaration D\n",
     "DISCHARGE_GROUP min_average_discharge D\n2\n20240101000000000\n0 0 0 1 MINUTE M3/S\n60 5\n",
     "discharge_group D min_average_discharge: the count 2 promises 2 curves; 1 came before"},
    {"MARKET price curves", "", "MARKET 1\n2\n20240101000000000\n0 0 0 2 MW NOK\n-50 20\n100 40\n",
     "MARKET 1: the count 2 promises 2 price curves; 1 came before"},
    {"CONTRACT trade curves", "", "CONTRACT definition K\n2\n20240101000000000\n0 0 0 2 MW NOK/MWH\n-10 30\n10 40\n",
     "Contract K definition: the count 2 promises 2 trade curves; 1 came before"},
    {"NETWORK area blocks", "", "NETWORK 2 network_area\n0 0 0 2 MW MW\n1 2\n3 4\n",
     "NETWORK 2 network_area: the count 2 promises 2 area blocks; 1 came before"},
    {"JUNCTION loss factors", "", "JUNCTION attributes J\n1 0 2 100.0 0\n0.5\n",
     "Junction J attributes: the count 2 promises 2 loss factors; 1 came before"},
    {"JUNCTION_GATE loss factors", "", "JUNCTION_GATE attributes JG\n1 0 2 100.0 0\n0.5\n",
     "Junction_Gate JG attributes: the count 2 promises 2 loss factors; 1 came before"},
    {"PLANT unit priorities", "PLANT declaration P\n", "PLANT unit_priority P\n3\n1\n2\n",
     "Plant P unit_priority: the count 3 promises 3 priorities; 2 came before"},
    {"PLANT_OUTLET sections", "PLANT declaration A\n", "PLANT_OUTLET O\n2\n0.001 1 A\n",
     "PLANT_OUTLET O: the count 2 promises 2 sections; 1 came before"},
    {"PRODUCTION_GROUP plants", "PLANT declaration P\n", "PRODUCTION_GROUP plant_list G\n2\nP\n",
     "PRODUCTION_GROUP G plant list: the count 2 promises 2 plant names; 1 came before"},
    {"INITIAL_STATE lines", "", "INITIAL_STATE 1\n",
     "INITIAL_STATE 1: the count 1 promises 1 state lines; 0 came before"},
    {"STARTRES lines", "RESERVOIR declaration Lake\n", "STARTRES 2 MM3\nLake 5\n",
     "STARTRES 2 MM3: the count 2 promises 2 reservoir lines; 1 came before"},
};
// clang-format on

TEST_F(CountedBlocks, AShortBlockFailsAndTheNextSectionIsReadAsOne) {
  for (const CountedBlockRow& row : kRows) {
    SCOPED_TRACE(row.kind);
    TarqFree(lib);
    lib = TarqInit(true, true);
    ASSERT_EQ(read(time_section() + row.before), 0);
    const std::string text = std::string(row.block) + "PLANT declaration After\n";
    EXPECT_EQ(read(text), 4);
    EXPECT_EQ(errors_, 1);
    const std::vector<std::string> errors = printed(kDiagnosisErrorText);
    EXPECT_EQ(errors.size(), 1u);
    if (errors.empty()) continue;
    EXPECT_EQ(errors.front(), std::string(row.report) + " the keyword line 'PLANT declaration After'.\n");
    EXPECT_TRUE(object("plant", "After").has_value());
  }
}

// A block that ends with the input says so, and the next value line a data
// code needs is never taken from a keyword line.
TEST_F(CountedBlocks, TheEndOfTheInputAndMissingValueLines) {
  ASSERT_EQ(read(time_section() + "PLANT declaration P\n"), 0);
  EXPECT_EQ(read("PLANT unit_priority P\n2\n7\n"), 4);
  EXPECT_EQ(printed(kDiagnosisErrorText).back(),
            "Plant P unit_priority: the count 2 promises 2 priorities; 1 came before the end of the input.\n");
  EXPECT_EQ(read("RESERVOIR max_vol Lake\nPLANT declaration Later\n"), 4);
  EXPECT_EQ(printed(kDiagnosisErrorText).back(),
            "RESERVOIR max_vol Lake: the value that follows could not be read or stored.\n");
  EXPECT_TRUE(object("plant", "Later").has_value());
}

// A failed file read counts every error it printed and names the first,
// also for a capability section without its value line, which used to fail
// with "gave 0 errors".
TEST_F(CountedBlocks, AFailedReadNamesItsFirstError) {
  write_model("capability.ascii",
              "GEN_RESERVE_CAPABILITY reserve_type_name C1\nPLANT declaration After\nMARKET 1\n2\n");
  EXPECT_EQ(read_file("capability.ascii"), 5);
  EXPECT_EQ(errors_, 2);
  EXPECT_EQ(std::string(TARQ_mess_pending_text(sys())),
            "Reading file capability.ascii gave 2 errors, 0 warnings.\n"
            "The first error: File: capability.ascii, line 2: GEN_RESERVE_CAPABILITY C1 reserve_type_name: the value "
            "line is missing before the keyword line 'PLANT declaration After'.\n");
  EXPECT_TRUE(object("plant", "After").has_value());
}

}  // namespace
