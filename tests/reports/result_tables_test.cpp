// The ASCII result tables, their files and the commands that write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "core/connections/filed_object.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "lp/run_hooks.h"
#include "records/gate/gate.h"
#include "records/junction/junction.h"
#include "records/market/contract.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "records/scenario.h"
#include "records/tunnel/tunnel.h"
#include "reports/result_tables.h"
#include "reports/sim_result_tables.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/reservoir_model.h"
#include "tests/support/file_reasons.h"
#include "tests/support/temp_dir.h"

namespace result_tables_test {

using tarq_test::read_file;
using tarq_test::series;

// EXPECT_PRED2 needs a plain callable of two arguments, and in return prints both strings when the
// check fails.
bool starts_with(const std::string& text, const std::string& start) { return text.starts_with(start); }

// Two hourly steps: Lake above gate G and plant P with one generator.
class ResultTables : public tarq_test::ModelTesting {
 protected:
  // The storages have three values for two steps, since they hold the state at the start and after
  // each step. Flows and production have one value per step. This is why reservoir rows are
  // labelled from 0 and the other tables from 1.
  ResultTables() {
    sys.time_resolution = tarq_test::uniform_axis(2, 4, 1, "20240101000000000");
    sys.time_resolution->basic_interval = 1;
    TARQ_get_scenario(&sys, 1);
    lake_ = reservoir("Lake");
    lake().storage = series({5, 4.5, 4.25});
    gate_ = TARQ_gate_create(sys, "G");
    gate().discharge = series({25, 36.5});
    plant_ = plant("P");
    TARQ_link_objects(lake_, gate_);
    TARQ_link_objects(lake_, plant_);
    plant_of(plant_).discharge = series({25, 36.5});
    plant_of(plant_).production = series({20, 30});
    usable_generator(plant_, "P_G1").production = series({20, 30});
    sys.results_valid = true;  // the results above stand for a solved run
  }
  tarq_reservoir& lake() { return *static_cast<tarq_reservoir*>(lake_->object); }
  tarq_gate& gate() { return *TARQ_gate_of(gate_); }

  // Runs a command through the real executor and returns its status, so the tests cover the choice
  // of tables and file names as well as the writing. The words carry the file name; without one
  // the tables are named "result".
  int command(int id, std::vector<int32_t> options, std::vector<std::string> words = {}) {
    CommandRecord record(id, std::move(options), std::move(words));
    int quit = 0;
    return TARQ_execute_command(&sys, nullptr, &quit, 0, 0, 0, &record);
  }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }
  // Sorted, because a directory is listed in no fixed order and the tests compare whole lists. The
  // message log is listed too when a command has written one.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // More plants with one generator and a production each.
  void add_plants(int count) {
    // The numbering starts at Q0 in each call, so a test that calls this twice has two plants of
    // the same name.
    for (int p = 0; p < count; ++p) {
      ObjectRecord* record = plant("Q" + std::to_string(p));
      plant_of(record).production = series({1, 2});
    }
  }

  // The folder must be declared before the working directory, which is built from its path.
  // Members are destroyed in reverse order, so the directory guard goes first and the folder after
  // it.
  tarq_test::TempDir folder_;
  tarq_test::ScopedCwd cwd_{folder_.path()};
  ObjectRecord* lake_ = nullptr;
  ObjectRecord* gate_ = nullptr;
  ObjectRecord* plant_ = nullptr;
};

// The first five numbers are commands, the others are options given to them.
constexpr int32_t kSaveTables = 1022;
constexpr int32_t kReturnSimres = 1001;
constexpr int32_t kSetRsvStorage = 1059;
constexpr int32_t kReturnTarqsimres = 1088;
constexpr int32_t kPrintPqCurves = 1034;
constexpr int32_t kAll = 105;
constexpr int32_t kReservoir = 107;
constexpr int32_t kGateflow = 121;
constexpr int32_t kEconomy = 120;
constexpr int32_t kProduction = 117;
constexpr int32_t kGenerator = 70;
constexpr int32_t kDp = 123;

TEST_F(ResultTables, TheReservoirTableShowsStorageAndLevelBySixes) {
  // The level in each row is the storage plus 90: 5 gives 95, 4.5 gives 94.5 and 4.25 gives 94.25.
  EXPECT_EQ(command(kSaveTables, {kReservoir}), 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"result.rsv"}));
  EXPECT_EQ(read_file("result.rsv"),
            "Reservoir storage. Head.;\nTime;              Lake;;\nhour;     Mm3;     Meter;\n   0;  5.0000; 95.0000;\n"
            "   1;  4.5000; 94.5000;\n   2;  4.2500; 94.2500;\n\n");
  // Lake and six more make seven reservoirs. A page holds six, so R5 stands alone on a second
  // page.
  for (int r = 0; r < 6; ++r) reservoir("R" + std::to_string(r));
  EXPECT_EQ(TARQ_write_reservoir_table(&sys, nullptr, "seven.", ";", 0), 0);
  const std::string text = read_file("seven.rsv");
  // The first heading is at position 0, so the search starts at 1 to find the second. The check
  // after it makes sure that there is no third page.
  const std::size_t second = text.find("Reservoir storage. Head.", 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text.find("Reservoir storage. Head.", second + 1), std::string::npos);
  const std::string second_page = "Reservoir storage. Head.;\nTime;                R5;;\nhour;";
  EXPECT_EQ(text.compare(second, second_page.size(), second_page), 0) << text.substr(second);
}

