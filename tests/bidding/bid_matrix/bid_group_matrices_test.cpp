// Bid matrices of the tiny bid-group model (three scenarios, two bid steps,
// prices 10 .. 40): the "t\p" files of "print bid_matrix" and "interpolate
// bid_matrix", the column reduction with its costs, the system and plant
// matrices, the skipped commands, and the vector-form BidMatrix.
#include "bidding/bid_matrix/bid_group_matrices.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bidding/bid_matrix/full_bid_matrix.h"
#include "core/messages/message_state.h"
#include "core/messages/message_type_descriptor.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "objects/market/bid_removal_costs.h"
#include "include/tarq_lib_interface.h"
#include "records/market/bid_group.h"
#include "tests/support/bid_group_model.h"
#include "tests/support/stream_redirect.h"
#include "tests/support/temp_dir.h"
#include "tests/support/thrown_text.h"

namespace bid_group_matrices_test {

const std::string kUnreducedG =
    "t\\p\t10.000000\t20.000000\t30.000000\t40.000000\t\n0\t0.000000\t20.000000\t50.000000\t50.000000\t\n"
    "1\t10.000000\t10.000000\t40.000000\t60.000000\t\n";
const std::string kInterpolatedG = "t\\p\t15.000000\t25.000000\t\n0\t10.000000\t35.000000\t\n1\t10.000000\t25.000000\t\n";

class BidMatrices : public tarq_test::BidGroupModel {
 protected:
  bool command(const std::string& line) { return TarqExecuteCommand(lib, line.c_str()); }
  bool exists(const std::string& name) const { return std::filesystem::exists(name); }
  std::string file(const std::string& name) const { return tarq_test::read_file(name); }
  // What the command printed to standard output.
  std::string printed_by(const std::string& line) {
    {
      const tarq_test::ScopedStreamRedirect out(stdout, "stdout.txt", "w");
      command(line);
      std::fflush(stdout);
    }
    return file("stdout.txt");
  }
  std::vector<std::string> skips() const { return TARQ_mess_find_type(sys(), 3331)->printed_texts; }
  std::vector<std::string> written() const { return TARQ_mess_find_type(sys(), 1086)->printed_texts; }
  static std::string written_line(const std::string& name) {
    return "Bid matrix written to " + (std::filesystem::current_path() / name).string() + "\n";
  }
  // Runs the command with the channels a host has after its first message:
  // diagnoses in the log, information, warnings and errors on the console
  // (two files here); returns what reached the console.
  std::string console_of(const std::string& line) {
    std::FILE* console = std::fopen("console.txt", "w");
    std::FILE* log = std::fopen("log.txt", "w");
    auto& slots = sys()->output_channels.slots;
    const auto kept = slots;
    sys()->silent_log = false;
    for (const std::size_t k : {1u, 2u, 4u, 6u}) slots[k] = log;
    for (const std::size_t k : {0u, 3u, 5u}) slots[k] = console;
    command(line);
    EXPECT_EQ(slots[2], log) << "the channels are as they were after the command";
    slots = kept;
    sys()->silent_log = true;
    std::fclose(console);
    std::fclose(log);
    return file("console.txt");
  }
};

// Everything the reduction leaves on the group, as text.
std::string group_state(const tarq_bid_group& g) {
  std::string text = fmt::format("dimension {} cost {:a} active", g.price_dimension, g.reduction_cost);
  for (const int active : g.active_points_each_hour) text += fmt::format(" {}", active);
  for (const std::vector<BidPoint>& row : g.point_rows) {
    text += " |";
    for (const BidPoint& c : row) {
      text += fmt::format(" {:a}:{:a}/{:a}/{:a}{}", c.price, c.volume, c.slope, c.removal_cost, c.active ? "*" : "");
    }
  }
  if (g.bid_curves == nullptr) return text + " no curves";
  for (int32_t i = 0; i < g.bid_curves->size(); ++i) {
    text += fmt::format(" || {}:", g.bid_curves->time_index_at(i));
    for (const auto& [x, y] : g.bid_curves->curve_at(i).points()) text += fmt::format(" ({:a},{:a})", x, y);
  }
  return text;
}

TEST_F(BidMatrices, GroupFilesInterpolationAndReduction) {
  three_scenarios();
  build_curves();
  ASSERT_TRUE(command("print bid_matrix"));
  EXPECT_EQ(file("unreduced_group_G_bid_matrix.txt"), kUnreducedG);
  EXPECT_FALSE(exists("group_G_bid_matrix.txt"));
  ASSERT_TRUE(command("interpolate bid_matrix 25 15"));
  EXPECT_EQ(file("interpolated_bid_group_G_bid_matrix.txt"), kInterpolatedG);
  // Each file written is named with its folder.
  EXPECT_EQ(written(), (std::vector<std::string>{written_line("unreduced_group_G_bid_matrix.txt"),
                                                 written_line("interpolated_bid_group_G_bid_matrix.txt")}));

  // Columns 20 and 30 both cost 200 over the rows: the first goes. The
  // reduction is the file's; the group keeps the curves of its run.
  const std::string run_state = group_state(group("G"));
  ASSERT_TRUE(command("print bid_matrix 3"));
  const tarq_bid_group& g = group("G");
  EXPECT_EQ(group_state(g), run_state);
  EXPECT_EQ(g.price_dimension, 4);
  EXPECT_EQ(g.bid_curves->find_time_index(1)->x(), (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(file("group_G_bid_matrix.txt"),
            "t\\p\t10.000000\t30.000000\t40.000000\t\n0\t0.000000\t50.000000\t50.000000\t\n"
            "1\t10.000000\t40.000000\t60.000000\t\n");
  EXPECT_EQ(file("unreduced_group_G_bid_matrix.txt"), kUnreducedG);
  // The interpolation reads the rows the reduction left whole.
  ASSERT_TRUE(command("interpolate bid_matrix 15 25"));
  EXPECT_EQ(file("interpolated_bid_group_G_bid_matrix.txt"), kInterpolatedG);
}

TEST_F(BidMatrices, ReductionAndInterpolationEdges) {
  three_scenarios();
  build_curves();
  // Prices outside the columns read the end volumes.
  ASSERT_TRUE(command("interpolate bid_matrix 45 5 10"));
  EXPECT_EQ(file("interpolated_bid_group_G_bid_matrix.txt"),
            "t\\p\t5.000000\t10.000000\t45.000000\t\n0\t0.000000\t0.000000\t50.000000\t\n"
            "1\t10.000000\t10.000000\t60.000000\t\n");
  // A count of 1 or less, or not below the columns, reduces nothing.
  for (const char* line : {"print bid_matrix 1", "print bid_matrix 4"}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(command(line));
    EXPECT_FALSE(exists("group_G_bid_matrix.txt"));
    EXPECT_EQ(group("G").price_dimension, 4);
    EXPECT_EQ(group("G").reduction_cost, 0.0);
  }
  // 2 reduces a group, but not the system's choice of prices.
  EXPECT_EQ(build_system_bid_matrix(sys(), 2).prices, (std::vector<double>{10, 20, 30, 40}));
  const BidPriceSelection three = build_system_bid_matrix(sys(), 3);
  EXPECT_EQ(three.prices, (std::vector<double>{10, 30, 40}));
  EXPECT_EQ(three.segments, (std::vector<int>{-1, 1, 4}));
  ASSERT_TRUE(command("print bid_matrix 2"));
  EXPECT_EQ(file("group_G_bid_matrix.txt"),
            "t\\p\t10.000000\t40.000000\t\n0\t0.000000\t50.000000\t\n1\t10.000000\t60.000000\t\n");
}

// Large volumes make the inner columns dearer than the ends (100000): the
// reduction still removes only inner columns.
TEST_F(BidMatrices, ReductionNeverChoosesAnEndColumn) {
  model(1, 3, {1}, {{10}, {20}, {30}});
  plant("P", {{0}, {100000}, {0}});
  join("G", "P");
  build_curves();
  tarq_bid_group& g = group("G");
  ASSERT_GT(g.point_rows[0][1].removal_cost, 100000.0);
  bid_group_reduce_columns(sys(), g, 2);
  EXPECT_EQ(g.price_dimension, 2);
  EXPECT_EQ(g.point_rows[0].size(), 2u);
  EXPECT_EQ(g.reduction_cost, 1e6);
  EXPECT_EQ(tarq_test::thrown_text([&] { bid_group_remove_column(sys(), g, 1); }),
            "Trying to remove end column of bid matrix");
}

TEST_F(BidMatrices, SystemAndPlantFiles) {
  three_scenarios();
  build_curves();
  ASSERT_TRUE(command("print bid_matrix 3 /system"));
  EXPECT_EQ(file("unreduced_system_bid_matrix.txt"), kUnreducedG);
  EXPECT_TRUE(exists("system_bid_matrix.txt"));

  // A second group: the plants' matrices are summed at the groups' prices.
  std::filesystem::remove("system_bid_matrix.txt");
  plant("Q", {{1, 1}, {1, 1}, {1, 1}});
  join("H", "Q");
  build_curves();
  ASSERT_TRUE(command("print bid_matrix 3 /system"));
  EXPECT_EQ(file("unreduced_system_bid_matrix.txt"),
            "t\\p\t10.000000\t20.000000\t30.000000\t40.000000\t\n0\t1.000000\t21.000000\t51.000000\t51.000000\t\n"
            "1\t11.000000\t11.000000\t41.000000\t61.000000\t\n");
  EXPECT_EQ(file("system_bid_matrix.txt"),
            "t\\p\t10.000000\t30.000000\t40.000000\t\n0\t1.000000\t51.000000\t51.000000\t\n"
            "1\t11.000000\t41.000000\t61.000000\t\n");

  ASSERT_TRUE(command("print bid_matrix 3 /plant"));
  EXPECT_EQ(file("unreduced_P_bid_matrix.txt"), kUnreducedG);
  EXPECT_EQ(file("Q_bid_matrix.txt"),
            "t\\p\t10.000000\t30.000000\t40.000000\t\n0\t1.000000\t1.000000\t1.000000\t\n"
            "1\t1.000000\t1.000000\t1.000000\t\n");
}

// The bid matrices are reports: in whatever order and how often they are
// written, each gives the same files, and the groups keep the curves, column
// count and reduction cost their run left ("print bid_matrix 2 /system" once
// rewrote the group's column count, so that "print yaml" contradicted
// itself).
TEST_F(BidMatrices, WritersChangeNoStoredResultInAnyOrder) {
  three_scenarios();
  plant("Q", {{1, 1}, {1, 1}, {1, 1}});
  join("H", "Q");
  build_curves();
  const std::string run_state = group_state(group("G")) + group_state(group("H"));
  const std::vector<std::string> writers = {"print bid_matrix 2", "print bid_matrix 2 /system", "print bid_matrix 3 /plant",
                                            "interpolate bid_matrix 15 35", "print bid_matrix 3", "print bid_matrix"};
  std::map<std::string, std::string> first;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < writers.size(); ++i) {
      // Forwards, then backwards.
      const std::string& line = writers[pass == 0 ? i : writers.size() - 1 - i];
      SCOPED_TRACE(line);
      ASSERT_TRUE(command(line));
      EXPECT_EQ(group_state(group("G")) + group_state(group("H")), run_state);
      for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.find("bid_matrix") == std::string::npos) continue;
        const auto [kept, added] = first.emplace(line + " " + name, file(name));
        if (!added) {
          EXPECT_EQ(file(name), kept->second) << name;
        }
        std::filesystem::remove(entry.path());
      }
    }
  }
}

