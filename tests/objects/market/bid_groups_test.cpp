// Bid groups on a model of plants with production results per scenario and
// an energy market with bid flags and sale prices: default groups, the bid
// period, the sorted prices, the bid curves with their slopes and removal
// costs, and the rows that keep the bid rising with the price, checked on
// their coefficients and solved by the real plug-in.
#include "objects/market/bid_groups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/market/bid_group_coupling.h"
#include "objects/market/bid_group_lp.h"
#include "objects/market/markets.h"
#include "records/market/bid_group.h"
#include "records/market/market.h"
#include "records/plant/plant.h"
#include "records/scenario.h"
#include "tests/objects/plugin_solve.h"
#include "tests/support/bid_group_model.h"

namespace bid_groups_test {

using Rows = tarq_test::BidGroupModel::Rows;

std::vector<double> volumes_of(const std::vector<BidPoint>& row) {
  std::vector<double> v;
  for (const BidPoint& point : row) v.push_back(point.volume);
  return v;
}
std::vector<double> slopes_of(const std::vector<BidPoint>& row) {
  std::vector<double> v;
  for (const BidPoint& point : row) v.push_back(point.slope);
  return v;
}
std::vector<double> removal_costs_of(const std::vector<BidPoint>& row) {
  std::vector<double> v;
  for (const BidPoint& point : row) v.push_back(point.removal_cost);
  return v;
}

class BidGroups : public tarq_test::BidGroupModel {};

TEST_F(BidGroups, GroupsAreFoundOrCreatedByExactNameAndTakeOnlyPlants) {
  tarq_bid_group* g = TARQ_bid_group_create(sys(), "G");
  EXPECT_EQ(TARQ_bid_group_create(sys(), "G"), g);
  EXPECT_EQ(TARQ_find_bid_group(sys(), "G"), g);
  EXPECT_EQ(TARQ_find_bid_group(sys(), "g"), nullptr);
  EXPECT_EQ(g->bid_start_interval, -1);
  EXPECT_EQ(lib->FindObject("bid_group", "G"), g);  // filed with the handle
  tarq_bid_group* h = TARQ_bid_group_create(sys(), "H");
  EXPECT_EQ(h->index, 1);

  model(1, 2, {1}, {{10}, {20}});
  tarq_plant& p = plant("P", {{0}, {0}});
  join("H", "P");
  EXPECT_EQ(p.bid_group, h);
  EXPECT_EQ(h->member_records, std::vector<ObjectRecord*>{p.record});
  ObjectRelation to_market(0, h, lib->FindObject("market", "M"), 0);
  EXPECT_FALSE(h->connect(to_market));
}

// Without groups the aggregation level decides: the group "system" of all
// plants in table order, a group per plant named as the plant, or none; the
// plants' own bid group stays unset.
TEST_F(BidGroups, DefaultGroupsFollowTheAggregationLevel) {
  struct Case {
    int level;
    std::vector<std::string> groups;
    std::vector<std::size_t> members;
  };
  for (const Case& c : {Case{0, {"system"}, {2}}, Case{1, {"P", "Q"}, {1, 1}}, Case{-1, {}, {}}}) {
    SCOPED_TRACE(c.level);
    TarqFree(lib);
    lib = TarqInit(true, true);
    model(2, 2, {1, 1}, {{10, 20}, {30, 40}});
    plant("P", {{1, 1}, {2, 2}});
    plant("Q", {{1, 1}, {2, 2}});
    sys()->settings->bid_aggregation_level = c.level;
    build_curves();
    std::vector<std::string> names;
    std::vector<std::size_t> members;
    for (const auto& g : sys()->bid_groups) {
      names.push_back(g->name);
      members.push_back(g->member_records.size());
      EXPECT_EQ(g->member_records.front(), sys()->object_tables.plants.slots[c.level == 1 ? g->index : 0]);
      EXPECT_TRUE(g->curves_built);
    }
    EXPECT_EQ(names, c.groups);
    EXPECT_EQ(members, c.members);
    for (const char* name : {"P", "Q"}) EXPECT_EQ(plant(name, {{0, 0}}).bid_group, nullptr);
  }
}

// The period opens at the first flag above 0 and closes at the first later
// flag below 1; only steps flagged 1 give prices.
TEST_F(BidGroups, BidPeriodAndSortedPricesFollowTheFlags) {
  struct Case {
    std::vector<double> flags;
    int start, end;
    std::vector<double> prices;
  };
  for (const Case& c : {Case{{0.5, 1, 0.5}, 0, 2, {20, 25}}, Case{{0, 1, 1}, 1, 3, {20, 25, 30, 35}},
                        Case{{0, 0, 0}, -1, 3, {}}}) {
    SCOPED_TRACE(c.start);
    TarqFree(lib);
    lib = TarqInit(true, true);
    model(3, 2, c.flags, {{10, 20, 30}, {15, 25, 35}});
    plant("P", {{0, 0, 0}, {0, 0, 0}});
    join("G", "P");
    TARQ_prepare_bid_groups(sys());
    const tarq_bid_group& g = group("G");
    EXPECT_EQ(g.bid_start_interval, c.start);
    EXPECT_EQ(g.bid_end_interval, c.end);
    EXPECT_EQ(g.time_dimension, c.end - c.start);
    EXPECT_EQ(g.sorted_prices, c.prices);
    EXPECT_EQ(g.price_dimension, static_cast<int>(c.prices.size()));
    ASSERT_EQ(g.scenario_prices.size(), 3u);
    EXPECT_EQ(g.scenario_prices[1][0].scenario, 0);
    EXPECT_EQ(g.scenario_prices[1][1].price, 25.0);
  }
}

TEST_F(BidGroups, CurvesPlaceEveryScenarioAtItsPriceAndRunStraightBetween) {
  three_scenarios();
  build_curves();
  const tarq_bid_group& g = group("G");
  EXPECT_EQ(g.sorted_prices, (std::vector<double>{10, 20, 30, 40}));
  ASSERT_EQ(g.point_rows.size(), 2u);
  EXPECT_EQ(volumes_of(g.point_rows[0]), (std::vector<double>{0, 20, 50, 50}));
  EXPECT_EQ(slopes_of(g.point_rows[0]), (std::vector<double>{2, 3, 0, 0}));
  EXPECT_EQ(removal_costs_of(g.point_rows[0]), (std::vector<double>{100000, 50, 150, 100000}));
  EXPECT_EQ(volumes_of(g.point_rows[1]), (std::vector<double>{10, 10, 40, 60}));
  EXPECT_EQ(slopes_of(g.point_rows[1]), (std::vector<double>{0, 3, 2, 0}));
  EXPECT_EQ(removal_costs_of(g.point_rows[1]), (std::vector<double>{100000, 150, 50, 100000}));
  EXPECT_EQ(g.active_points_each_hour, (std::vector<int>{3, 3}));
  EXPECT_TRUE(g.curves_built);
  for (int t = 0; t < 2; ++t) {
    const XY* curve = g.bid_curves->find_time_index(t);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->x(), g.sorted_prices);
    EXPECT_EQ(curve->y(), volumes_of(g.point_rows[static_cast<std::size_t>(t)]));
  }
  // The working copy holds its own rows and curves.
  const std::unique_ptr<tarq_bid_group> copy = copy_bid_group(g);
  EXPECT_EQ(copy->name, "copy_G");
  EXPECT_EQ(volumes_of(copy->point_rows[1]), volumes_of(g.point_rows[1]));
  EXPECT_NE(copy->bid_curves.get(), g.bid_curves.get());
  EXPECT_EQ(copy->bid_curves->find_time_index(1)->y(), g.bid_curves->find_time_index(1)->y());
}