// Levels are shown on the scale of the level-volume curve.
TEST_F(ResultTables, TheLevelLeavesOutTheElevationAdjustment) {
  // With the adjustment of 10 counted in, the level could not stay at the 95.0000 of the plain
  // table.
  lake().elevation_adjustment = series({10.0});
  EXPECT_EQ(TARQ_write_reservoir_table(&sys, nullptr, "adjusted.", ";", 0), 0);
  EXPECT_NE(read_file("adjusted.rsv").find("\n   0;  5.0000; 95.0000;"), std::string::npos);
}

// Tunnels and contracts appear in the combined file only.
TEST_F(ResultTables, TheCombinedFileShowsTunnelsAndContracts) {
  ObjectRecord* tunnel = TARQ_tunnel_create(sys, "T");
  auto& t = *static_cast<tarq_tunnel*>(tunnel->object);
  // All eight values differ, so a swapped column or step shows in the text. The physical flow
  // fills the first column and the solver's flow the second.
  t.physical_flow = series({1, 2});
  t.flow = series({3, 4});
  t.end_pressure = series({5, 6});
  t.gate_opening = series({7, 8});
  sys.contracts.push_back(std::make_unique<tarq_contract>("C"));
  sys.contracts.back()->trade = series({-5, 5});
  // The name has no ending, so ".result" is added. Unlike the files of "save tables", the columns
  // here are set apart by spaces, not semicolons.
  EXPECT_EQ(command(kReturnSimres, {}, {"combined"}), 0);
  const std::string text = read_file("combined.result");
  EXPECT_NE(text.find("\n\nTunnel flow, solver flow, end pressure and gate opening.  \nTime                        T    "
                      "\nhour    m3/sec     m3/sec     Meter   Opening  \n"
                      "   1      1.00      3.00      5.00      7.00  \n   2      2.00      4.00      6.00      8.00  \n\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n\nContract volume.  \nTime              C  \nhour             MW       \n"
                      "   1          -5.00  \n   2           5.00  \n\n"),
            std::string::npos)
      << text;
  // A contract's trade counts in the balance: 20 - 5 and 30 + 5.
  EXPECT_NE(text.find("Max. unbalance      35.00 MW"), std::string::npos);
}

TEST_F(ResultTables, TheGateTableCutsLongNamesOverTwoLines) {
  EXPECT_EQ(command(kSaveTables, {kGateflow}), 0);
  EXPECT_EQ(read_file("result.gfl"),
            "Gate discharge.; \nTime;               G;\nhour;          m3/sec;\n   1;           25.00;\n"
            "   2;           36.50;\n");
  // These two names stand on either side of the limit. Fifteen letters fit in a column; of
  // sixteen, the first twelve stay on the label line and the remaining "ers!" goes to the line
  // below.
  TARQ_gate_create(sys, "Fifteen_letters");
  TARQ_gate_create(sys, "Sixteen_letters!");
  EXPECT_EQ(TARQ_write_gate_table(&sys, nullptr, "long.", ";", 0), 0);
  EXPECT_PRED2(starts_with, read_file("long.gfl"),
            "Gate discharge.; \nTime;               G; Fifteen_letters;    Sixteen_lett;\n"
            "                    ;                ;            ers!;\nhour;");
}

// Both labels read in hours also when the model counts minutes.
TEST_F(ResultTables, AMinuteModelLabelsItsRowsByHour) {
  // Steps of 60 minutes: labels counted in minutes would read 60 and 120 instead of 1 and 2.
  sys.time_resolution = tarq_test::uniform_axis(2, 3, 60);
  EXPECT_EQ(command(kSaveTables, {kGateflow, kReservoir}), 0);
  EXPECT_NE(read_file("result.gfl").find("\n   1;           25.00;\n   2;           36.50;\n"), std::string::npos);
  EXPECT_NE(read_file("result.rsv").find("\n   1;  4.5000; 94.5000;\n   2;  4.2500"), std::string::npos);
}

