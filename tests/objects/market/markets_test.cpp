// Markets: creation and lookup, type resolution, the first energy and
// bidding markets, the price of a load over markets, and connect.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_group.h"
#include "run/construction_pass.h"
#include "tests/objects/market_fixture.h"

namespace {

using tarq_test::series_of;

TEST(Markets, CreateFindsBeforeItMakes) {
  tarq_sys sys{nullptr};
  TARQ_MULTI_MARKET* first = TARQ_market_create(&sys, "M1");
  TARQ_MULTI_MARKET* second = TARQ_market_create(&sys, "M2");
  EXPECT_EQ(TARQ_market_create(&sys, "M1"), first);
  EXPECT_EQ(sys.markets.size(), 2u);
  EXPECT_EQ(first->index, 0);
  EXPECT_EQ(second->index, 1);
  EXPECT_EQ(first->market_kind, -1);
  EXPECT_EQ(first->reserve_type, -1);
  EXPECT_EQ(first->market_type, "ENERGY");
  EXPECT_EQ(first->prod_area, 1);
  EXPECT_EQ(TARQ_market_find(&sys, "M2"), second);
  EXPECT_EQ(TARQ_market_find(&sys, "m2"), nullptr);
  EXPECT_EQ(TARQ_market_find(&sys, "M"), nullptr);
}

TEST(Markets, TypeResolution) {
  struct Case {
    const char* type;
    int kind;
    int reserve_type;
    const char* reads;
  };
  const Case cases[] = {
      {"rr_down", 8, 7, "RR_DOWN"},  {"FCR_N_UP", 1, 0, "FCR_N_UP"}, {"frr_Up", 5, 4, "FRR_UP"},
      {"Energy", 0, -1, "ENERGY"},   {"", 0, -1, "ENERGY"},
      // A type no market has is kept as written, for model testing to refuse.
      {"spot", 0, -1, "spot"},       {"RR-DOWN", 0, -1, "RR-DOWN"},
  };
  for (const Case& c : cases) {
    TARQ_MULTI_MARKET market("M");
    market.market_type = c.type;
    TARQ_market_resolve_type(&market);
    EXPECT_EQ(market.market_kind, c.kind) << c.type;
    EXPECT_EQ(market.reserve_type, c.reserve_type) << c.type;
    EXPECT_EQ(market.market_type, c.reads) << c.type;
  }
}

// Model testing judges a market by the kind it will resolve to, without
// resolving it.
TEST(Markets, KindOfAnUnresolvedMarketLeavesItUnresolved) {
  TARQ_MULTI_MARKET market("M");
  market.market_type = "fcr_d_down";
  const MarketKind kind = TARQ_market_kind(market);
  EXPECT_EQ(kind.kind, 4);
  EXPECT_EQ(kind.reserve_type, 3);
  EXPECT_EQ(kind.type_name, "FCR_D_DOWN");
  EXPECT_EQ(market.market_kind, kMarketUnresolved);
  EXPECT_EQ(market.market_type, "fcr_d_down");
  market.market_type = "spot";
  EXPECT_EQ(TARQ_market_kind(market).kind, kEnergyMarket);
  EXPECT_EQ(TARQ_market_kind(market).type_name, "spot");
  // A resolved market keeps what it was resolved to.
  TARQ_market_resolve_type(&market);
  market.market_type = "RR_UP";
  EXPECT_EQ(TARQ_market_kind(market).kind, kEnergyMarket);
  EXPECT_EQ(TARQ_market_kind(market).type_name, "RR_UP");
}

TEST(Markets, AResolvedKindStaysWhenTheTypeIsSetAgain) {
  TARQ_MULTI_MARKET market("M");
  market.market_type = "rr_down";
  TARQ_market_resolve_type(&market);
  market.market_type = "ENERGY";
  TARQ_market_resolve_type(&market);
  EXPECT_EQ(market.market_kind, 8);
  EXPECT_EQ(market.reserve_type, 7);
  EXPECT_EQ(market.market_type, "ENERGY");
}

TEST(Markets, FirstEnergyAndBiddingMarkets) {
  tarq_sys sys{nullptr};
  TARQ_MULTI_MARKET* reserve = TARQ_market_create(&sys, "R");
  reserve->market_type = "FRR_UP";
  TARQ_MULTI_MARKET* plain = TARQ_market_create(&sys, "E1");
  TARQ_MULTI_MARKET* bidding = TARQ_market_create(&sys, "E2");
  bidding->bid_flag = series_of({0.0});  // its presence alone counts
  reserve->bid_flag = series_of({1.0});
  // Unresolved markets are no energy markets.
  EXPECT_EQ(TARQ_first_energy_market(&sys), nullptr);
  EXPECT_EQ(TARQ_first_bidding_energy_market(&sys), nullptr);
  for (const auto& market : sys.markets) TARQ_market_resolve_type(market.get());
  EXPECT_EQ(TARQ_first_energy_market(&sys), plain);
  EXPECT_EQ(TARQ_first_bidding_energy_market(&sys), bidding);
}

// Price of a load over two markets at step 0.
struct MarketPriceCase {
  const char* what;
  double sale[2];  // -1: no series
  double buy[2];
  double load[2];
  double price;
};

TEST(Markets, PriceOfALoadOverMarkets) {
  const MarketPriceCase cases[] = {
      {"sale and buy", {30, 40}, {50, 45}, {-1, -1}, 40},
      {"load price on the second", {30, 40}, {50, 45}, {-1, 35}, 35},
      {"buy prices only", {-1, -1}, {50, 45}, {-1, -1}, 50},
      {"sale prices only", {30, 40}, {-1, -1}, {-1, -1}, 30},
      {"no prices", {-1, -1}, {-1, -1}, {-1, -1}, 0},
      {"load price not given", {30, -1}, {-1, -1}, {1e40, -1}, 30},
  };
  for (const MarketPriceCase& c : cases) {
    std::vector<std::unique_ptr<TARQ_MULTI_MARKET>> owned;
    std::vector<TARQ_MULTI_MARKET*> markets;
    for (int m = 0; m < 2; ++m) {
      owned.push_back(std::make_unique<TARQ_MULTI_MARKET>("M"));
      if (c.sale[m] >= 0) owned.back()->sale_price = series_of({c.sale[m]});
      if (c.buy[m] >= 0) owned.back()->buy_price = series_of({c.buy[m]});
      if (c.load[m] >= 0) owned.back()->load_price = series_of({c.load[m]});
      markets.push_back(owned.back().get());
    }
    EXPECT_DOUBLE_EQ(TARQ_market_list_price(markets, 0, 0), c.price) << c.what;
  }
  EXPECT_EQ(TARQ_market_list_price({}, 0, 0), 0.0);
}

TEST(Markets, ConnectToAReserveGroupOrABusbar) {
  TARQ_MULTI_MARKET market("M");
  tarq_reserve_group group("G");
  tarq_busbar busbar("B");
  ObjectRelation to_group(0, &market, &group, RELATION_STANDARD);
  ObjectRelation to_busbar(1, &market, &busbar, RELATION_STANDARD);
  EXPECT_TRUE(market.connect(to_group));
  EXPECT_TRUE(market.connect(to_busbar));
  EXPECT_EQ(market.reserve_group, &group);
  EXPECT_EQ(group.markets, (std::vector<TARQ_MULTI_MARKET*>{&market}));
  EXPECT_EQ(market.busbar, &busbar);
  EXPECT_EQ(busbar.markets, (std::vector<TARQ_MULTI_MARKET*>{&market}));
  TARQ_MULTI_MARKET spot("S");
  ObjectRelation to_spot(3, &market, &spot, RELATION_STANDARD);
  EXPECT_FALSE(market.connect(to_spot));
  market.market_type = "fcr_d_up";
  TARQ_market_resolve_type(&market);
  EXPECT_TRUE(group.has_market_of_type(2));
  EXPECT_FALSE(group.has_market_of_type(3));
}

// A reserve market trades in its group's reserve busbar row of its type,
// where that row exists; missing maxima count 0.
class ReserveMarketTerms : public tarq_test::SystemFixture {};

TEST_F(ReserveMarketTerms, SaleAndBuyInTheReserveBusbarRow) {
  sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("G"));
  tarq_reserve_group& group = *sys.reserve_groups.back();
  group.group_id = 2;
  TARQ_MULTI_MARKET* market = TARQ_market_create(&sys, "FRR");
  market->market_type = "frr_up";
  TARQ_market_resolve_type(market);
  ObjectRelation relation(0, market, &group, RELATION_STANDARD);
  ASSERT_TRUE(market->connect(relation));
  market->sale_price = series_of({12.0, 12.0, 12.0});
  market->max_buy = series_of({5.0, 5.0, 5.0});
  LpBuilder lp(sys);
  const int row = lp.find_or_add(lp_row::kReserveBusbar, 1, 0, 4, 2);
  TARQ_market_build_lp(&sys, 1, 0);
  TARQ_market_build_lp(&sys, 2, 0);  // no row at step 2: nothing
  const int sale = lp.find(lp_col::kReserveSale, 1, 0, 4, 2, 0);
  const int buy = lp.find(lp_col::kReserveBuy, 1, 0, 4, 2, 0);
  ASSERT_GE(sale, 0);
  ASSERT_GE(buy, 0);
  EXPECT_EQ(lp.get_cost(sale), 12.0);
  EXPECT_EQ(lp.get_lb(sale), 0.0);  // no "max_sale": 0, also with a sale price
  EXPECT_EQ(lp.get_ub(buy), 5.0);
  EXPECT_EQ(lp.get_cost(buy), 0.0);
  EXPECT_EQ(lp.find_element(row, sale), 1.0);
  EXPECT_EQ(lp.find_element(row, buy), 1.0);
  EXPECT_EQ(lp.find(lp_col::kReserveSale, 2, 0, 4, 2, 0), -1);
}

}  // namespace