// Results only at 20 (5 MW) and 40 (9 MW) of the prices 10 .. 40: flat
// before the first, straight between them. A straight stretch costs nothing
// to remove.
TEST_F(BidGroups, PointsWithoutResultsLieOnTheLineBetweenResults) {
  model(2, 2, {1, 1}, {{20, 10}, {40, 30}});
  plant("P", {{5, 0}, {9, 0}});
  join("G", "P");
  build_curves();
  const tarq_bid_group& g = group("G");
  EXPECT_EQ(volumes_of(g.point_rows[0]), (std::vector<double>{5, 5, 7, 9}));
  const std::vector<double> slopes = slopes_of(g.point_rows[0]);
  EXPECT_EQ(slopes[0], 0.0);
  EXPECT_NEAR(slopes[1], 0.2, 1e-12);
  EXPECT_NEAR(slopes[2], 0.2, 1e-12);
  EXPECT_EQ(slopes[3], 0.0);
  EXPECT_EQ(removal_costs_of(g.point_rows[0])[2], 0.0);
  EXPECT_EQ(g.active_points_each_hour[0], 2);
}

TEST_F(BidGroups, APriceThatIsNoColumnStopsTheBuildAndUnequalBidsAtOnePriceAreReported) {
  // Step 0 is flagged 0.5: its prices open the period but are no columns.
  model(2, 2, {0.5, 1}, {{15, 10}, {25, 20}});
  plant("P", {{1, 1}, {2, 2}});
  join("G", "P");
  build_curves();
  EXPECT_EQ(printed(3330), 1);
  EXPECT_EQ(text_of(3330), "Price 15.000000 not found when filling in bid matrix for scenario s = 0 and time t = 0\n");
  EXPECT_EQ(volumes_of(group("G").point_rows[1]), (std::vector<double>{0, 0}));

  TarqFree(lib);
  lib = TarqInit(true, true);
  model(1, 2, {1}, {{10}, {10}});
  plant("P", {{5}, {5.002}});
  join("G", "P");
  build_curves();
  EXPECT_EQ(printed(3329), 1);
  EXPECT_EQ(volumes_of(group("G").point_rows[0]), (std::vector<double>{5}));
}