TEST_F(ResultTables, DelayedFlowsArriveAStepLater) {
  // The gate's 25 and 36.5 become 0 and 25: nothing has arrived in the first step, and the last
  // discharge falls outside the two steps. The plant has no delay and keeps its values.
  gate().time_delay = 1;
  EXPECT_EQ(command(kSaveTables, {kEconomy}), 0);
  EXPECT_EQ(read_file("result.ifl"),
            "\n\nGates:; \nTime;               G;\nhour;          m3/sec;\n   1;            0.00;\n   2;           25.00;"
            "\n\nPlants:; \nTime;           P;\nhour;      m3/sec;\n   1;       25.00;\n   2;       36.50;");
  EXPECT_TRUE(exists("result.eco"));
}

// Nothing writes the file anew without gates: every run appends.
TEST_F(ResultTables, WithoutGatesTheDelayedFlowFileHoldsThePlantTableOnce) {
  // The gate leaves the table but stays alive while the reservoir's links
  // still lead to it; it is released when the tables are written.
  sys.object_tables.gates.slots[0] = nullptr;
  // The count must go down along with the emptied slot, so that the table is seen as having no
  // gates.
  sys.object_tables.gates.count = 0;
  EXPECT_EQ(command(kSaveTables, {kEconomy}), 0);
  // Two runs in a row: if the second were added to the first, "Plants:" would be found twice
  // below.
  EXPECT_EQ(command(kSaveTables, {kEconomy}), 0);
  // The gate is no longer in the table, so the test has to release it itself, and only after both
  // commands have followed the lake's links.
  TARQ_gate_release(gate_);
  const std::string text = read_file("result.ifl");
  EXPECT_EQ(text.find("Gates:"), std::string::npos);
  // This has to stop the test on failure. The next search starts one past the found position, and
  // one past npos is 0, which would search the text from the start.
  ASSERT_NE(text.find("Plants:"), std::string::npos);
  EXPECT_EQ(text.find("Plants:", text.find("Plants:") + 1), std::string::npos);
}

// The blocks of a combined plant table, split at their titles; the label
// line of a block names "Upflow" once per plant column.
std::vector<int> columns_per_block(const std::string& text) {
  std::vector<int> columns;
  const std::string title = "\n\nPlant production/consumption";
  // Each block runs from its title to the next one, or to the end of the text for the last. A
  // block without plants counts as 0, and a text without the title gives an empty list.
  for (std::size_t at = text.find(title); at != std::string::npos;) {
    const std::size_t next = text.find(title, at + 1);
    const std::string block = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    int count = 0;
    for (std::size_t u = block.find("Upflow"); u != std::string::npos; u = block.find("Upflow", u + 1)) ++count;
    columns.push_back(count);
    at = next;
  }
  return columns;
}

std::string block_tables(tarq_sys& sys, bool generator) {
  const std::string name = "blocks.txt";
  // Mode "w" replaces the text of an earlier call, so a test may call this repeatedly. The file
  // has to be closed before it is read, or buffered text could be missing.
  std::FILE* out = std::fopen(name.c_str(), "w");
  TARQ_write_plant_block_tables(&sys, out, "", nullptr, generator, "  ", 0);
  std::fclose(out);
  return read_file(name);
}

TEST_F(ResultTables, PlantsGoThreeToABlockAndAFullLastBlockIsFollowedByAnEmptyOne) {
  add_plants(5);
  // P and the five added plants fill two blocks of three, and an empty third one follows.
  EXPECT_EQ(columns_per_block(block_tables(sys, false)), (std::vector<int>{3, 3, 0}));
  // The empty block is not left out: its title and bare label lines end the text.
  EXPECT_TRUE(block_tables(sys, false).ends_with(
      "\n\nPlant production/consumption and discharge/upflow.  \nTime   \n    "));
  // With a seventh plant the last block is no longer empty but holds one column.
  add_plants(1);
  EXPECT_EQ(columns_per_block(block_tables(sys, false)), (std::vector<int>{3, 3, 1}));
}

TEST_F(ResultTables, FlagsChooseTheCombinedOrThePerUnitPlantFile) {
  add_plants(1);
  EXPECT_EQ(command(kSaveTables, {kProduction}), 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"result.pro"}));
  // The model has two plants, yet the combined file holds a single block without plant columns.
  EXPECT_EQ(columns_per_block(read_file("result.pro")), (std::vector<int>{0}));  // titles only
  // The generator option changes the target from "result.pro" to "result.gen".
  EXPECT_EQ(command(kSaveTables, {kProduction, kGenerator}), 0);
  // Only P has a unit; the per-unit table names its generator.
  const std::string text = read_file("result.gen");
  EXPECT_EQ(text.rfind("\nPlant production/consumption and discharge/upflow.;\nTime; ", 0), 0u);
  EXPECT_NE(text.find("             P                                   G-1"), std::string::npos);
  // Q0 has no unit of its own here, so the file must not name it.
  EXPECT_EQ(text.find("Q0"), std::string::npos);
  // The per-unit form of "return simres" gives every plant its table.
  const std::string all = block_tables(sys, true);
  EXPECT_NE(all.find("            Q0"), std::string::npos);
}