TEST_F(BidMatrices, CommandsWithNothingToBidAreSkipped) {
  struct Case {
    const char* name;
    int scenarios;
    bool group;
    std::vector<double> flags;
    const char* reason;
  };
  for (const Case& c : {Case{"one scenario", 1, true, {1, 1}, "Bidding functionality requires at least two price or inflow scenarios"},
                        Case{"no group", 2, false, {1, 1}, "No bid groups specified"},
                        Case{"no bidding hours", 2, true, {0, 0}, "No bidding hours specified"}}) {
    SCOPED_TRACE(c.name);
    TarqFree(lib);
    lib = TarqInit(true, true);
    model(2, c.scenarios, c.flags, std::vector<std::vector<double>>(static_cast<std::size_t>(c.scenarios), {10, 20}));
    plant("P", {{1, 1}});
    if (c.group) join("G", "P");
    build_curves();
    // The reason reaches the console, not only the log.
    const std::string print_skip = std::string("Skipping command print bid_matrix because: ") + c.reason + ".\n";
    const std::string interpolate_skip =
        std::string("Skipping command interpolate bid_matrix because: ") + c.reason + ".\n";
    EXPECT_NE(console_of("print bid_matrix").find("DIAGNOSIS WARNING: 3331\n" + print_skip), std::string::npos);
    EXPECT_NE(console_of("interpolate bid_matrix 10").find(interpolate_skip), std::string::npos);
    EXPECT_NE(file("log.txt").find(interpolate_skip), std::string::npos);
    EXPECT_EQ(skips(), (std::vector<std::string>{print_skip, interpolate_skip}));
    EXPECT_FALSE(exists("unreduced_group_G_bid_matrix.txt"));
    EXPECT_TRUE(written().empty());
  }
}

