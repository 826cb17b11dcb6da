// The attribute blocks of markets, the network, reserve groups, groups and
// constraints, scenarios, bid groups, cuts, batteries, renewables and
// contracts: their sizes and legacy codes, the storage each attribute reaches
// in a real object, second names, defaults and the attributes that have no
// accessor.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/values/time_series.h"
#include "records/groups/production_group.h"
#include "records/market/bid_group.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/battery.h"
#include "tests/attributes/catalogue_blocks.h"
#include "tests/attributes/catalogue_fixture.h"

namespace {

using BlockCase = CatalogueBlock;

// The blocks of markets, the network, reserve groups, groups and contracts.
const std::vector<CatalogueBlock> kMarketNetworkBlocks = [] {
  // Held as string views so that the search compares the texts; comparing plain character pointers
  // would compare addresses. The order of this list has no effect on the result.
  constexpr std::string_view kTypes[] = {
      "market",    "reserve_group", "production_group",     "volume_constraint", "commit_group", "scenario",
      "bid_group", "cut_group",     "inflow_series",        "interlock_constraint", "thermal",   "busbar",
      "ac_line",   "dc_line",       "battery",              "wind",              "solar",        "contract"};
  std::vector<CatalogueBlock> blocks;
  // Walking the catalogue rather than the list of names keeps the blocks in registration order,
  // which the expected list of required attributes depends on.
  for (const CatalogueBlock& block : kCatalogueBlocks) {
    if (std::ranges::find(kTypes, std::string_view(block.type)) != std::end(kTypes)) blocks.push_back(block);
  }
  return blocks;
}();

}  // namespace

TEST_F(CatalogueTest, PowerSystemBlocksHoldTheirIndexRangesAndLegacyCode) {
  // A name in the list above that matches no catalogue block is skipped without a message, so this
  // count is what reveals a misspelt or renamed type.
  ASSERT_EQ(kMarketNetworkBlocks.size(), 18u);
  for (const BlockCase& expected : kMarketNetworkBlocks) {
    SCOPED_TRACE(expected.type);
    // A copy of the pointers, since the list is shortened below; the library's own list is not
    // touched.
    auto attributes = block(expected.type);
    // A type's attributes added later follow the last block.
    for (const CatalogueBlock& later : kCatalogueLaterBlocks) {
      // block() gathers attributes in index order, so later additions sit at the tail and
      // shrinking removes exactly those. Of the types tested here this concerns thermal: 8
      // attributes from the block and 8 later ones give 16, cut back to 8.
      if (std::string_view(later.type) == expected.type) attributes.resize(attributes.size() - later.count);
    }
    // An assertion, because a wrong count would shift the positions and make the index checks
    // below fail one after another.
    ASSERT_EQ(attributes.size(), expected.count);
    const size_t first = expected.first;
    for (size_t k = 0; k < attributes.size(); ++k) {
      // The indices of a block are contiguous: thermal starts at 1385 with 8 attributes, so its
      // last one is 1392.
      EXPECT_EQ(attributes[k]->attribute_index, first + k);
      EXPECT_EQ(attributes[k]->legacy_kind_code, expected.legacy_kind_code);
      // Every attribute is found by its own name at its own position.
      EXPECT_EQ(attribute(expected.type, attributes[k]->name).attribute_index, first + k) << attributes[k]->name;
    }
  }
}

TEST_F(CatalogueTest, EveryPowerSystemAttributeReachesItsStorageInARealObject) {
  for (const BlockCase& expected : kMarketNetworkBlocks) {
    SCOPED_TRACE(expected.type);
    // The scenario S1 is expected to exist in a new handle and is looked up; an object of each
    // other type is made through the factory.
    CoreObject& target = std::string_view(expected.type) == "scenario" ? object("scenario", "S1")
                                                                       : add(expected.type, "X1");
    // The later additions are not cut off here, so all 16 thermal attributes are tried against the
    // new object.
    for (const AttributeDescriptor* descriptor : block(expected.type)) {
      const std::string_view data_type = lib->data_types[descriptor->data_type_index];
      // These two market attributes are registered without an accessor and must give empty
      // storage. Any other attribute of these blocks has to reach a non-null place of its data
      // type, so a further attribute without an accessor must be added to this condition.
      const bool routed = std::string_view(expected.type) == "market" &&
                          (descriptor->name == "load" || descriptor->name == "load_penalty");
      const AttributeStorage storage = descriptor->storage(target);
      if (routed) {
        EXPECT_FALSE(descriptor->value_accessor) << descriptor->name;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(storage));
      } else {
        EXPECT_TRUE(storage_fits(data_type, storage)) << descriptor->name << " as " << data_type;
      }
    }
  }
}