// The balance counts what the plants produce and consume; a plant of many
// pumps only where the flags do not leave it out. A balance within the
// accuracy ends no run: the report changes nothing of the iterations.
TEST_F(ResultTables, TheBalanceCountsThePlantsTheFlagsTakeAndEndsNoRun) {
  ObjectRecord* pumps = plant("Pumps");
  // Forty pumps make this the plant of many pumps that the flags may leave out.
  for (int p = 0; p < 40; ++p) pump(pumps, "Pump" + std::to_string(p));
  plant_of(pumps).consumption = series({5, 5});
  // Returns the report from its balance line to the end, so the comparison also fixes what follows
  // the figure. If the line is missing, substr throws and the test fails.
  auto balance_of = [&](std::vector<int32_t> options) {
    EXPECT_EQ(command(kSaveTables, std::move(options)), 0);
    const std::string text = read_file("result.rap");
    return text.substr(text.find("Max. unbalance"));
  };
  // Just below the 25.00 that the balance reaches with the pumps counted, so that the accuracy is
  // tried from both sides.
  sys.settings->accuracy = 24.99;
  // Only P counts here: its productions are 20 and 30, and the larger is reported.
  EXPECT_EQ(balance_of({122}), "Max. unbalance      30.00 MW\n;");
  EXPECT_EQ(sys.settings->finished, 0);
  // With the generator option the consumption of 5 comes off each step, leaving 15 and 25.
  EXPECT_EQ(balance_of({122, kGenerator}), "Max. unbalance      25.00 MW\n;");
  EXPECT_EQ(sys.settings->finished, 0);
  // Now the unbalance equals the accuracy, the case in which a run could be taken as finished. The
  // setting must still be 0 afterwards.
  sys.settings->accuracy = 25.0;
  EXPECT_EQ(balance_of({122, kGenerator}), "Max. unbalance      25.00 MW\n;");
  EXPECT_EQ(sys.settings->finished, 0);
  // The tables of "return simres" count every plant.
  EXPECT_EQ(command(kReturnSimres, {}, {"all_plants"}), 0);
  // No options were given, yet the pumps are counted: 30 - 5 = 25.
  EXPECT_NE(read_file("all_plants.result").find("Max. unbalance      25.00 MW"), std::string::npos);
}

TEST_F(ResultTables, SaveTablesWritesWhatItsOptionsSelect) {
  EXPECT_EQ(command(kSaveTables, {kAll}), 0);
  // "All" writes neither "result.pro" nor "result.dp". The second has to be asked for by its own
  // option, as the next command does.
  EXPECT_EQ(files(), (std::vector<std::string>{"result.eco", "result.exc", "result.gen", "result.gfl", "result.ifl",
                                               "result.rap", "result.rsv"}));
  EXPECT_EQ(command(kSaveTables, {kAll, kDp}), 0);
  EXPECT_TRUE(exists("result.dp"));
  // The ending of the given name is replaced by that of the table: "case.txt" and "case" lead to
  // the same stem.
  EXPECT_EQ(command(kSaveTables, {kReservoir}, {"case.txt"}), 0);
  EXPECT_EQ(command(kSaveTables, {kGateflow}, {"case"}), 0);
  EXPECT_TRUE(exists("case.rsv") && exists("case.gfl"));
}

// Without network areas the market's sale price is the price of the
// balance: income is valued, not shown as 0.
TEST_F(ResultTables, WithoutNetworkAreasTheFirstEnergyMarketPrices) {
  TARQ_MULTI_MARKET& spot = *TARQ_market_create(&sys, "Spot");
  spot.market_kind = kEnergyMarket;
  spot.sale_price = series({40, 55});
  // Sales are negative. The first step sells just what P produces, so -20.00 and 20.00 stand in
  // the same row, with the price of 40.00 after them.
  spot.sale = series({-20, -30});
  EXPECT_EQ(command(kSaveTables, {122}), 0);
  const std::string first_step =
      "\n   1;          0.00;          0.00;        -20.00;          0.00;         20.00;          0.00;       40.00;"
      "      0.00;";
  EXPECT_NE(read_file("result.rap").find(first_step), std::string::npos) << read_file("result.rap");
  // Asks for the figures directly, which covers the second step's price of 55 as well.
  EXPECT_EQ(TARQ_market_figures(&sys, 0).price, (std::vector<double>{40, 55}));
}