// Before any optimisation there is no bid: the bid commands fail with
// message 3541 and write nothing, whatever their options.
TEST_F(BidMatrices, BidCommandsBeforeAnOptimisationFail) {
  model(2, 3, {1, 1}, {{10, 20}, {30, 40}, {20, 30}});
  plant("P", {{0, 10}, {50, 60}, {20, 40}});
  join("G", "P");
  TARQ_prepare_bid_groups(sys());
  for (const auto& [line, name] : std::vector<std::pair<std::string, std::string>>{
           {"print bid_matrix", "print bid_matrix"},
           {"print bid_matrix 3 /system", "print bid_matrix"},
           {"print bid_matrix /plant", "print bid_matrix"},
           {"interpolate bid_matrix 15 25", "interpolate bid_matrix"}}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(command(line));
    EXPECT_EQ(TARQ_mess_find_type(sys(), 3541)->printed_texts.back(),
              name + ": there are no results to write; run an optimisation first\n");
  }
  EXPECT_TRUE(skips().empty());
  EXPECT_TRUE(written().empty());
  for (const char* name : {"unreduced_group_G_bid_matrix.txt", "system_bid_matrix.txt",
                           "unreduced_system_bid_matrix.txt", "P_bid_matrix.txt",
                           "interpolated_bid_group_G_bid_matrix.txt"}) {
    EXPECT_FALSE(exists(name)) << name;
  }
}

