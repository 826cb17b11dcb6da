// The bids example run by its own command file: three price scenarios of a
// plant of two generators, the bid group's bid matrix, the best-profit curves
// of the last scenario's plan and the bid matrix made from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/values/xyt.h"
#include "include/tarq_command_file.h"
#include "records/market/bid_group.h"
#include "tests/e2e/example_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kHours = 24;
constexpr int kPriced = 2;                  // the scenario priced 60, whose plan the curves start from
constexpr double kPrices[] = {25, 35, 60};  // the scenarios' prices
constexpr double kCapacity = 63.0;          // MW: the generators' p_max

class BidsExample : public e2e::ExampleRun {
 protected:
  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
};

// The rows of a bid-matrix file: the header's prices, then each step's
// volumes.
std::vector<std::vector<double>> matrix_rows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  std::istringstream header(line.substr(line.find('\t')));
  rows.emplace_back();
  for (double price = 0; header >> price;) rows.back().push_back(price);
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    int step = 0;
    cells >> step;
    rows.emplace_back();
    for (double volume = 0; cells >> volume;) rows.back().push_back(volume);
  }
  return rows;
}

TEST_F(BidsExample, BidsRiseFromTheWatersCostToThePlantsCapacity) {
  load("bids.yaml");
  record_messages();
  ASSERT_LT(TarqRunCommandFile(lib, TARQ_EXAMPLES_DIR "/bids.cmd"), 4);
  // The scenarios are free at the bid steps: no warning that they share
  // their decisions.
  EXPECT_TRUE(TARQ_mess_find_type(&sys(), 3336)->printed_texts.empty());
  // (With every unit held within p_min and p_max in the program.)
  EXPECT_NEAR(sys().average_objective->grand_total, -240864.48, 0.01);

  const auto& plant = object<tarq_plant>("plant", "Plant");
  const auto& lake = object<tarq_reservoir>("reservoir", "Lake");
  // The group's matrix, one column per scenario price: the two cheap
  // scenarios leave the water in the lake, the dear one runs the plant at
  // its capacity, 18 + 45 MW, which the turbines give at every head.
  const auto rows = matrix_rows(tarq_test::read_file("unreduced_group_Bids_bid_matrix.txt"));
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kHours) + 1);
  EXPECT_EQ(rows[0], std::vector<double>(std::begin(kPrices), std::end(kPrices)));
  for (int t = 0; t < kHours; ++t) {
    SCOPED_TRACE("step " + std::to_string(t));
    EXPECT_NEAR(plant.max_prod_all->get_value(t, kPriced), kCapacity, 1e-3);
    const std::vector<double>& row = rows[static_cast<std::size_t>(t) + 1];
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0], 0.0);
    EXPECT_EQ(row[1], 0.0);
    EXPECT_NEAR(row[2], kCapacity, 1e-3);
  }

  // The bid matrix made from the best-profit curves, kept on the group, on
  // one price axis for all steps. At each step it offers nothing up to the
  // plant's marginal cost at its smallest operating point, the lowest price
  // of its best-profit curve there, and rises from there to the plant's
  // capacity. The dear scenario leaves the lake below 20 Mm3, where the end
  // water-value curve values the water at 10500 NOK per Mm3; a MWh made
  // with q m3/s for p MW costs about 10500 x 0.0036 x q / p, some 45 NOK:
  // above 35, where the group's matrix offers nothing, below 60, where it
  // offers everything.
  const auto& bids = object<tarq_bid_group>("bid_group", "Bids");
  ASSERT_TRUE(bids.best_profit_bid_matrix);
  ASSERT_TRUE(plant.best_profit_mc);
  ASSERT_TRUE(plant.best_profit_q);
  for (int t = 0; t < kHours; ++t) {
    SCOPED_TRACE("step " + std::to_string(t));
    const XY* curve = bids.best_profit_bid_matrix->find_time_index(t);
    const XY* marginal = plant.best_profit_mc->find_time_index(t);
    const XY* discharge = plant.best_profit_q->find_time_index(t);
    ASSERT_TRUE(curve != nullptr && marginal != nullptr && discharge != nullptr);
    ASSERT_GE(marginal->point_count(), 2);
    const std::vector<double>& volume = curve->x();
    const std::vector<double>& price = curve->y();
    ASSERT_GE(volume.size(), 3u);
    EXPECT_LE(volume.size(), 200u);  // bp_bid_matrix_points
    for (std::size_t k = 1; k < volume.size(); ++k) {
      EXPECT_GT(price[k], price[k - 1]);
      EXPECT_GE(volume[k], volume[k - 1]);
    }
    // Up to that lowest price the matrix offers the curve's first volume (0
    // MW); the curve's flat first stretch rises from there, each production
    // at a price of its own, so every column above it offers more.
    const double lowest = marginal->y().front();
    ASSERT_EQ(marginal->x().front(), 0.0);
    for (std::size_t k = 0; k < volume.size(); ++k) {
      if (price[k] < lowest + 1e-6) {
        EXPECT_EQ(volume[k], 0.0) << "at " << price[k] << ", at or below " << lowest;
      } else {
        EXPECT_GT(volume[k], 0.0) << "at " << price[k];
      }
    }
    EXPECT_NEAR(volume.back(), kCapacity, 1e-3);

    EXPECT_LT(lake.storage->get_value(t + 1, kPriced), 20.0);
    const double water_value = 10500.0;
    const double smallest = marginal->x()[1];  // the first point that produces
    const double cost = water_value * e2e::kMm3PerHour * discharge->y_at(false, smallest) / smallest;
    EXPECT_GT(lowest, kPrices[1]);
    EXPECT_LT(lowest, kPrices[2]);
    EXPECT_NEAR(lowest, cost, 0.01 * cost);
  }
}

// A bid matrix that cannot be written (a full disk) is reported by message
// 3460 with its reason, and "print bid_matrix" fails.
TEST_F(BidsExample, ABidMatrixThatCannotBeWrittenGivesTheReason) {
  load("bids.yaml");
  ASSERT_TRUE(command("start sim 1"));
  std::filesystem::create_symlink("/dev/full", "unreduced_group_Bids_bid_matrix.txt");
  record_messages();
  EXPECT_FALSE(command("print bid_matrix"));
  bool reported = false;
  for (const std::string& text : messages) {
    reported = reported || text == "File unreduced_group_Bids_bid_matrix.txt is locked for read and write file "
                                   "access.\nReason: No space left on device\n";
  }
  EXPECT_TRUE(reported);
}

}  // namespace
