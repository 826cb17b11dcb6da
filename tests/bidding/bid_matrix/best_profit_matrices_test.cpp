// Bid matrices from best-profit curves: the summed curves of a bid group on
// one price axis, the matrix filling, "/interpolate" and "/merge", the column
// reduction (which keeps the end columns and gives what removing column by
// column gives), and the command "print bp_bid_matrix" with its refusals.
#include "bidding/bid_matrix/best_profit_matrices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "bidding/bid_matrix/full_bid_matrix.h"
#include "bidding/bid_matrix/price_columns.h"
#include "bidding/bid_matrix/best_profit_matrix_fill.h"
#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "core/settings/global_settings.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "tests/support/bid_group_model.h"
#include "tests/support/bid_matrix_cells.h"
#include "tests/support/hourly_axis.h"
#include "tests/support/thrown_text.h"

namespace best_profit_matrices_test {

using Points = std::vector<std::pair<double, double>>;  // (MW, price)

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

// "price:volume/slope", a star on active cells; rows apart by " | ".
std::string cells_text(const BidMatrix& matrix) {
  std::vector<std::string> rows;
  for (const std::vector<BidPoint>& row : matrix.cells) {
    std::vector<std::string> cells;
    for (const BidPoint& cell : row) {
      cells.push_back(
          fmt::format("{:g}:{:g}/{:g}{}", cell.price, cell.volume, cell.slope, cell.active != 0 ? "*" : ""));
    }
    rows.push_back(joined(cells, " "));
  }
  return joined(rows, " | ");
}

// "step: (volume,price) ...", entries apart by " | "; "none" for no matrix.
std::string curves_text(const XYT* curves) {
  if (curves == nullptr) return "none";
  std::string text;
  for (int32_t i = 0; i < curves->size(); ++i) {
    text += fmt::format("{}{}:", i == 0 ? "" : " | ", curves->time_index_at(i));
    for (const auto& [x, y] : curves->curve_at(i).points()) text += fmt::format(" ({:g},{:g})", x, y);
  }
  return text;
}

class BpBidMatrices : public tarq_test::BidGroupModel {
 protected:
  // `steps` hours whose best-profit curves exist, at most `points` columns.
  void horizon(int steps, int points = 200) {
    sys()->time_resolution = tarq_test::hourly_axis(steps);
    sys()->bp_curves_created = true;
    sys()->results_valid = true;  // the curves stand for those of a solved run
    sys()->settings->bp_bid_matrix_points = points;
  }
  // A plant with a marginal-cost curve at each step that has points; a
  // step of none gets no curve.
  tarq_plant& mc_plant(const char* name, const std::vector<Points>& steps) {
    if (lib->FindObject("plant", name) == nullptr) {
      EXPECT_TRUE(lib->CreateObject("plant", name).has_value());
    }
    tarq_plant& plant = named(name);
    plant.best_profit_mc = std::make_unique<XYT>();
    for (std::size_t t = 0; t < steps.size(); ++t) {
      if (steps[t].empty()) continue;
      plant.best_profit_mc->add_at_step(sys(), std::make_unique<XY>(steps[t], 104, 137), static_cast<int32_t>(t));
    }
    return plant;
  }
  tarq_plant& named(const char* name) { return *static_cast<tarq_plant*>(lib->FindObject("plant", name)); }
  std::string plant_matrix(const char* name) { return curves_text(named(name).best_profit_bid_matrix.get()); }
  std::string group_matrix(const char* name) { return curves_text(group(name).best_profit_bid_matrix.get()); }
  // One curve per row, at index row.
  XYT rows_of(const std::vector<Points>& rows) {
    XYT curves(static_cast<int32_t>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      curves.add_at_step(sys(), std::make_unique<XY>(rows[r], 104, 137), static_cast<int32_t>(r));
    }
    return curves;
  }
  bool command(const std::string& line) { return TarqExecuteCommand(lib, line.c_str()); }
  std::vector<std::string> texts(int number) const { return TARQ_mess_find_type(sys(), number)->printed_texts; }
  void fresh() {
    TarqFree(lib);
    lib = TarqInit(true, true);
  }
};

// Plants A (0 MW at 20, 100 MW at 40) and B (0 MW at 30, 50 MW at 50) in
// group G offer 0, 50, 125 and 150 MW at 20, 30, 40 and 50; dropping 30
// changes the bids least.
TEST_F(BpBidMatrices, GroupMatrixOfTwoPlants) {
  horizon(1, 3);
  mc_plant("A", {{{0, 20}, {100, 40}}});
  mc_plant("B", {{{0, 30}, {50, 50}}});
  join("G", "A");
  join("G", "B");

  std::vector<std::unique_ptr<XY>> step;
  for (const char* name : {"A", "B"}) step.push_back(bp_copy_curve_rising(*named(name).best_profit_mc->find_time_index(0)));
  XYT summed(1);
  summed.add_at_step(sys(), bp_sum_curves(step), 0);
  const BidMatrix matrix = bp_fill_bid_matrix(summed, 1, {20, 30, 40, 50});
  EXPECT_EQ(cells_text(matrix), "20:0/5* 30:50/7.5* 40:125/2.5* 50:150/0*");
  std::vector<double> costs;
  for (const BidPoint& cell : matrix.cells[0]) costs.push_back(cell.removal_cost);
  EXPECT_EQ(costs, (std::vector<double>{100000, 125, 250, 100000}));

  ASSERT_TRUE(command("print bp_bid_matrix 0 0"));
  const std::string reduced = "0: (0,20) (125,40) (150,50)";
  EXPECT_EQ(group_matrix("G"), reduced);
  EXPECT_EQ(group("G").best_profit_bid_matrix->curve_at(0).x_unit(), 104);
  EXPECT_EQ(group("G").best_profit_bid_matrix->curve_at(0).y_unit(), 137);
  EXPECT_EQ(plant_matrix("A"), "none");
  EXPECT_EQ(plant_matrix("B"), "none");

  // Fewer than 3 columns are not asked for.
  sys()->settings->bp_bid_matrix_points = 2;
  group("G").best_profit_bid_matrix.reset();
  ASSERT_TRUE(command("print bp_bid_matrix 0 0"));
  EXPECT_EQ(texts(3336),
            (std::vector<std::string>{
                "Unable to reduce the number of bid matrix price columns below 3, 2 was specified.\n"}));
  EXPECT_EQ(group_matrix("G"), reduced);
}

// A flat stretch at 36 from 10 to 14 MW that ends in a vertical step of no
// height (a repeat 6e-12 above) before the step up to 51.25: the matrix
// offers 14 MW just above 36, as the curve does, not 10 MW up to 51.25.
// The second step's curve gives the column at 36.0001 that shows it.
TEST_F(BpBidMatrices, FlatStretchEndingInARepeatedPointOffersItsLargestVolume) {
  horizon(2);
  mc_plant("A", {{{0, 30}, {10, 36}, {14, 36}, {14, 36 + 6e-12}, {14, 51.25}, {18, 51.25}},
                 {{0, 30}, {10, 36}, {14, 36}}});
  ASSERT_TRUE(command("print bp_bid_matrix 0 1"));
  EXPECT_EQ(plant_matrix("A"),
            "0: (0,30) (10,36) (14,36.0001) (14,51.25) (18,51.2501) | "
            "1: (0,30) (10,36) (14,36.0001) (14,51.25) (14,51.2501)");
}

// Plants A and B whose curves both start with a flat stretch of three
// points (A at 44.86 from 0 to 2 MW, B at 17.25 from 3 to 5 MW): each rises
// by 1e-4 per point, and below its first price each plant offers its first
// volume, so A adds nothing up to 44.86 while B already offers 9 MW.
TEST_F(BpBidMatrices, PlantsWhoseCurvesStartFlatOfferTheirFirstVolumeBelowThem) {
  horizon(1);
  mc_plant("A", {{{0, 44.86}, {1, 44.86}, {2, 44.86}, {6, 60}}});
  mc_plant("B", {{{3, 17.25}, {4, 17.25}, {5, 17.25}, {9, 30}}});
  join("G", "A");
  join("G", "B");
  ASSERT_TRUE(command("print bp_bid_matrix 0 0"));
  EXPECT_EQ(group_matrix("G"),
            "0: (3,17.25) (4,17.2501) (5,17.2502) (9,30) (9,44.86) (10,44.8601) (11,44.8602) (15,60)");

  // The lookup itself, on a curve whose flat first stretch was not tilted.
  const XY flat(Points{{2, 44.86}, {5, 44.86}, {8, 50}}, 104, 137);
  EXPECT_EQ(bp_volume_at_price(flat, 17.25), 2.0);
  EXPECT_NEAR(bp_volume_at_price(flat, 47.43), 6.5, 1e-9);
  EXPECT_EQ(bp_volume_at_price(flat, 70), 8.0);
}

TEST_F(BpBidMatrices, CommandRefusals) {
  horizon(6);
  mc_plant("A", {{{0, 20}, {100, 40}}});
  sys()->bp_curves_created = false;
  CommandRecord record(1146, {}, {});
  int quit = 0;
  EXPECT_EQ(TARQ_execute_command(sys(), nullptr, &quit, 0, 0, 0, &record), 5);
  EXPECT_EQ(texts(3542),
            (std::vector<std::string>{
                "It is necessary to call the command 'create bp_curves' before calling this command\n"}));
  EXPECT_EQ(TARQ_mess_pending_number(sys()), 1406);
  EXPECT_EQ(std::string(TARQ_mess_pending_text(sys())),
            "Command decode failed print bp_bid_matrix: the best-profit curves have not been created error code 0\n");
  EXPECT_EQ(plant_matrix("A"), "none");

  sys()->bp_curves_created = true;
  for (const auto& refusal : std::vector<std::pair<std::string, std::string>>{
           {"print bp_bid_matrix -1", "Start time for BP bid matrix creation is negative: -1"},
           {"print bp_bid_matrix -1 -5", "Start time for BP bid matrix creation is negative: -1"},
           {"print bp_bid_matrix 5 3", "End time 3 for BP bid matrix creation is lower than start time 5"}}) {
    EXPECT_EQ(tarq_test::thrown_text([&] { command(refusal.first); }), refusal.second) << refusal.first;
  }
  EXPECT_EQ(plant_matrix("A"), "none");
}

// Hours without curves are refused with message 3541 naming the plant and
// the hours (the start hour of each step lacking a curve, neighbouring steps
// joined), and nothing is stored. A has curves at hours 0 to 2 and none at
// hour 4; "1 4" asks for the steps holding hours 1 to 5.
TEST_F(BpBidMatrices, HoursWithoutCurvesAreRefusedByName) {
  const Points curve = {{0, 20}, {100, 40}};
  struct Case {
    const char* name;
    std::function<void()> model;
    const char* line;
    const char* hours;
  };
  const std::vector<Case> cases = {
      {"hourly steps, curves made for hours 0 to 2",
       [&] {
         horizon(6);
         mc_plant("A", {curve, curve, curve});
       },
       "print bp_bid_matrix 1 4", "3-5"},
      {"steps without a curve inside the range",
       [&] {
         horizon(6);
         mc_plant("A", {curve, {}, curve, {}, curve, curve});
       },
       "print bp_bid_matrix 0 4", "1, 3"},
      {"15-minute steps, curves for the first hour",
       [&] {
         sys()->time_resolution = tarq_test::uniform_axis(8, 3, 15, "20260301000000000");
         sys()->bp_curves_created = true;
         sys()->results_valid = true;
         mc_plant("A", {curve, curve, curve, curve});
       },
       "print bp_bid_matrix 0 1", "1-1.75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    c.model();
    EXPECT_FALSE(command(c.line));
    ASSERT_EQ(texts(3541).size(), 1u);
    EXPECT_EQ(texts(3541)[0], fmt::format("print bp_bid_matrix: plant A has no best-profit curve at hours {:s}; run "
                                          "\"create bp_curves\" over them first\n",
                                          c.hours));
    EXPECT_EQ(plant_matrix("A"), "none");
  }
  // Within the hours that have curves the matrix is made.
  fresh();
  horizon(6);
  mc_plant("A", {curve, curve, curve});
  EXPECT_TRUE(command("print bp_bid_matrix 0 1"));
  EXPECT_EQ(plant_matrix("A"), "0: (0,20) (100,40) | 1: (0,20) (100,40) | 2: (0,20) (100,40)");
}

// Group E has no plants: no matrix, and the command names it; G's matrix is
// made. "/interpolate" and "/merge" together: the prices are interpolated,
// and the command says so.
TEST_F(BpBidMatrices, AGroupWithoutPlantsAndBothPriceOptionsAreNamed) {
  horizon(1);
  mc_plant("A", {{{0, 12.3}, {10, 15.2}}});
  join("G", "A");
  group("E");
  EXPECT_TRUE(command("print bp_bid_matrix /merge /interpolate"));
  EXPECT_EQ(group_matrix("G"), "0: (0,12) (2.41379,13) (5.86207,14) (9.31034,15) (10,16)");
  EXPECT_EQ(group_matrix("E"), "none");
  EXPECT_EQ(texts(3331), (std::vector<std::string>{"Skipping command print bp_bid_matrix because: the bid group E "
                                                   "has no plants, so it has no bid.\n"}));
  EXPECT_EQ(texts(3336), (std::vector<std::string>{"print bp_bid_matrix: /interpolate and /merge were both given; "
                                                   "the prices are interpolated, /merge is not used\n"}));
}

// The edge cases of the filling, the rising copy, the price options, the
// reduction, the plant lists and the step range, each on a model of its own.
TEST_F(BpBidMatrices, EdgeCases) {
  struct EdgeCase {
    const char* name;
    std::function<std::string()> observe;
    std::string expected;
  };
  const auto fill = [&](const std::vector<Points>& rows, int count, const std::vector<double>& prices) {
    return cells_text(bp_fill_bid_matrix(rows_of(rows), count, prices));
  };
  const auto rising_prices = [](const Points& points) {
    const std::unique_ptr<XY> rising = bp_copy_curve_rising(XY(points, 104, 137));
    std::string text;
    for (const double y : rising->y()) text += fmt::format(" {:.6f}", y);
    return text;
  };
  const auto print = [&](const std::string& line, const char* plant) {
    EXPECT_TRUE(command(line));
    return plant_matrix(plant);
  };
  const std::vector<EdgeCase> cases = {
      {"a one-point curve carries its volume at every price", [&] { return fill({{{50, 30}}}, 1, {20, 30, 40}); },
       "20:50/0 30:50/0* 40:50/0"},
      {"of points at one price the largest volume stays, in any order",
       [&] {
         return fill({{{10, 30}, {20, 40}, {5, 30}}, {{5, 30}, {12, 30.0000001}, {20, 40}}}, 2, {30, 40});
       },
       "30:10/1* 40:20/0* | 30:12/0.8* 40:20/0*"},
      {"below a curve that starts flat, the volume it starts from, not the stretch's largest",
       [&] { return fill({{{0, 30}, {10, 30}, {20, 40}}}, 1, {20, 30, 40}); }, "20:0/0 30:10/1* 40:20/0*"},
      {"columns between filled ones lie on the stretch, those above are flat",
       [&] { return fill({{{0, 10}, {40, 30}}}, 1, {10, 20, 30, 40}); }, "10:0/2* 20:20/2 30:40/0* 40:40/0"},
      {"a price 1e-7 off fills its column", [&] { return fill({{{5, 20.0000001}}}, 1, {20}); }, "20:5/0*"},
      {"a price 1e-5 off has none",
       [&] { return tarq_test::thrown_text([&] { fill({{{5, 20.00001}}}, 1, {20}); }); },
       "Price 20.000010 not found when filling in BP bid matrix for time t = 0"},
      {"rows are independent", [&] { return fill({{{0, 10}, {10, 20}}, {{5, 30}}}, 2, {10, 20, 30}); },
       "10:0/1* 20:10/0* 30:10/0 | 10:5/0 20:5/0 30:5/0*"},
      {"a row beyond the curves",
       [&] { return tarq_test::thrown_text([&] { fill({{{5, 20}}}, 2, {20}); }); },
       "Index 1 out of bounds for XYT with 1 XYs"},
      {"a flat stretch rises by 1e-4", [&] { return rising_prices({{10, 30}, {40, 30}}); },
       " 30.000000 30.000100"},
      {"or halfway to a nearer next price", [&] { return rising_prices({{10, 30}, {40, 30}, {50, 30.00006}}); },
       " 30.000000 30.000030 30.000060"},
      {"a stretch of three points rises point by point", [&] { return rising_prices({{0, 30}, {1, 30}, {2, 30}, {6, 60}}); },
       " 30.000000 30.000100 30.000200 60.000000"},
      {"or by equal steps below a nearer next price",
       [&] { return rising_prices({{0, 30}, {1, 30}, {2, 30}, {6, 30.00006}}); },
       " 30.000000 30.000020 30.000040 30.000060"},
      {"a point repeating the one before is left out, so the stretch still rises",
       [&] { return rising_prices({{10, 36}, {14, 36}, {14, 36 + 6e-12}, {14 + 1e-9, 36}, {14, 51.25}}); },
       " 36.000000 36.000100 51.250000"},
      {"prices closer than 1e-6 share one column",
       [&] {
         horizon(1);
         mc_plant("A", {{{0, 30}, {10, 36}}});
         mc_plant("B", {{{0, 30}, {5, 36 + 3e-12}}});
         join("G", "A");
         join("G", "B");
         EXPECT_TRUE(command("print bp_bid_matrix"));
         return group_matrix("G");
       },
       "0: (0,30) (15,36)"},
      {"flat productions get a price column each",
       [&] {
         horizon(1);
         mc_plant("A", {{{10, 30}, {40, 30}}});
         return print("print bp_bid_matrix", "A");
       },
       "0: (10,30) (40,30.0001)"},
      {"/interpolate from 12.3 to 15.2 lays 12 to 16",
       [&] {
         horizon(1);
         mc_plant("A", {{{0, 12.3}, {10, 15.2}}});
         return print("print bp_bid_matrix /interpolate", "A");
       },
       "0: (0,12) (2.41379,13) (5.86207,14) (9.31034,15) (10,16)"},
      {"/interpolate wins over /merge",
       [&] {
         horizon(1);
         mc_plant("A", {{{0, 12.3}, {10, 15.2}}});
         return print("print bp_bid_matrix /merge /interpolate", "A");
       },
       "0: (0,12) (2.41379,13) (5.86207,14) (9.31034,15) (10,16)"},
      {"/interpolate from 0 to 25000 steps by 3",
       [&] {
         horizon(1, 10000);
         mc_plant("A", {{{0, 0}, {10, 25000}}});
         command("print bp_bid_matrix /interpolate");
         const std::vector<double>& y = named("A").best_profit_bid_matrix->curve_at(0).y();
         return fmt::format("{} columns: {:g} {:g} .. {:g}", y.size(), y[0], y[1], y.back());
       },
       "8334 columns: 0 3 .. 24999"},
      {"/merge keeps prices at least 1.0 apart",
       [&] {
         horizon(1);
         mc_plant("A", {{{0, 10}, {1, 10.4}, {2, 11.2}, {3, 11.5}, {4, 14}}});
         return print("print bp_bid_matrix /merge", "A");
       },
       "0: (1,10) (3,11.2) (4,14)"},
      {"/merge keeping two prices or fewer takes the extremes",
       [&] {
         horizon(1);
         mc_plant("A", {{{0, 10}, {2, 10.2}, {5, 10.5}}});
         return print("print bp_bid_matrix /merge", "A");
       },
       "0: (2,10) (5,10.5)"},
      {"a matrix of few enough columns stays whole",
       [&] {
         horizon(1, 3);
         mc_plant("A", {{{0, 10}, {5, 20}, {7, 30}}});
         return print("print bp_bid_matrix", "A");
       },
       "0: (0,10) (5,20) (7,30)"},
      {"inner columns dearer than the ends: an inner one still goes",
       [&] {
         horizon(1, 3);
         mc_plant("A", {{{0, 10}, {20000, 11}, {20001, 1000}, {40000, 1001}}});
         return print("print bp_bid_matrix", "A");
       },
       "0: (0,10) (20000,11) (40000,1001)"},
      {"plants outside every group get no matrix",
       [&] {
         horizon(1);
         mc_plant("A", {{{0, 20}, {100, 40}}});
         mc_plant("C", {{{0, 30}}});
         join("G", "A");
         const std::string c = print("print bp_bid_matrix", "C");
         return c + " / G " + group_matrix("G");
       },
       "none / G 0: (0,20) (100,40)"},
      {"without bid groups every plant has its own",
       [&] {
         horizon(1);
         mc_plant("A", {{{0, 20}, {100, 40}}});
         mc_plant("B", {{{0, 30}}});
         const std::string a = print("print bp_bid_matrix", "A");
         return a + " / B " + plant_matrix("B");
       },
       "0: (0,20) (100,40) / B 0: (0,30)"},
      {"one word gives the hour's step and the next",
       [&] {
         horizon(6);
         mc_plant("A", {{{1, 1}}, {{2, 2}}, {{3, 3}}, {{4, 4}}, {{5, 5}}, {{6, 6}}});
         return print("print bp_bid_matrix 4", "A");
       },
       "4: (5,5) (5,6) | 5: (6,5) (6,6)"},
      {"a plant lacking a curve at a step refuses the group's range",
       [&] {
         horizon(4);
         mc_plant("A", {{{0, 20}}, {}, {{0, 20}}});
         mc_plant("B", {{{5, 30}}, {}, {{6, 30}}, {{7, 30}}});
         join("G", "A");
         join("G", "B");
         EXPECT_FALSE(command("print bp_bid_matrix 0 3"));
         return group_matrix("G");
       },
       "none"},
      {"a start more than one step after the end",
       [&] {
         horizon(6);
         ObjectRecord* a = mc_plant("A", {{{0, 20}}}).record;
         return tarq_test::thrown_text([&] { bp_bid_matrix_for_plants(sys(), {a}, 5, 3, false, false, 3); });
       },
       "Unable to calculate bid matrix when start time index 5 is after end time intex 3"},
      {"a start one step after the end is an empty range",
       [&] {
         horizon(6);
         ObjectRecord* a = mc_plant("A", {{{0, 20}}, {{0, 20}}, {{0, 20}}, {{0, 20}}, {{0, 20}}}).record;
         bp_bid_matrix_for_plants(sys(), {a}, 4, 3, false, false, 3);
         return plant_matrix("A");
       },
       "none"},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    EXPECT_EQ(c.observe(), c.expected);
  }
}

// The reduction done plainly, one column at a time:
// the inner column of the least summed removal cost, the lowest on ties.
void reduce_column_by_column(BidMatrix& matrix, int target) {
  while (matrix.price_dimension(0) > target) {
    int chosen = -1;
    double least = 1e20;
    for (int j = 1; j + 1 < matrix.price_dimension(0); ++j) {
      double sum = 0.0;
      for (const std::vector<BidPoint>& row : matrix.cells) sum += row[static_cast<std::size_t>(j)].removal_cost;
      if (sum < least) {
        least = sum;
        chosen = j;
      }
    }
    if (chosen < 0) return;
    matrix.remove_column(chosen);
  }
}

// Small whole volumes make many equal sums, so the ties are tested too; some
// matrices carry stored removal costs of their own, which stay until a
// neighbour goes.
TEST(BidMatrixReduction, GivesWhatRemovingColumnByColumnGives) {
  std::mt19937 random(74);
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 2 + static_cast<int>(random() % 24);
    const int rows = 1 + static_cast<int>(random() % 4);
    const bool own_costs = trial % 4 == 0;
    BidMatrix matrix;
    matrix.cells.assign(static_cast<std::size_t>(rows), std::vector<BidPoint>(static_cast<std::size_t>(n)));
    for (std::vector<BidPoint>& row : matrix.cells) {
      for (int k = 0; k < n; ++k) {
        BidPoint& cell = row[static_cast<std::size_t>(k)];
        cell.price = 10.0 * (k + 1);
        cell.volume = static_cast<double>(random() % 4);
        cell.active = static_cast<unsigned char>(random() % 2);
        cell.removal_cost = static_cast<double>(random() % 3);
      }
    }
    matrix.update_slopes();
    if (!own_costs) matrix.update_all_removal_costs();
    const int target = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
    BidMatrix expected = matrix;
    reduce_column_by_column(expected, target);
    bid_matrix_reduce_columns(matrix, target);
    ASSERT_TRUE(tarq_test::same_bid_cells(matrix, expected)) << "trial " << trial << ": " << cells_text(matrix) << " instead of "
                                              << cells_text(expected);
  }
}

// An inner point far off the line of its neighbours costs more than an end
// column's 100000; the end columns still stay.
TEST(BidMatrixReduction, KeepsTheEndColumns) {
  BidMatrix matrix;
  matrix.cells = {{{10, 0}, {20, 100000}, {30, 0}}};
  matrix.update_slopes();
  matrix.update_all_removal_costs();
  ASSERT_GT(matrix.cells[0][1].removal_cost, 100000.0);
  bid_matrix_reduce_columns(matrix, 2);
  EXPECT_EQ(cells_text(matrix), "10:0/0* 30:0/-10000*");
  // Two end columns: nothing to remove.
  bid_matrix_reduce_columns(matrix, 1);
  EXPECT_EQ(matrix.price_dimension(0), 2);

  BidMatrix ragged;
  ragged.cells = {{{10, 0}, {20, 1}, {30, 0}}, {{10, 0}}};
  EXPECT_EQ(tarq_test::thrown_text([&] { bid_matrix_reduce_columns(ragged, 2); }),
            "Bid matrix row 1 has 1 price columns where the first row has 3");
  BidMatrix empty;
  EXPECT_EQ(tarq_test::thrown_text([&] { bid_matrix_reduce_columns(empty, 2); }),
            "Bid matrix price dimension is impossible to calculate for time step 0 since the matrix only has 0 rows");
}

}  // namespace best_profit_matrices_test