// With several scenarios every scenario's tables go under the given name,
// each scenario in files of its own; none is lost, none lands under
// "result.".
TEST_F(ResultTables, SaveTablesNamesEveryScenarioItsOwnFiles) {
  TARQ_get_scenario(&sys, 2);
  // The storages of the two scenarios differ in the first row, 5 against 6, so the files show
  // which scenario each of them holds.
  lake().storage = tarq_test::scenario_series({{5, 4.5, 4.25}, {6, 6, 6}}, 101);
  EXPECT_EQ(command(kSaveTables, {kReservoir}, {"case"}), 0);
  EXPECT_EQ(command(kSaveTables, {kGateflow}), 0);
  // The list must match in full, so a plain "case.rsv" or "result.gfl" next to the numbered files
  // would fail the test.
  EXPECT_EQ(files(),
            (std::vector<std::string>{"case_0001.rsv", "case_0002.rsv", "result_0001.gfl", "result_0002.gfl"}));
  EXPECT_NE(read_file("case_0001.rsv").find("   0;  5.0000;"), std::string::npos);
  EXPECT_NE(read_file("case_0002.rsv").find("   0;  6.0000;"), std::string::npos);
}

// The delayed gate and plant discharges of one call make the ".ifl" file;
// the next call replaces it instead of appending to it.
TEST_F(ResultTables, TheDelayedFlowFileStartsAnewWithEveryCall) {
  EXPECT_EQ(command(kSaveTables, {kEconomy}), 0);
  const std::string first = read_file("result.ifl");
  // Both parts are checked in the first file, as otherwise two equal files lacking one of them
  // would pass.
  EXPECT_NE(first.find("Gates:"), std::string::npos);
  EXPECT_NE(first.find("Plants:"), std::string::npos);
  EXPECT_EQ(command(kSaveTables, {kEconomy}), 0);
  EXPECT_EQ(read_file("result.ifl"), first);
}

TEST_F(ResultTables, ResultTableFilesAreNamedPerScenario) {
  // With a single scenario the name gets no number.
  EXPECT_EQ(command(kReturnSimres, {}, {"out"}), 0);
  EXPECT_TRUE(exists("out.result"));
  for (int n : {2, 3}) TARQ_get_scenario(&sys, n);
  EXPECT_EQ(command(kReturnSimres, {}, {"out"}), 0);
  // A name with an ending of its own is kept whole and the number goes after it, as in
  // "out.txt_0001". A name without one becomes "out_0001.result".
  EXPECT_EQ(command(kReturnSimres, {}, {"out.txt"}), 0);
  sys.sim_results_present = 1;
  // Sized after the scenarios have been added, so that each of the three is marked as simulated.
  sys.sim_scenarios_simulated.assign(sys.scenarios.size(), 1);
  EXPECT_EQ(command(kReturnTarqsimres, {}, {"sim"}), 0);
  for (const char* name : {"out_0001.result", "out_0002.result", "out_0003.result", "out.txt_0001", "out.txt_0002",
                           "out.txt_0003", "sim_0001.result", "sim_0002.result", "sim_0003.result"}) {
    EXPECT_TRUE(exists(name)) << name;
  }
  // The combined file holds every table, the balance last.
  const std::string text = read_file("out_0001.result");
  EXPECT_EQ(text.rfind("\n\nReservoir storage. Head.  \nTime                Lake    ", 0), 0u) << text;
  // Fixes the order of the tables within the file: gates come before plants.
  EXPECT_LT(text.find("Gate discharge."), text.find("Plant production"));
  // Nothing is consumed or traded in this model, so the largest unbalance is P's production of 30
  // in the second step.
  EXPECT_NE(text.find("\nMax. unbalance      30.00 MW\n  "), std::string::npos);
}

// Once "print result" is set, every stored solution writes its tables.
TEST_F(ResultTables, PrintResultWritesResultTmpPerScenario) {
  EXPECT_EQ(TARQ_hook_print_result_tables(&sys, "result.tmp", false, 0), 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"result.tmp"}));
  TARQ_get_scenario(&sys, 2);
  // The last argument counts scenarios from 0, while the file names count from 1.
  for (int s = 0; s < 2; ++s) EXPECT_EQ(TARQ_hook_print_result_tables(&sys, "result.tmp", false, s), 0);
  EXPECT_TRUE(exists("result.tmp_0001") && exists("result.tmp_0002"));
}

TEST_F(ResultTables, PrintPqCurvesOnlyChoosesTheCurvesToWrite) {
  EXPECT_EQ(command(kPrintPqCurves, {140}), 0);
  EXPECT_EQ(command(kPrintPqCurves, {276}, {"curves"}), 0);
  // Read after both commands: the original and final curves are chosen, and the convex ones stay
  // off.
  EXPECT_EQ(sys.settings->print_original_pq_curves, 1);
  EXPECT_EQ(sys.settings->print_convex_pq_curves, 0);
  EXPECT_EQ(sys.settings->print_final_pq_curves, 1);
  EXPECT_EQ(sys.settings->pq_curves_name, "curves");
  // The commands only change settings; no file may come from them.
  EXPECT_EQ(files(), std::vector<std::string>{});
}