// Group E has no plants: it gets no file, and the command names it; group
// G's files are written as ever. A single group without plants (a model
// without plants) gets no system file either.
TEST_F(BidMatrices, AGroupWithoutPlantsGetsNoBid) {
  three_scenarios();
  group("E");
  build_curves();
  EXPECT_TRUE(command("print bid_matrix"));
  EXPECT_TRUE(command("interpolate bid_matrix 15 25"));
  EXPECT_EQ(file("unreduced_group_G_bid_matrix.txt"), kUnreducedG);
  EXPECT_EQ(file("interpolated_bid_group_G_bid_matrix.txt"), kInterpolatedG);
  for (const char* name : {"unreduced_group_E_bid_matrix.txt", "group_E_bid_matrix.txt",
                           "interpolated_bid_group_E_bid_matrix.txt"}) {
    EXPECT_FALSE(exists(name)) << name;
  }
  EXPECT_EQ(skips(), (std::vector<std::string>{
                         "Skipping command print bid_matrix because: the bid group E has no plants, so it has no "
                         "bid.\n",
                         "Skipping command interpolate bid_matrix because: the bid group E has no plants, so it has "
                         "no bid.\n"}));

  TarqFree(lib);
  lib = TarqInit(true, true);
  model(2, 2, {1, 1}, {{10, 20}, {30, 40}});
  group("E");
  build_curves();
  EXPECT_TRUE(command("print bid_matrix /system"));
  EXPECT_FALSE(exists("unreduced_system_bid_matrix.txt"));
  EXPECT_EQ(skips().size(), 1u);
}

