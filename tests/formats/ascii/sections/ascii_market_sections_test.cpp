// The market, contract and network sections, read from model text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/time_series.h"
#include "core/values/xyt.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/network_area_table.h"
#include "records/reserve/reserve_group.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

// Reads market, contract and network sections from text and checks the records and series that
// result. The helpers build the two kinds of block the sections take: a price curve with volume
// and price points, and a load series with a single value. Old-style market sections turn their
// curves into the sale and buy series of one market per area, contracts keep theirs as trade
// curves, and network loads go into a table of slots. Repeated reads act on the same model, so a
// refused section can be checked against what was there before.
class MarketSections : public AsciiReaderTest {
 protected:
  template <typename T>
  T* find(const char* type, const char* name) {
    return dynamic_cast<T*>(lib->FindObject(type, name));
  }
  // The count goes into the header line and has to match the number of point lines passed in, so a
  // curve with three steps needs it given explicitly.
  static std::string price_curve(const std::string& time, const std::string& points, int count = 2) {
    return time + "\n0 0 0 " + std::to_string(count) + " MW NOK\n" + points;
  }
  static std::string load_block(double value) {
    return "0 0 20240101000000000 HOUR 0 -1 MW 1\n20240101000000000 " + std::to_string(value) + "\n";
  }
  // Every value of the series' first row.
  static std::vector<double> values(const TimeSeries& series) {
    std::vector<double> all;
    for (int i = 0; i < series.point_count(); ++i) all.push_back(series.get_value(i, 0));
    return all;
  }
};

TEST_F(MarketSections, TwoStepCurvesMakeTheAreasMarket) {
  // A negative volume is a sale and a positive one a purchase: -50 20 gives a maximum sale of 50
  // at price 20, and 100 40 a maximum purchase of 100 at price 40.
  const std::string curve = "-50 20\n100 40\n";
  // The same curve is given for 00:00 and for 12:00, so each series must hold one value
  // throughout, whatever its number of points.
  EXPECT_EQ(read(time_section() + "MARKET 2\n2\n" + price_curve("20240101000000000", curve) +
                 price_curve("20240101120000000", curve) + "PLANT declaration After\n"),
            0);
  EXPECT_EQ(errors_ + warnings_, 0);
  auto* market = find<TARQ_MULTI_MARKET>("market", "old_market_2");
  ASSERT_NE(market, nullptr);
  EXPECT_EQ(market->prod_area, 2);
  for (const auto& [series, value] : {std::pair{market->max_sale.get(), 50.0}, std::pair{market->sale_price.get(), 20.0},
                                      std::pair{market->max_buy.get(), 100.0}, std::pair{market->buy_price.get(), 40.0}}) {
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(values(*series), std::vector<double>(static_cast<size_t>(series->point_count()), value));
  }
  EXPECT_EQ(market->max_sale->y_unit, 104);
  EXPECT_EQ(market->buy_price->y_unit, 128);
  EXPECT_TRUE(object("plant", "After"));
}

// The factor 2 applies to prices only: 5 and 6 become 10 and 12, while the volumes stay as they
// are. The third step is dropped with a warning.
TEST_F(MarketSections, PricesAreScaledAndOnlyTwoStepsAreUsed) {
  sys()->old_market_price_factor = 2.0;
  EXPECT_EQ(read(time_section() + "MARKET 1\n1\n" + price_curve("20240101000000000", "10 5\n20 6\n30 7\n", 3)), 3);
  EXPECT_EQ(warnings_, 1);
  EXPECT_EQ(printed(3338),
            std::vector<std::string>{"Maximum two steps allowed on market curve for 20240101000000000\n"});
  auto* market = find<TARQ_MULTI_MARKET>("market", "old_market_1");
  ASSERT_NE(market, nullptr);
  EXPECT_EQ(market->max_sale->get_value(0, 0), 0.0) << "a positive first volume sells nothing";
  EXPECT_EQ(market->sale_price->get_value(0, 0), 10.0);
  // The purchase volume is that of the second step alone, not the sum 10 + 20 of both steps.
  EXPECT_EQ(market->max_buy->get_value(0, 0), 20.0);
  EXPECT_EQ(market->buy_price->get_value(0, 0), 12.0);
}

// Four ways a section can fail: area 0, a negative curve count, fewer curves than promised, and no
// count line at all. Only the last ends the read with status 5. After the first two the reader
// goes on to the plant that follows.
TEST_F(MarketSections, MarketSectionsThatChangeNoMarket) {
  EXPECT_EQ(read(time_section() + "MARKET 0\nPLANT declaration After\n"), 4);
  EXPECT_EQ(warnings_, 1);
  EXPECT_EQ(printed(3441), std::vector<std::string>{"Invalid number of areas: 0.\n"});
  EXPECT_TRUE(object("plant", "After"));
  EXPECT_EQ(read("MARKET 3\n-2\nPLANT declaration After2\n"), 4);
  EXPECT_EQ(printed(3535).back(), "MARKET 3: the number of price curves -2 is negative; no market is changed.\n");
  EXPECT_TRUE(object("plant", "After2"));
  EXPECT_EQ(read("MARKET 3\n2\n" + price_curve("20240101000000000", "-1 1\n2 2\n")), 4);
  EXPECT_EQ(printed(3535).back(), "MARKET 3: the count 2 promises 2 price curves; 1 came before the end of the input.\n");
  EXPECT_EQ(read("MARKET 3\n"), 5);
  EXPECT_EQ(printed(3400), std::vector<std::string>{"Reading Market. Out of data.\n"});
  EXPECT_TRUE(sys()->markets.empty()) << "a section cut short changes no market";
}