// Before any optimisation there are no results: every table command is
// refused with message 3541 and writes nothing.
TEST_F(ResultTables, TableCommandsBeforeAnOptimisationAreRefused) {
  // Takes back what the fixture set. The series are still filled, so the refusal rests on this
  // flag and not on empty results.
  sys.results_valid = false;
  const std::pair<int32_t, const char*> commands[] = {
      {kSaveTables, "save tables"}, {kReturnSimres, "return simres"}, {kSetRsvStorage, "set rsv_storage"}};
  for (const auto& [id, name] : commands) {
    SCOPED_TRACE(name);
    EXPECT_EQ(command(id, {kAll}, {"early"}), 5);
    // Stops the test when there is no message, since back() of an empty list is undefined.
    ASSERT_FALSE(printed(3541).empty());
    // Messages of earlier rounds are still in the list, so only the newest one belongs to this
    // command.
    EXPECT_EQ(printed(3541).back(),
              std::string(name) + ": there are no results to write; run an optimisation first\n");
  }
  EXPECT_EQ(files(), std::vector<std::string>{"tarq.log"});  // the error's log, no table
}

// A file that cannot be opened, or whose writes fail (a full disk), is
// reported by message 3460 with the system's reason on the console, and its
// kind is the command's status, for every command of the family.
TEST_F(ResultTables, AFileThatCannotBeOpenedOrWrittenIsReportedWithItsReason) {
  // One failing command: the word is the name it is given, the file is the path that the message
  // must show, with the ending added where there is one.
  struct Case {
    int32_t id;
    std::vector<int32_t> options;
    const char* word;
    const char* file;
    const char* reason;
  };
  constexpr const char* kMissing = tarq_test::kMissingFolderReason;
  constexpr const char* kFull = tarq_test::kFullDiskReason;
  const Case cases[] = {
      {kReturnSimres, {}, "missing/out", "missing/out.result", kMissing},
      {kReturnTarqsimres, {}, "missing/sim", "missing/sim.result", kMissing},
      {kSetRsvStorage, {}, "missing/start", "missing/start", kMissing},
      {kSaveTables, {kReservoir}, "missing/case", "missing/case.rsv", kMissing},
      {kReturnSimres, {}, "full", "full.result", kFull},
      {kSaveTables, {kAll, kDp}, "full", "full.eco", kFull},
      {kSetRsvStorage, {}, "full_start", "full_start", kFull},
      {kReturnTarqsimres, {}, "full_sim", "full_sim.result", kFull},
  };
  for (const Case& c : cases) {
    // Opening /dev/full succeeds and writing to it fails as on a full disk, which covers the
    // second kind of failure. The test compares pointers, so a case must use kFull itself and not
    // a text of its own. Only the named file is linked: in the "full.eco" case the other tables of
    // the command go to ordinary files.
    if (c.reason == kFull) std::filesystem::create_symlink("/dev/full", c.file);
  }
  // Without these marks "return tarqsimres" would be refused before it tried to open a file.
  sys.sim_results_present = 1;  // "return tarqsimres" after a simulation
  sys.sim_scenarios_simulated.assign(sys.scenarios.size(), 1);
  std::FILE* console = std::tmpfile();
  // The channels are kept so that they can be put back at the end. Until then everything printed
  // goes to a temporary file that has no name in the folder and can be read back.
  const auto channels = sys.output_channels.slots;
  for (std::FILE*& slot : sys.output_channels.slots) slot = console;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(command(c.id, c.options, {c.word}), 4);
    ASSERT_FALSE(printed(3460).empty());
    EXPECT_EQ(printed(3460).back(), std::string("File ") + c.file + " is locked for read and write file access.\n");
    // A stream that has been written must be flushed or repositioned before it is read. The seek
    // to the end below does the same for the way back, and later output is added after the earlier
    // text.
    std::fflush(console);
    std::rewind(console);
    // The buffer takes up to 65536 characters and is then cut to what was read. It holds the
    // output of earlier cases too, which does no harm because the searched text names the file.
    std::string shown(1 << 16, '\0');
    shown.resize(std::fread(shown.data(), 1, shown.size(), console));
    std::fseek(console, 0, SEEK_END);
    // The reason is looked for on the console only: the recorded message checked above ends
    // without it.
    EXPECT_NE(shown.find(std::string("File ") + c.file + " is locked for read and write file access.\nReason: " +
                         c.reason + "\n"),
              std::string::npos)
        << shown;
  }
  // Put back before the file is closed, so that no channel is left with a closed stream.
  sys.output_channels.slots = channels;
  std::fclose(console);
}