// Sale prices within 1e-6 of each other are one column, at the lowest of
// them: 40, 40.0000004 and 50 give the columns 40 and 50, and both
// scenarios at 40 fill the first (the first scenario's volume, the second
// differing by less than 0.001). A price more than 1e-6 above the column's
// lowest starts a column of its own, even within 1e-6 of the price before
// it; the rows between scenarios follow the columns.
TEST_F(BidGroups, PricesWithin1e6AreOneColumn) {
  model(1, 3, {1}, {{40 + 4e-7}, {40}, {50}});
  plant("P", {{5}, {5.0005}, {8}});
  join("G", "P");
  build_curves();
  const tarq_bid_group& g = group("G");
  EXPECT_EQ(g.sorted_prices, (std::vector<double>{40, 50}));
  EXPECT_EQ(g.price_dimension, 2);
  EXPECT_EQ(volumes_of(g.point_rows[0]), (std::vector<double>{5, 8}));
  EXPECT_EQ(g.active_points_each_hour[0], 2);
  EXPECT_EQ(printed(3329), 0);
  EXPECT_TRUE(bid_prices_tie(g, 40 + 4e-7, 40));
  EXPECT_FALSE(bid_prices_tie(g, 40, 50));

  TarqFree(lib);
  lib = TarqInit(true, true);
  model(1, 3, {1}, {{10}, {10 + 8e-7}, {10 + 1.5e-6}});
  plant("P", {{1}, {1}, {1}});
  join("G", "P");
  build_curves();
  EXPECT_EQ(group("G").sorted_prices, (std::vector<double>{10, 10 + 1.5e-6}));
  EXPECT_TRUE(bid_prices_tie(group("G"), 10, 10 + 8e-7));
  EXPECT_FALSE(bid_prices_tie(group("G"), 10 + 8e-7, 10 + 1.5e-6));
}