TEST_F(CatalogueTest, MarketTextsDefaultsAndSecondNames) {
  // Looked up by second name; the descriptor found carries the regular name, here buy_price.
  EXPECT_EQ(attribute("market", "price_buy").name, "buy_price");
  EXPECT_EQ(attribute("market", "price_sale").name, "sale_price");
  EXPECT_EQ(attribute("market", "prod_area").default_value, "1");
  EXPECT_EQ(attribute("market", "market_type").default_value, "ENERGY");
  EXPECT_EQ(attribute("market", "load_price").version_added, "14.6.0.0");
  EXPECT_EQ(attribute("market", "sim_buy").version_added, "15.4.0.0");
  EXPECT_EQ(attribute("market", "load").y_unit, 104);
  EXPECT_EQ(attribute("market", "load").io_kind, ATTRIBUTE_INPUT);
  EXPECT_EQ(attribute("market", "load_penalty").io_kind, ATTRIBUTE_OUTPUT);

  // Market type and production area reach the members the factory sets.
  auto& market = static_cast<TARQ_MULTI_MARKET&>(add("market", "M1"));
  // The new market holds the same values as the default texts checked above, "ENERGY" and "1".
  EXPECT_EQ(*storage_as<std::string>(attribute("market", "market_type").storage(market)), "ENERGY");
  EXPECT_EQ(*storage_as<int>(attribute("market", "prod_area").storage(market)), 1);
}

TEST_F(CatalogueTest, ReserveGroupObligationsFollowTheReserveTypeOrder) {
  const auto attributes = block("reserve_group");
  EXPECT_EQ(attributes[0]->name, "group_id");
  EXPECT_EQ(attributes[0]->io_kind, ATTRIBUTE_OUTPUT);
  const char* kSecondNames[] = {"fcr_n_up", "fcr_n_down", "fcr_d_up", "fcr_d_down",
                                "frr_up",   "frr_down",   "rr_up",    "rr_down"};
  // The block has 29 attributes: index 0 is the group id, 1 to 8 are the obligations, 13 to 20 the
  // slacks and 21 to 28 the violations, each run in the order of kSecondNames. For k = 2 that
  // gives fcr_d_up_obligation at 3, fcr_d_up_slack at 15 and fcr_d_up_violation at 23. Reordering
  // one run breaks the shared offset k.
  for (size_t k = 0; k < 8; ++k) {
    // The obligation carries the bare reserve name as its second name, so "fcr_n_up" can be used
    // to look it up.
    EXPECT_EQ(attributes[1 + k]->data_func_name, kSecondNames[k]);
    EXPECT_EQ(attributes[1 + k]->name, std::string(kSecondNames[k]) + "_obligation");
    EXPECT_EQ(attributes[13 + k]->name, std::string(kSecondNames[k]) + "_slack");
    EXPECT_EQ(attributes[21 + k]->name, std::string(kSecondNames[k]) + "_violation");
  }
  EXPECT_EQ(attribute("reserve_group", "fcr_d_down").version_added, "14.2.0.0");
}