// A model of a time axis and no watercourse, solved: its market tables
// hold, the tables of reservoirs, gates and plants do not.
class TablesWithoutWatercourse : public tarq_test::ModelTesting {
 protected:
  TablesWithoutWatercourse() { sys.results_valid = true; }  // as after a solved run
  int command(int id, std::vector<int32_t> options, std::vector<std::string> words = {}) {
    CommandRecord record(id, std::move(options), std::move(words));
    int quit = 0;
    return TARQ_execute_command(&sys, nullptr, &quit, 0, 0, 0, &record);
  }
  // The files of the folder but the message log.
  std::vector<std::string> written() const {
    // Leaves out the log, which a refused command writes as well. An empty list then means that no
    // table was made.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      if (entry.path().filename() != "tarq.log") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  tarq_test::TempDir folder_;
  tarq_test::ScopedCwd cwd_{folder_.path()};
};

TEST_F(TablesWithoutWatercourse, TheMarketTablesAreWritten) {
  EXPECT_EQ(command(kSaveTables, {kAll}, {"power"}), 0);
  // The same option gives seven files in a model with reservoir, gate and plant. Here only the
  // three that need no such objects remain.
  EXPECT_EQ(written(), (std::vector<std::string>{"power.eco", "power.exc", "power.rap"}));
  // Nothing is produced or traded, so the balance is still written, with 0.00.
  EXPECT_NE(read_file("power.rap").find("Max. unbalance       0.00 MW"), std::string::npos);
  EXPECT_EQ(command(kReturnSimres, {}, {"all"}), 0);
  EXPECT_NE(read_file("all.result").find("Load, buy, sale, contracts"), std::string::npos);
}

// Further command numbers, used for the refusals below.
constexpr int32_t kSaveSimSeries = 1087;
constexpr int32_t kSaveSimXmlSeries = 1089;
constexpr int32_t kSaveOptres = 1086;

// A command that would write nothing fails with message 3541 and its reason:
// no table asked, none the model has objects for, a start-reservoir or
// schedule file without reservoirs, or simulated results asked before a
// simulation or of a model without a watercourse.
TEST_F(TablesWithoutWatercourse, ACommandThatWouldWriteNothingIsRefused) {
  // One refused command, with the full message expected and whether a simulation is to count as
  // done.
  struct Case {
    int32_t id;
    std::vector<int32_t> options;
    bool simulated;
    std::string refusal;
  };
  // These two endings are shared by the three commands for simulated results. The model lacks a
  // watercourse in both situations, so the first ending also shows that the missing simulation is
  // reported before the missing watercourse.
  const std::string before = ": there are no simulated results to write; run \"start tarqsim\" first\n";
  const std::string nothing = ": the model has no watercourse; nothing written\n";
  const Case cases[] = {
      {kSaveTables, {}, false, "save tables: no table asked (give /all or the options of the tables to write); "
                               "nothing written\n"},
      {kSaveTables, {kReservoir, kGateflow, kProduction, kGenerator, 118}, false,
       "save tables: none of the tables asked applies to the model (the reservoir, gate and plant tables need "
       "their objects; /thermal writes none); nothing written\n"},
      {kReturnSimres, {kGenerator}, false, "return simres /generator: the model has no plants or contracts; "
                                           "nothing written\n"},
      {kSetRsvStorage, {}, false, "set rsv_storage: the model has no reservoirs; nothing written\n"},
      {kSaveOptres, {}, false, "save optres_for_tarqsim: the model has no reservoirs; nothing written\n"},
      {kReturnTarqsimres, {}, false, "return tarqsimres" + before},
      {kSaveSimSeries, {}, false, "save tarqsimseries" + before},
      {kSaveSimXmlSeries, {}, false, "save xmltarqsimseries" + before},
      {kReturnTarqsimres, {}, true, "return tarqsimres" + nothing},
      {kReturnTarqsimres, {kGenerator}, true, "return tarqsimres: the model has no plants; nothing written\n"},
      {kSaveSimSeries, {}, true, "save tarqsimseries" + nothing},
      {kSaveSimXmlSeries, {}, true, "save xmltarqsimseries" + nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    // Set in both directions in each round, so that no case depends on the one before it.
    sys.sim_results_present = c.simulated ? 1 : 0;
    // A file name is given each time, so none of the refusals can be due to a missing name.
    EXPECT_EQ(command(c.id, c.options, {"out"}), 5);
    ASSERT_FALSE(printed(3541).empty());
    EXPECT_EQ(printed(3541).back(), c.refusal);
  }
  // Checked once after the loop, which is enough: a file left by any of the cases would still be
  // there.
  EXPECT_EQ(written(), std::vector<std::string>{});
}

// Before a simulation the simulated results are refused on a model of
// reservoirs too: no table of empty reservoirs at their lowest level.
TEST_F(ResultTables, SimulatedResultsBeforeASimulationAreRefused) {
  // The fixture has valid optimised results and a reservoir, so only the missing simulation can
  // cause the refusal.
  for (const int32_t id : {kReturnTarqsimres, kSaveSimSeries, kSaveSimXmlSeries}) {
    EXPECT_EQ(command(id, {}, {"early"}), 5);
  }
  EXPECT_EQ(files(), std::vector<std::string>{"tarq.log"});
}

// The simulated twins read the "sim_" series.
class SimResultTables : public ResultTables {
 protected:
  // Runs after the base constructor, which has already made the scenario, so the list of marks
  // gets its one entry.
  SimResultTables() {
    sys.sim_results_present = 1;
    sys.sim_scenarios_simulated.assign(sys.scenarios.size(), 1);
    lake().sim_storage = series({5, 4.5, 4.25});
    lake().sim_inflow = series({10, 12});
    // These differ from the optimised 25 and 36.5, so a table that read the wrong series would
    // show it.
    gate().sim_discharge = series({7, 8});
  }
};

TEST_F(SimResultTables, TheSimulatedReservoirTableAddsTheInflow) {
  EXPECT_EQ(command(kReturnTarqsimres, {}, {"sim"}), 0);
  const std::string text = read_file("sim.result");
  // Storage is a state and inflow belongs to a step. Row 0 therefore has no inflow yet, and row 1
  // shows the 10 of the first step beside the storage after it.
  EXPECT_EQ(text.rfind("\n\nReservoir storage and inflow.\nTime            Lake       \nhour     Mm3   Meter    m3/s\n"
                       "   0    5.00   95.00    0.00\n   1    4.50   94.50   10.00\n   2    4.25   94.25   12.00\n\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("Gate discharge. \nTime               G\nhour          m3/sec\n   1            7.00\n"),
            std::string::npos)
      << text;
}

TEST_F(SimResultTables, QuarterHourStepsLabelReservoirRowsByTheirHour) {
  sys.time_resolution = tarq_test::uniform_axis(5, 3, 15);
  // Five steps need six storages, the first being the start.
  lake().sim_storage = series({5, 5, 5, 5, 5, 5});
  EXPECT_EQ(TARQ_write_sim_reservoir_table(&sys, nullptr, "q.", "", 0), 0);
  const std::string text = read_file("q.rsv");
  std::vector<std::string> labels;
  // Starts at the row labelled 0 and takes the first four characters of each later line that
  // begins with a space. The row 0 itself is not collected, because the search moves on before it
  // reads.
  for (std::size_t at = text.find("\n   0"); (at = text.find('\n', at + 1)) != std::string::npos;) {
    if (text.size() > at + 4 && text[at + 1] == ' ') labels.push_back(text.substr(at + 1, 4));
  }
  // Hours are rounded up: 15, 30, 45 and 60 minutes all belong to hour 1, and 75 minutes to hour
  // 2.
  EXPECT_EQ(labels, (std::vector<std::string>{"   1", "   1", "   1", "   1", "   2"}));
}

TEST_F(SimResultTables, AJunctionAddsTwoBranchColumnsToTheGates) {
  TARQ_gate_create(sys, "Sixteen_letters!");
  // The callback leaves the junction as created; its name and presence are enough for the heading.
  TARQ_create_filed_object<tarq_junction>(sys, HKW_JUNCTION, "J", [](tarq_junction&, int) {});
  EXPECT_EQ(TARQ_write_sim_gate_table(&sys, nullptr, "j.", "", 0), 0);
  // One empty column of 16 characters. In the second label line it stands under G and under both J
  // columns, while the long gate name has its last four letters there.
  const std::string blank(16, ' ');
  EXPECT_PRED2(starts_with, read_file("j.gfl"),
            "Gate discharge. \nTime               G    Sixteen_lett               J               J\n    " + blank +
                "            ers!" + blank + blank + "\nhour          m3/sec");
}

TEST_F(SimResultTables, TheGeneratorFormPrintsOnlyThePerUnitTables) {
  EXPECT_EQ(command(kReturnTarqsimres, {kGenerator}, {"units"}), 0);
  const std::string text = read_file("units.result");
  // The text has to begin with the per-unit title, so no other table may come before it. The two
  // last checks rule out reservoir and gate tables further down.
  EXPECT_EQ(text.rfind("\nPlant production/consumption and discharge/upflow.  \nTime   ", 0), 0u) << text;
  EXPECT_NE(text.find("Eff_head  \n"), std::string::npos);
  EXPECT_EQ(text.find("Reservoir"), std::string::npos);
  EXPECT_EQ(text.find("Gate"), std::string::npos);
}

}  // namespace result_tables_test