// ---- The rows keeping the bid rising with the price ----

// The bid steps at which the scenarios share their decisions (a common
// scenario other than their own, the common-decision period) are named with
// the group, once for the same finding.
TEST_F(BidGroups, BidStepsWhoseScenariosShareTheirDecisionsAreNamed) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> own;  // per scenario its common_scenario series, empty: none
    int common_decisions;                  // the period's last step, -2: off
    const char* steps;                     // the steps named, empty: no message
  };
  const std::vector<Case> cases = {
      {"default coupling", {{}, {}, {}}, -2, "0-1"},
      {"every scenario its own", {{1}, {2}, {3}}, -2, ""},
      {"scenario 3 follows 1 at step 1", {{1}, {2}, {3, 1}}, -2, "1"},
      {"a value below 1 names the first scenario", {{1}, {0, 2}, {3}}, -2, "0"},
      {"the common-decision period", {{1}, {2}, {3}}, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TarqFree(lib);
    lib = TarqInit(true, true);
    three_scenarios();
    for (int n = 1; n <= 3; ++n) {
      const std::vector<double>& own = c.own[static_cast<std::size_t>(n) - 1];
      if (!own.empty()) TARQ_get_scenario(sys(), n)->common_scenario = tarq_test::bid_scenario_rows({own});
    }
    sys()->common_decision_active = c.common_decisions > -2;
    sys()->common_decision_period = c.common_decisions;
    TARQ_prepare_bid_groups(sys());
    const tarq_bid_group& g = group("G");
    const int kind = bid_group_report_shared_steps(sys(), g);
    bid_group_report_shared_steps(sys(), g);
    const std::vector<std::string> texts = TARQ_mess_find_type(sys(), 3336)->printed_texts;
    if (std::string(c.steps).empty()) {
      EXPECT_EQ(kind, 0);
      EXPECT_TRUE(texts.empty());
      continue;
    }
    EXPECT_EQ(kind, 2);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind(std::string("Bid group G: the scenarios share their decisions at bid time steps ") +
                                 c.steps + " (",
                             0),
              0u)
        << texts[0];
  }
}

class BidGroupRows : public BidGroups {
 protected:
  // Generators 0 and 1 and pump 0 of every plant in every scenario and step.
  void unit_columns(int steps, int scenarios, int plants) {
    LpBuilder lp(*sys());
    for (int t = 0; t < steps; ++t) {
      for (int s = 0; s < scenarios; ++s) {
        for (int p = 0; p < plants; ++p) {
          lp.find_or_add(lp_col::kGeneratorProduction, t, s, p, 0);
          lp.find_or_add(lp_col::kGeneratorProduction, t, s, p, 1);
          lp.find_or_add(lp_col::kPumpProduction, t, s, p, 0);
        }
      }
    }
  }
  double coefficient(int row, LpColumnKind<4> kind, int t, int s, int unit) {
    LpBuilder lp(*sys());
    return lp.find_element(row, lp.find(kind, t, s, 0, unit));
  }
  int count(LpColumnKind<4> kind) { return LpBuilder(*sys()).query(kind, kLpAny, kLpAny, kLpAny, kLpAny).count(); }
  int count(LpRowKind<3> kind) { return LpBuilder(*sys()).query(kind, kLpAny, kLpAny, kLpAny).count(); }
};

