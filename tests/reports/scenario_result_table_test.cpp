// The scenario result table: its block layout (titles, scenario header,
// time labels, empty lines), the blocks each object kind gets, and the
// command that writes it to a file or standard output.
#include "reports/scenario_result_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/values/time_series.h"
#include "include/tarq_lib_interface.h"
#include "records/market/market.h"
#include "records/power_system/network_area_table.h"
#include "records/scenario.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/stream_redirect.h"
#include "tests/support/temp_dir.h"

namespace scenario_result_table_test {

// A file that is missing or cannot be opened gives an empty string rather than an error, so it
// shows up in the caller's comparison of the text.
std::string file_text(const std::filesystem::path& name) {
  std::ifstream file(name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The newline that ends the last line adds no extra element, but an empty line does: "a\n\n" gives
// "a" and "".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The title lines: those followed by a scenario header.
std::vector<std::string> titles_of(const std::string& text) {
  const std::vector<std::string> lines = lines_of(text);
  std::vector<std::string> titles;
  // Starts at 1 because a title is read from the line before its header. Row labels are padded
  // numbers, so a data row cannot pass for a header.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].rfind("Time ", 0) == 0) titles.push_back(lines[i - 1]);
  }
  return titles;
}

// The line before a title: empty, or the last row of the block before.
std::string line_before(const std::string& text, const std::string& title) {
  // The title must match the whole line, including the trailing blank that object titles have. The
  // marker returned at the end differs from "", so a block that is absent cannot pass a check for
  // an empty line before it.
  const std::vector<std::string> lines = lines_of(text);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] == title) return lines[i - 1];
  }
  return "<no such title>";
}

// A series with one row per scenario.
std::unique_ptr<TimeSeries> rows_of(const std::vector<std::vector<double>>& rows) {
  // The length of the first row is used for every row, so there must be at least one row and all
  // of them must be equally long.
  const auto points = static_cast<int32_t>(rows.front().size());
  auto series = std::make_unique<TimeSeries>(static_cast<int32_t>(rows.size()), 0, 0, "20260301000000000", 4, 0, 0, -1,
                                             points, true);
  for (std::size_t s = 0; s < rows.size(); ++s) series->set_row_values(static_cast<int32_t>(s), points, rows[s].data());
  return series;
}

// Two hourly steps and two scenarios are the basis of the expected texts below: rows 1 and 2,
// columns Scenario1 and Scenario2.
class ScenarioResultTable : public tarq_test::ModelTesting {
 protected:
  ScenarioResultTable() {
    sys.time_resolution = tarq_test::hourly_axis(2);
    TARQ_get_scenario(&sys, 2);
  }
  std::string table() {
    // Repeated calls in one test use the same name, so a later call has to replace the earlier
    // table; TimeLabelsCountHours reads from the top of the file after each of its three calls.
    const std::filesystem::path name = dir.path() / "table.txt";
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_EQ(TARQ_write_scenario_result_table(&sys, name.string()), 0);
    return file_text(name);
  }

  tarq_test::TempDir dir;
};