TEST_F(CatalogueTest, ProductionGroupLimitsCarryFlagSeriesWithoutAttributes) {
  auto& group = static_cast<tarq_production_group&>(add("production_group", "P1"));
  // Both limits are looked up by their second names; the regular names are checked next.
  const AttributeDescriptor& upper = attribute("production_group", "power_upper_limit");
  const AttributeDescriptor& lower = attribute("production_group", "power_lower_limit");
  EXPECT_EQ(upper.name, "max_p_limit");
  EXPECT_EQ(lower.name, "min_p_limit");
  // The flag accessor gives the address of the group's own flag member, which shows that the upper
  // and lower flags are not swapped.
  EXPECT_EQ(upper.flag_storage(group), &group.max_p_limit_flag);
  EXPECT_EQ(lower.flag_storage(group), &group.min_p_limit_flag);
  // The flag series has no attribute name of its own and is reached through the limit it belongs
  // to.
  EXPECT_FALSE(lib->FindAttributeTypeIndex(type_id("production_group"), "max_p_limit_flag").has_value());
  EXPECT_EQ(attribute("production_group", "max_power_penalty_cost").name, "max_p_penalty_cost");

  // No other attribute of these blocks has a flag series.
  size_t flagged = 0;
  for (const BlockCase& expected : kMarketNetworkBlocks) {
    // Counts over all 18 blocks, the later thermal attributes included. The total of 2 is the two
    // limits checked above.
    for (const AttributeDescriptor* descriptor : block(expected.type)) flagged += descriptor->flag_accessor ? 1 : 0;
  }
  EXPECT_EQ(flagged, 2u);
}

TEST_F(CatalogueTest, BatteryContractAndBidGroupDefaultsMatchNewObjects) {
  auto& battery = static_cast<tarq_battery&>(add("battery", "B1"));
  EXPECT_EQ(attribute("battery", "charge_efficiency").default_value, "1.0");
  // The default text is just a description; the value comes from the new object. The two are
  // stated separately and have to be changed together.
  EXPECT_EQ(*storage_as<double>(attribute("battery", "charge_efficiency").storage(battery)), 1.0);
  EXPECT_EQ(*storage_as<double>(attribute("battery", "discharge_efficiency").storage(battery)), 1.0);
  EXPECT_EQ(attribute("battery", "initial_energy").default_value, "0.0");
  EXPECT_EQ(attribute("battery", "charge_efficiency").data_func_name, "input");

  auto& contract = static_cast<tarq_contract&>(add("contract", "C1"));
  EXPECT_EQ(attribute("contract", "initial_trade").default_value, "1e40");
  // 1e40 is held as an ordinary number in the member, although GetAttributeDefaultText shows this
  // default as "NaN".
  EXPECT_EQ(*storage_as<double>(attribute("contract", "initial_trade").storage(contract)), 1e40);
  EXPECT_EQ(attribute("contract", "ramping_up").y_unit, 140);
  EXPECT_EQ(attribute("contract", "ramping_up_penalty_cost").y_unit, 137);

  auto& bids = static_cast<tarq_bid_group&>(add("bid_group", "G1"));
  EXPECT_EQ(attribute("bid_group", "bid_start_interval").default_value, "-1");
  EXPECT_EQ(*storage_as<int>(attribute("bid_group", "bid_start_interval").storage(bids)), -1);
  EXPECT_EQ(attribute("bid_group", "sorted_prices").io_kind, ATTRIBUTE_INTERNAL);
  EXPECT_EQ(attribute("bid_group", "bid_curves").x_unit, 128);
  EXPECT_EQ(attribute("bid_group", "bid_curves").y_unit, 106);
}

TEST_F(CatalogueTest, RequiredPowerSystemAttributes) {
  std::vector<std::string> required;
  for (const BlockCase& expected : kMarketNetworkBlocks) {
    for (const AttributeDescriptor* descriptor : block(expected.type)) {
      if (descriptor->required) required.push_back(std::string(expected.type) + "." + descriptor->name);
    }
  }
  // The comparison covers order as well as content. The entries follow the catalogue, from
  // cut_group at 1017 to contract at 1472, so a newly required attribute belongs at its catalogue
  // position, not at the end.
  EXPECT_EQ(required, (std::vector<std::string>{"cut_group.rhs", "inflow_series.cut_coeffs",
                                                "battery.max_charge_power", "battery.max_discharge_power",
                                                "battery.max_energy", "wind.power_forecast",
                                                "solar.power_forecast", "contract.trade_curve"}));
}