TEST_F(BidGroupRows, NeighboursInPriceOrderAreTiedThroughTheirUnits) {
  three_scenarios();
  unit_columns(2, 3, 1);
  TARQ_prepare_bid_groups(sys());
  bid_group_build_lp(sys());
  LpBuilder lp(*sys());
  for (int t = 0; t < 2; ++t) {
    for (int k = 0; k < 2; ++k) {
      const int column = lp.find(lp_col::kIncreasingBidGroupPenalty, t, k, 0, 1);
      ASSERT_GE(column, 0);
      EXPECT_EQ(lp.get_lb(column), 0.0);
      EXPECT_EQ(lp.get_ub(column), 1e20);
      EXPECT_EQ(lp.get_cost(column), 1e8);
    }
  }
  EXPECT_EQ(count(lp_row::kIncreasingGroupProductionVolumes), 4);
  // Step 0: rank 0 pairs scenario 0 (10) with scenario 2 (20), rank 1
  // scenario 2 with scenario 1 (30).
  const struct {
    int k, cheaper, dearer;
  } pairs[] = {{0, 0, 2}, {1, 2, 1}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.k);
    const int row = lp.find(lp_row::kIncreasingGroupProductionVolumes, 0, pair.k, 0);
    ASSERT_GE(row, 0);
    EXPECT_EQ(sys()->lp_matrix->get_row_sense(row), 'L');
    EXPECT_EQ(lp.get_rhs(row), 0.0);
    EXPECT_EQ(lp.find_element(row, lp.find(lp_col::kIncreasingBidGroupPenalty, 0, pair.k, 0, 1)), -1.0);
    for (const int g : {0, 1}) {
      EXPECT_EQ(coefficient(row, lp_col::kGeneratorProduction, 0, pair.cheaper, g), 1.0);
      EXPECT_EQ(coefficient(row, lp_col::kGeneratorProduction, 0, pair.dearer, g), -1.0);
    }
    EXPECT_EQ(coefficient(row, lp_col::kPumpProduction, 0, pair.cheaper, 0), -1.0);
    EXPECT_EQ(coefficient(row, lp_col::kPumpProduction, 0, pair.dearer, 0), 1.0);
    const int third = 3 - pair.cheaper - pair.dearer;
    EXPECT_EQ(coefficient(row, lp_col::kGeneratorProduction, 0, third, 0), 0.0);
  }
  EXPECT_EQ(lp_check_program(*sys()), "");
}

TEST_F(BidGroupRows, EqualPricesOneScenarioAndGroupsWithoutPlants) {
  struct Case {
    const char* name;
    int scenarios;
    Rows prices;
    bool member;
    int columns, rows;
    char sense;
  };
  for (const Case& c : {Case{"equal prices", 2, {{10}, {10}}, true, 1, 1, 'E'},
                        Case{"prices within 1e-6", 2, {{10 + 8e-7}, {10}}, true, 1, 1, 'E'},
                        Case{"prices 2e-6 apart", 2, {{10}, {10 + 2e-6}}, true, 1, 1, 'L'},
                        Case{"one scenario", 1, {{10}}, true, 0, 0, ' '},
                        Case{"no plants", 2, {{10}, {20}}, false, 1, 0, ' '}}) {
    SCOPED_TRACE(c.name);
    TarqFree(lib);
    lib = TarqInit(true, true);
    model(1, c.scenarios, {1}, c.prices);
    unit_columns(1, c.scenarios, 1);
    if (c.member) {
      plant("P", Rows(static_cast<std::size_t>(c.scenarios), std::vector<double>{0}));
      join("G", "P");
    } else {
      group("G");
    }
    TARQ_prepare_bid_groups(sys());
    bid_group_build_lp(sys());
    EXPECT_EQ(count(lp_col::kIncreasingBidGroupPenalty), c.columns);
    EXPECT_EQ(count(lp_row::kIncreasingGroupProductionVolumes), c.rows);
    const int row = LpBuilder(*sys()).find(lp_row::kIncreasingGroupProductionVolumes, 0, 0, 0);
    if (c.rows > 0) {
      EXPECT_EQ(sys()->lp_matrix->get_row_sense(row), c.sense);
    }
  }
}