TEST_F(MarketSections, MarketReserveGroup) {
  // The reserve group is named on the keyword line itself, so no value line follows, and the group
  // is made if it is new. A data code the section does not know is passed over here without a
  // message.
  EXPECT_EQ(read("MULTI_MARKET reserve_group M G1\nMULTI_MARKET anything M\n"), 0);
  auto* market = find<TARQ_MULTI_MARKET>("market", "M");
  ASSERT_NE(market, nullptr);
  ASSERT_NE(market->reserve_group, nullptr);
  EXPECT_EQ(market->reserve_group, find<tarq_reserve_group>("reserve_group", "G1"));
}

TEST_F(MarketSections, ContractSections) {
  // The unknown code colour reads no value line, so the instant_value section right after it is
  // still recognised and sets the initial trade to 12.
  EXPECT_EQ(read(time_section() + "CONTRACT definition K\n2\n20240101000000000\n0 0 0 2 MW NOK/MWH\n-10 30\n10 40\n"
                                  "20240101060000000\n0 0 0 1 MW NOK/MWH\n5 35\n"
                                  "CONTRACT ramping_penalty_type_up K\nHARD\nCONTRACT max_constr K\n" +
                 load_block(25.0) + "CONTRACT colour K\nCONTRACT instant_value K\n12\n"),
            3);
  EXPECT_EQ(printed(1218), std::vector<std::string>{"Unknown data: Contract colour K.\n"});
  auto* contract = find<tarq_contract>("contract", "K");
  ASSERT_NE(contract, nullptr);
  ASSERT_NE(contract->trade_curve, nullptr);
  ASSERT_EQ(contract->trade_curve->size(), 2);
  // The second curve is given for 06:00, six hours after the first, and is placed at time index 6.
  EXPECT_EQ(contract->trade_curve->time_index_at(1), 6);
  EXPECT_EQ(contract->trade_curve->curve_at(1).y(), std::vector<double>{35});
  ASSERT_NE(contract->max_trade, nullptr);
  EXPECT_EQ(contract->max_trade->get_value(0, 0), 25.0);
  EXPECT_EQ(contract->initial_trade, 12.0);
  EXPECT_EQ(read("CONTRACT initial_trade K\n"), 4) << "a missing value is an error";
  EXPECT_EQ(errors_, 1);
  // Every section names the same contract, made once by the first.
  ASSERT_EQ(sys()->contracts.size(), 1u);
  EXPECT_EQ(sys()->contracts[0].get(), contract);
  EXPECT_EQ(contract->index, 0);
  // A negative count is refused and keeps the two curves, while a count of 0 is valid and empties
  // the trade curve without removing it.
  EXPECT_EQ(read("CONTRACT definition K\n-1\nPLANT declaration After\n"), 4);
  EXPECT_EQ(printed(3535).back(), "Contract K: the number of trade curves -1 is negative; the trade curve is left as it "
                                  "was.\n");
  EXPECT_EQ(contract->trade_curve->size(), 2);
  EXPECT_TRUE(object("plant", "After"));
  EXPECT_EQ(read("CONTRACT definition K\n0\n"), 0);
  EXPECT_EQ(contract->trade_curve->size(), 0);
}

// An area takes the next free slot the first time it is named and keeps it afterwards. The second
// load of area 2 therefore goes to slot 1 again, where 22 replaces 20, and slot 3 stays empty.
TEST_F(MarketSections, NetworkLoadsFillSlotsInOrderOfTheirAreas) {
  std::string text = time_section();
  for (int area : {1, 2, 3}) text += "NETWORK " + std::to_string(area) + " load\n" + load_block(10.0 * area);
  text += "NETWORK 2 load\n0 0 20240101000000000 HOUR 0 -1 MW 2\n20240101000000000 22\n20240101050000000 NaN\n";
  EXPECT_EQ(read(text), 0);
  const NetworkAreaTable& table = *sys()->network_areas;
  ASSERT_GE(table.loads.size(), 4u);
  EXPECT_EQ(table.area_numbers[0], 1);
  EXPECT_EQ(table.area_numbers[1], 2);
  EXPECT_EQ(table.area_numbers[2], 3);
  EXPECT_EQ(table.loads[0]->get_value(0, 0), 10.0);
  EXPECT_EQ(table.loads[1]->get_value(0, 0), 22.0) << "a second load of area 2 replaces the first";
  EXPECT_EQ(table.loads[2]->get_value(0, 0), 30.0);
  EXPECT_EQ(table.loads[3], nullptr);
  EXPECT_EQ(table.load_flags[0], nullptr);
  ASSERT_NE(table.load_flags[1], nullptr) << "a load with NaN gets its flag series";
  // The load is NaN from 05:00, so its flag is 0 at index 5, the sixth hour.
  EXPECT_EQ(table.load_flags[1]->get_value(5, 0), 0.0);
  // Neither section is followed by a load block, and neither takes the next line for one: the
  // plant declaration is still read.
  EXPECT_EQ(read("NETWORK 0 load\nNETWORK 1 colour\nPLANT declaration After\n"), 4);
  EXPECT_EQ(printed(3440), std::vector<std::string>{"Num data = 0, for : 0\n"});
  EXPECT_EQ(printed(1218).back(), "Unknown data: colour.\n");
  EXPECT_EQ(warnings_, 2);
  EXPECT_TRUE(object("plant", "After"));
}

}  // namespace