TEST_F(ScenarioResultTable, ReservoirStorageLeadsWithItsStartingPoint) {
  ObjectRecord* lake = reservoir("Lake");
  // Three values per scenario for two steps: the starting point and the value after each step.
  // Each inner list becomes a column, so 10, 12.5, 15 is read downwards under Scenario2.
  static_cast<tarq_reservoir*>(lake->object)->storage = rows_of({{10, 11, 12}, {10, 12.5, 15}});
  const std::string text = table();
  // Storage has a row 0 while head starts at row 1. The expected heads follow the storage one row
  // earlier, plus 90: storage 10 at time 0 gives 100 in row 1, and 11 and 12.5 at time 1 give 101
  // and 102.5 in row 2.
  const std::string head =
      "Reservoir storage Mm3 Lake \n"
      "Time        Scenario1        Scenario2 \n"
      "   0       10.0000000       10.0000000 \n"
      "   1       11.0000000       12.5000000 \n"
      "   2       12.0000000       15.0000000 \n"
      "\n"
      "Reservoir head Meter Lake \n"
      "Time        Scenario1        Scenario2 \n"
      "   1      100.0000000      100.0000000 \n"
      "   2      101.0000000      102.5000000 \n"
      "\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // The full list also fixes the order, and shows that without markets or an area table there are
  // no market blocks and no load penalty block.
  EXPECT_EQ(titles_of(text),
            (std::vector<std::string>{
                "Reservoir storage Mm3 Lake ", "Reservoir head Meter Lake ", "Reservoir MarginalCost NOK/MM3 Lake ",
                "Reservoir Penalty Mm3 Lake ", "Reservoir TacticalPenaltyDown Mm3 Lake ",
                "Reservoir TacticalPenaltyUp Mm3 Lake ", "Reservoir Inflow m3/s Lake ", "Network Load MW",
                "Network LoadIncrementalCost NOK/MW", "Network Contracts MW"}));
  // The last block too is closed by an empty line.
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

// Steps of 15 minutes label the hours they end in, rounded up; hourly steps
// count the hours.
TEST_F(ScenarioResultTable, TimeLabelsCountHours) {
  struct Case {
    int unit, length, steps;
    std::vector<std::string> rows;
  };
  // Quarters ending at 15, 30, 45 and 60 minutes all round up to hour 1, and the fifth, ending at
  // 75, to hour 2. Two steps of two hours end at 2 and 4.
  for (const Case& c : {Case{3, 15, 5, {"   1 ", "   1 ", "   1 ", "   1 ", "   2 "}},
                        Case{4, 1, 3, {"   1 ", "   2 ", "   3 "}}, Case{4, 2, 2, {"   2 ", "   4 "}}}) {
    // Gives a distinct number for each case in a failure message: 315, 401 and 402.
    SCOPED_TRACE(c.unit * 100 + c.length);
    sys.time_resolution = tarq_test::uniform_axis(c.steps, c.unit, c.length);
    const std::vector<std::string> lines = lines_of(table());
    // Title and header come before the rows and an empty line after them; stopping here keeps the
    // index of that empty line, rows + 2, within the vector.
    ASSERT_GT(lines.size(), c.rows.size() + 2);
    ASSERT_EQ(lines[0], "Network Load MW");
    for (std::size_t t = 0; t < c.rows.size(); ++t) EXPECT_EQ(lines[t + 2].substr(0, 5), c.rows[t]) << t;
    EXPECT_EQ(lines[c.rows.size() + 2], "");
  }
}

TEST_F(ScenarioResultTable, OnlyTheFirstTenScenarioColumnsHaveAnExtraBlank) {
  // The fixture has already asked for scenario 2, so the loop continues from 3.
  for (int n = 3; n <= 11; ++n) TARQ_get_scenario(&sys, n);
  std::string header = "Time ";
  // With the extra blank, columns 1 to 9 are 17 characters wide and column 10, with its two-digit
  // number, is 18; column 11 is back at 17 without it.
  for (int i = 1; i <= 11; ++i)
    header += (i <= 10 ? " " : "") + std::string("      Scenario") + std::to_string(i) + " ";
  EXPECT_EQ(lines_of(table())[1], header);
}

// A plant with pumps has consumption and upflow blocks, the first right
// after the discharge rows; each unit gets its own blocks.
TEST_F(ScenarioResultTable, PlantsAndUnitsGetTheirBlocks) {
  // P has both kinds of unit and Q only a generator, so Q shows which blocks depend on a pump.
  // Unit titles carry the plant name and a number, not the unit's own name, and the generator and
  // the pump of P are both number 1.
  ObjectRecord* with_pump = plant("P");
  generator(with_pump, "P_G1");
  pump(with_pump, "P_P1");
  generator(plant("Q"), "Q_G1");
  const std::string text = table();
  const std::vector<std::string> titles = titles_of(text);
  const std::vector<std::string> expected = {"Plant Production MW P ",
                                             "Plant Discharge m3/s P ",
                                             "Plant Consumption MW P ",
                                             "Plant Upflow m3/s P ",
                                             "Plant MinPPenalty MW P ",
                                             "Plant MaxPPenalty MW P ",
                                             "Plant MinQPenalty m3/s P ",
                                             "Plant MaxQPenalty m3/s P ",
                                             "Plant Production MW Q ",
                                             "Plant Discharge m3/s Q ",
                                             "Plant MinPPenalty MW Q ",
                                             "Plant MaxPPenalty MW Q ",
                                             "Plant MinQPenalty m3/s Q ",
                                             "Plant MaxQPenalty m3/s Q ",
                                             "Generator Production MW P 1 ",
                                             "Generator Discharge m3/s P 1 ",
                                             "Pump Consumption MW P 1 ",
                                             "Pump Upflow m3/s P 1 ",
                                             "Generator Production MW Q 1 ",
                                             "Generator Discharge m3/s Q 1 ",
                                             "Network Load MW",
                                             "Network LoadIncrementalCost NOK/MW",
                                             "Network Contracts MW"};
  EXPECT_EQ(titles, expected);
  // The discharge block is the exception to the closing empty line: its last row, hour 2, stands
  // directly above the consumption title. For Q, where no consumption block follows, the empty
  // line is there.
  EXPECT_EQ(line_before(text, "Plant Consumption MW P "), "   2        0.0000000        0.0000000 ");
  EXPECT_EQ(line_before(text, "Plant Upflow m3/s P "), "");
  EXPECT_EQ(line_before(text, "Plant MinPPenalty MW Q "), "");
  EXPECT_EQ(line_before(text, "Generator Production MW P 1 "), "");
  EXPECT_EQ(line_before(text, "Pump Consumption MW P 1 "), "");
}

// Market blocks are titled by type and number; a price series the market
// lacks reads 0. The load penalty block is there only when the area table
// holds load-penalty series.
TEST_F(ScenarioResultTable, MarketsAndTheNetworkLoadPenalty) {
  sys.markets.push_back(std::make_unique<TARQ_MULTI_MARKET>("M"));
  TARQ_MULTI_MARKET& market = *sys.markets.back();
  // Only the sale and the buy price are set; the other two market blocks are still expected, and
  // the negative sales keep their sign.
  market.sale = rows_of({{-1, -2}, {-3, -4}});
  market.buy_price = rows_of({{20, 60}, {20, 60}});
  sys.network_areas = std::make_unique<NetworkAreaTable>();
  // One area without a load-penalty series: the first table shows that an area table alone does
  // not bring the penalty block. The resize also has to come before load_penalties[0] is assigned
  // further down.
  sys.network_areas->resize(1);
  std::string text = table();
  EXPECT_EQ(titles_of(text), (std::vector<std::string>{"ENERGY 1 Sale", "ENERGY 1 Buy", "ENERGY 1 SalePrice",
                                                       "ENERGY 1 BuyPrice", "Network Load MW",
                                                       "Network LoadIncrementalCost NOK/MW", "Network Contracts MW"}));
  EXPECT_NE(text.find("ENERGY 1 Sale\nTime        Scenario1        Scenario2 \n"
                      "   1       -1.0000000       -3.0000000 \n   2       -2.0000000       -4.0000000 \n\n"
                      "ENERGY 1 Buy\n"),
            std::string::npos);
  EXPECT_NE(text.find("ENERGY 1 SalePrice\nTime        Scenario1        Scenario2 \n"
                      "   1        0.0000000        0.0000000 \n"),
            std::string::npos);
  // The new block is expected between the incremental cost and the contracts.
  sys.network_areas->load_penalties[0] = rows_of({{1, 2}, {3, 4}});
  text = table();
  EXPECT_NE(text.find("Network LoadPenalty NOK/MW\nTime        Scenario1        Scenario2 \n"
                      "   1        1.0000000        3.0000000 \n   2        2.0000000        4.0000000 \n\n"
                      "Network Contracts MW\n"),
            std::string::npos);
}

// Without a network area price the incremental cost is the first energy
// market's sale price, scenario by scenario.
TEST_F(ScenarioResultTable, WithoutAnAreaPriceTheMarketPricesTheLoad) {
  sys.markets.push_back(std::make_unique<TARQ_MULTI_MARKET>("M"));
  TARQ_MULTI_MARKET& market = *sys.markets.back();
  market.market_kind = 0;
  // Each inner list is one scenario over time, so hour 1 reads 40 and 30 across the columns and
  // hour 2 reads 55 and 35.
  market.sale_price = rows_of({{40, 55}, {30, 35}});
  // The table streamed after the check is written again only if the check fails, as the message
  // operands are not evaluated otherwise.
  EXPECT_NE(table().find("Network LoadIncrementalCost NOK/MW\nTime        Scenario1        Scenario2 \n"
                         "   1       40.0000000       30.0000000 \n   2       55.0000000       35.0000000 \n"),
            std::string::npos)
      << table();
}

// The command through the interface: the file name as given, with ".txt"
// added to a name without '.', standard output without a name, and message
// 3460 with a failed command where the file cannot be created or written.
class ScenarioResultTableCommand : public testing::Test {
 protected:
  ScenarioResultTableCommand() { lib->core->results_valid = true; }  // as after a solved run
  void TearDown() override { TarqFree(lib); }
  tarq_test::TempDir dir;
  // Declared after dir, whose path it needs, and before lib, so that the system is created with
  // the temporary directory as working directory. Members are destroyed in reverse, so the old
  // directory is restored before the temporary one goes.
  tarq_test::ScopedCwd cwd{dir.path()};
  TarqSystem* lib = TarqInit(true, true);
};

TEST_F(ScenarioResultTableCommand, WritesTheNamedFileOrStandardOutput) {
  for (const auto& [line, file] : {std::pair{"return scenario_result_table res", "res.txt"},
                                   std::pair{"return scenario_result_table a.b", "a.b"}}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(TarqExecuteCommand(lib, line));
    // The system has no objects, so the network load comes first. A missing or empty file makes
    // at(0) throw, which fails the test.
    EXPECT_EQ(lines_of(file_text(file)).at(0), "Network Load MW");
  }
  {
    // The inner scope ends the redirection before console.txt is read, and the flush inside it
    // moves buffered output to the file while stdout still points there.
    tarq_test::ScopedStreamRedirect redirect(stdout, "console.txt", "w");
    ASSERT_TRUE(redirect.ok());
    EXPECT_TRUE(TarqExecuteCommand(lib, "return scenario_result_table"));
    std::fflush(stdout);
  }
  EXPECT_NE(file_text("console.txt").find("Network Load MW\nTime        Scenario1 \n"), std::string::npos);
  // Without a name, the command's own name must not be taken as the file name.
  EXPECT_FALSE(std::filesystem::exists("scenario_result_table.txt"));
}

TEST_F(ScenarioResultTableCommand, AFileThatCannotBeCreatedOrWrittenIsAnError) {
  EXPECT_EQ(TARQ_write_scenario_result_table(lib->core.get(), "missing/table"), 4);
  // A reference to the live list, so each later failure is seen as one more entry: 1, 2, then 3.
  const std::vector<std::string>& printed = TARQ_mess_find_type(lib->core.get(), 3460)->printed_texts;
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_NE(printed[0].find("missing/table.txt"), std::string::npos);
  EXPECT_FALSE(TarqExecuteCommand(lib, "return scenario_result_table missing/table"));
  EXPECT_EQ(printed.size(), 2u);
  // A full disk: the writes fail and the command with them.
  std::filesystem::create_symlink("/dev/full", "full.txt");
  // The name becomes full.txt, the link to /dev/full, which opens normally and refuses the data.
  // The failure therefore appears only when the output is written, unlike the missing directory
  // above.
  EXPECT_FALSE(TarqExecuteCommand(lib, "return scenario_result_table full"));
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[2], "File full.txt is locked for read and write file access.\n");
}

TEST_F(ScenarioResultTableCommand, BeforeAnOptimisationTheTableIsRefused) {
  // Undoes what the fixture constructor set, so the command meets a system without results.
  lib->core->results_valid = false;
  EXPECT_FALSE(TarqExecuteCommand(lib, "return scenario_result_table early"));
  EXPECT_EQ(TARQ_mess_find_type(lib->core.get(), 3541)->printed_texts,
            (std::vector<std::string>{
                "return scenario_result_table: there are no results to write; run an optimisation first\n"}));
  // The refusal must come before the output file is created, so not even an empty early.txt is
  // left behind.
  EXPECT_FALSE(std::filesystem::exists("early.txt"));
}

}  // namespace scenario_result_table_test