// Sale prices within 1e-6 are one column of the file: 40.0000004 and 40
// print as one 40.000000, holding the volume of both scenarios.
TEST_F(BidMatrices, PricesWithin1e6AreOneColumnOfTheFile) {
  model(1, 3, {1}, {{40 + 4e-7}, {40}, {50}});
  plant("P", {{5}, {5}, {8}});
  join("G", "P");
  build_curves();
  ASSERT_TRUE(command("print bid_matrix"));
  EXPECT_EQ(file("unreduced_group_G_bid_matrix.txt"), "t\\p\t40.000000\t50.000000\t\n0\t5.000000\t8.000000\t\n");
}

TEST_F(BidMatrices, PriceListsOfTheInterpolation) {
  three_scenarios();
  build_curves();
  EXPECT_EQ(printed_by("interpolate bid_matrix"), "No input prices for interpolation provided!\n");
  EXPECT_FALSE(exists("interpolated_bid_group_G_bid_matrix.txt"));
  std::string line = "interpolate bid_matrix";
  for (int i = 0; i < 1025; ++i) line += " " + std::to_string(i);
  EXPECT_EQ(printed_by(line), "Can only read in the first 1024 prices!\n");
  const std::string written = file("interpolated_bid_group_G_bid_matrix.txt");
  EXPECT_NE(written.find("\t1023.000000\t\n"), std::string::npos);
  EXPECT_EQ(written.find("1024.000000"), std::string::npos);
}

// A name that would lead out of the working folder gets no file; a file
// that cannot be opened is reported, and its kind is the command's status.
TEST_F(BidMatrices, UnsafeNamesAndLockedFiles) {
  model(2, 3, {1, 1}, {{10, 20}, {30, 40}, {20, 30}});
  plant("P", {{0, 10}, {50, 60}, {20, 40}});
  join("../G", "P");
  build_curves();
  ASSERT_TRUE(command("print bid_matrix"));
  EXPECT_FALSE(exists("../unreduced_group_../G_bid_matrix.txt"));
  EXPECT_EQ(skips(), (std::vector<std::string>{"Skipping command print bid_matrix because: the bid group name ../G "
                                               "cannot be part of a file name.\n"}));

  TarqFree(lib);
  lib = TarqInit(true, true);
  three_scenarios();
  build_curves();
  std::filesystem::create_directory("unreduced_group_G_bid_matrix.txt");
  EXPECT_FALSE(command("print bid_matrix"));
  EXPECT_EQ(TARQ_mess_find_type(sys(), 3460)->printed_texts,
            (std::vector<std::string>{"File unreduced_group_G_bid_matrix.txt is locked for read and write file access.\n"}));
}