// One step, two scenarios: generator 0 of the plant in [0, 10] earns 5 per
// MW in scenario 0 (price 10) and costs 2 per MW in scenario 1 (price 30),
// whose pump in [0, 4] earns 1 per MW. Alone, scenario 0 produces 10 and
// scenario 1 pumps 4: -54. The bid may not fall with the price: generation
// less pumping at 10 is at most that at 30, so scenario 1 produces 10 and
// does not pump: -50 + 20 = -30.
TEST_F(BidGroupRows, SolvedTheBidRisesWithThePrice) {
  model(1, 2, {1}, {{10}, {30}});
  plant("P", {{0}, {0}});
  join("G", "P");
  LpBuilder lp(*sys());
  const int x0 = lp.add(lp_col::kGeneratorProduction, 0, 0, 0, 0);
  const int x1 = lp.add(lp_col::kGeneratorProduction, 0, 1, 0, 0);
  const int pump = lp.add(lp_col::kPumpProduction, 0, 1, 0, 0);
  lp.set_column(x0, -5.0, 10.0, 0.0);
  lp.set_column(x1, 2.0, 10.0, 0.0);
  lp.set_column(pump, -1.0, 4.0, 0.0);
  TARQ_prepare_bid_groups(sys());
  bid_group_build_lp(sys());
  ASSERT_EQ(lp_check_program(*sys()), "");
  ASSERT_LE(tarq_test::solve_by_plugin(*sys()), 3);
  EXPECT_NEAR(sys()->lp_problem->objective_value, -30.0, 1e-6);
  EXPECT_NEAR(tarq_test::solved(*sys(), x0), 10.0, 1e-6);
  EXPECT_NEAR(tarq_test::solved(*sys(), x1), 10.0, 1e-6);
  EXPECT_NEAR(tarq_test::solved(*sys(), pump), 0.0, 1e-6);
  EXPECT_NEAR(tarq_test::solved(*sys(), lp.find(lp_col::kIncreasingBidGroupPenalty, 0, 0, 0, 1)), 0.0, 1e-6);
}

// Prices 10 and 10.0000005 are one price: the row between the scenarios is
// an equality, and they offer one volume. Generator 0 in [0, 10] costs 2 per
// MW in scenario 0 and earns 5 per MW in scenario 1. Apart (a row 'L':
// production at the cheaper price at most that at the dearer) scenario 1
// alone produces, -50; as one price both produce 10 MW, 20 - 50 = -30 (both
// at 0 would give 0, and the penalty costs 1e8 per MW).
TEST_F(BidGroupRows, SolvedNearlyEqualPricesOfferOneVolume) {
  model(1, 2, {1}, {{10}, {10 + 5e-7}});
  plant("P", {{0}, {0}});
  join("G", "P");
  LpBuilder lp(*sys());
  const int x0 = lp.add(lp_col::kGeneratorProduction, 0, 0, 0, 0);
  const int x1 = lp.add(lp_col::kGeneratorProduction, 0, 1, 0, 0);
  lp.set_column(x0, 2.0, 10.0, 0.0);
  lp.set_column(x1, -5.0, 10.0, 0.0);
  TARQ_prepare_bid_groups(sys());
  bid_group_build_lp(sys());
  ASSERT_EQ(sys()->lp_matrix->get_row_sense(lp.find(lp_row::kIncreasingGroupProductionVolumes, 0, 0, 0)), 'E');
  ASSERT_EQ(lp_check_program(*sys()), "");
  ASSERT_LE(tarq_test::solve_by_plugin(*sys()), 3);
  EXPECT_NEAR(sys()->lp_problem->objective_value, -30.0, 1e-6);
  EXPECT_NEAR(tarq_test::solved(*sys(), x0), 10.0, 1e-6);
  EXPECT_NEAR(tarq_test::solved(*sys(), x1), 10.0, 1e-6);
  EXPECT_NEAR(tarq_test::solved(*sys(), lp.find(lp_col::kIncreasingBidGroupPenalty, 0, 0, 0, 1)), 0.0, 1e-6);
}

}  // namespace bid_groups_test