TEST(BidMatrixCells, SlopesRemovalCostsAndColumnRemoval) {
  BidMatrix matrix;
  matrix.cells = {{{10, 0}, {20, 10}, {30, 10}}};
  matrix.update_slopes();
  EXPECT_EQ(matrix.cells[0][0].slope, 1.0);
  EXPECT_EQ(matrix.cells[0][2].slope, 0.0);  // the slope before the last cell
  matrix.update_all_removal_costs();
  EXPECT_EQ(matrix.cells[0][0].removal_cost, 100000.0);
  EXPECT_EQ(matrix.cells[0][1].removal_cost, 50.0);
  for (const int end : {0, 2, 3}) {
    EXPECT_EQ(tarq_test::thrown_text([&] { matrix.remove_column(end); }), "Trying to remove end column of bid matrix");
  }
  matrix.remove_column(1);
  ASSERT_EQ(matrix.price_dimension(0), 2);
  EXPECT_EQ(matrix.cells[0][0].slope, 0.5);
  EXPECT_EQ(matrix.cells[0][0].active, 1);
  EXPECT_EQ(matrix.cells[0][1].active, 1);
  EXPECT_EQ(matrix.cells[0][1].removal_cost, 100000.0);
  EXPECT_EQ(tarq_test::thrown_text([&] { matrix.price_dimension(1); }),
            "Bid matrix price dimension is impossible to calculate for time step 1 since the matrix only has 1 rows");
  BidMatrix single;
  single.cells = {{{10, 4, 7}}};
  single.update_slopes();
  EXPECT_EQ(single.cells[0][0].slope, 0.0);
}

// The reduction as it was first written: the cheapest column chosen afresh
// over all sums and removed from every row, each row's curve stored again.
void reduce_group_column_by_column(tarq_sys* system, tarq_bid_group& group, int requested) {
  group.reduction_cost = 0.0;
  while (requested < group.price_dimension && group.price_dimension > 0) {
    int chosen = -1;
    double least = 1e20;
    for (int j = 1; j + 1 < static_cast<int>(group.point_rows.front().size()); ++j) {
      double sum = 0.0;
      for (const std::vector<BidPoint>& row : group.point_rows) sum += row[static_cast<std::size_t>(j)].removal_cost;
      if (sum < least) {
        least = sum;
        chosen = j;
      }
    }
    if (chosen < 0) return;
    group.reduction_cost += least;
    bid_group_remove_column(system, group, chosen);
  }
}

// Small whole volumes and slopes make many equal sums and straight
// stretches, so ties and points that cost nothing are tested too; some
// groups carry stored removal costs of their own.
TEST_F(BidMatrices, ReductionGivesWhatRemovingColumnByColumnGives) {
  three_scenarios();
  build_curves();
  tarq_bid_group& g = group("G");
  const std::size_t rows = g.point_rows.size();
  std::mt19937 random(72);
  for (int trial = 0; trial < 300; ++trial) {
    const int n = 2 + static_cast<int>(random() % 24);
    BidRows cells(rows, std::vector<BidPoint>(static_cast<std::size_t>(n)));
    std::vector<int> active(rows, 0);
    for (std::size_t r = 0; r < rows; ++r) {
      for (int k = 0; k < n; ++k) {
        BidPoint& cell = cells[r][static_cast<std::size_t>(k)];
        cell.price = 10.0 * (k + 1);
        cell.volume = static_cast<double>(random() % 4);
        cell.slope = 0.5 * static_cast<double>(random() % 3);
        cell.active = static_cast<unsigned char>(random() % 2);
        cell.removal_cost = static_cast<double>(random() % 3);
        active[r] += cell.active;
      }
    }
    if (trial % 4 != 0) {
      for (int k = 0; k < n; ++k) bid_removal_costs_of_column(cells, k);
    }
    const int requested = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
    const auto reduced = [&](auto reduce) {
      g.point_rows = cells;
      g.active_points_each_hour = active;
      g.price_dimension = n;
      g.bid_curves.reset();
      reduce(sys(), g, requested);
      return group_state(g);
    };
    ASSERT_EQ(reduced(bid_group_reduce_columns), reduced(reduce_group_column_by_column)) << "trial " << trial;
  }
}

}  // namespace bid_group_matrices_test
