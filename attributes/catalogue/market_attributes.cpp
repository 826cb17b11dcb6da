// Attributes of the object type "market": markets in which power or one reserve product is bought and sold.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/market/market.h"

namespace {

using namespace catalogue;
using C = TARQ_MULTI_MARKET;

// "load" and "load_penalty" are not members of the market: the typed storage
// access finds them in the system's network area table under the market's
// production area, so they are registered without an accessor.

// clang-format off
constexpr AttributeRow kMarketAttributes[] = {
    {"int",    "prod_area",                  "",           unit::NONE, unit::NONE,    INPUT,  FIRST_RELEASE, "1",      false, member<&C::prod_area>(),                  NO_FLAG, "Price area of the market: plants with the same prod_area sell their production into it (superseded by one busbar per price area)."},
    {"string", "market_type",                "",           unit::NONE, unit::NONE,    INPUT,  FIRST_RELEASE, "ENERGY", false, member<&C::market_type>(),                NO_FLAG, "Product of the market: 'ENERGY', 'FCR_N_UP', 'FCR_N_DOWN', 'FCR_D_UP', 'FCR_D_DOWN', 'FRR_UP', 'FRR_DOWN', 'RR_UP' or 'RR_DOWN'; when the market is first resolved a known type is upper-cased in place; any other text is kept as written and refused by model testing."},
    {"txy",    "load",                       "",           unit::NONE, unit::MW,      INPUT,  FIRST_RELEASE, "",       false, no_accessor("txy"),                       NO_FLAG, "Load to be met in the production area of the market."},
    {"txy",    "max_buy",                    "",           unit::NONE, unit::MW,      INPUT,  FIRST_RELEASE, "",       false, member<&C::max_buy>(),                    NO_FLAG, "Largest volume that may be bought in the market."},
    {"txy",    "max_sale",                   "",           unit::NONE, unit::MW,      INPUT,  FIRST_RELEASE, "",       false, member<&C::max_sale>(),                   NO_FLAG, "Largest volume that may be sold in the market."},
    {"txy",    "load_price",                 "",           unit::NONE, unit::NOK_MWH, INPUT,  "14.6.0.0",    "",       false, member<&C::load_price>(),                 NO_FLAG, "Price of the load obligation; where absent, sale_price values the load."},
    {"txy",    "buy_price",                  "price_buy",  unit::NONE, unit::NOK_MWH, INPUT,  FIRST_RELEASE, "",       false, member<&C::buy_price>(),                  NO_FLAG, "Price paid for power bought in the market."},
    {"txy",    "sale_price",                 "price_sale", unit::NONE, unit::NOK_MWH, INPUT,  FIRST_RELEASE, "",       false, member<&C::sale_price>(),                 NO_FLAG, "Price received for power sold in the market."},
    {"txy",    "buy_delta",                  "",           unit::NONE, unit::NOK_MWH, INPUT,  FIRST_RELEASE, "",       false, member<&C::buy_delta>(),                  NO_FLAG, "Small amount added to the buy price."},
    {"txy",    "sale_delta",                 "",           unit::NONE, unit::NOK_MWH, INPUT,  FIRST_RELEASE, "",       false, member<&C::sale_delta>(),                 NO_FLAG, "Small amount subtracted from the sale price."},
    {"txy",    "bid_flag",                   "",           unit::NONE, unit::NONE,    INPUT,  FIRST_RELEASE, "",       false, member<&C::bid_flag>(),                   NO_FLAG, "Marks the time steps that enter the bid matrix."},
    {"txy",    "common_scenario",            "",           unit::NONE, unit::NONE,    INPUT,  FIRST_RELEASE, "",       false, member<&C::common_scenario>(),            NO_FLAG, "Scenarios and time steps with equal values must trade the same amount in this market."},
    {"txy",    "buy",                        "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "",       false, member<&C::buy>(),                        NO_FLAG, "Volume bought in the market."},
    {"txy",    "sale",                       "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "",       false, member<&C::sale>(),                       NO_FLAG, "Volume sold in the market."},
    {"txy",    "sim_sale",                   "output",     unit::NONE, unit::MW,      OUTPUT, "13.2.0.a",    "",       false, member<&C::sim_sale>(),                   NO_FLAG, "Volume sold in the market in the simulation."},
    {"txy",    "sim_buy",                    "output",     unit::NONE, unit::MW,      OUTPUT, "15.4.0.0",    "",       false, member<&C::sim_buy>(),                    NO_FLAG, "Volume bought in the market in the simulation."},
    {"txy",    "reserve_obligation_penalty", "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "",       false, member<&C::reserve_obligation_penalty>(), NO_FLAG, "Superseded by the violation series of the connected reserve group."},
    {"txy",    "load_penalty",               "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "",       false, no_accessor("txy"),                       NO_FLAG, "Load not met in the production area of the market."},
};
// clang-format on
static_assert(std::size(kMarketAttributes) == 18);
// The check covers the two rows without an accessor as well, load and load_penalty. Such a row
// states its type twice, once in the first cell and once as the argument of no_accessor; both are
// "txy" here and have to be changed together. The count of 18 above includes these two rows, so
// they must not be dropped on the ground that the market record has no member for them.
static_assert(rows_are_consistent(kMarketAttributes));

}  // namespace

// Registers the market's attributes, of which load and load_penalty are found by production area
// and not in the market record. Two markets with the same prod_area therefore refer to the same
// load, and changing a market's prod_area changes which load its attribute reaches. The two deltas
// pull the prices apart: with both prices at 50 and both deltas at 0.1, buying costs 50.1 and
// selling brings 49.9, so buying and selling the same volume loses 0.2 per MWh instead of coming
// out even.
void TARQ_register_market_attributes(TypeRegistries* lib) {
  // Defaults in this table are text whatever the attribute's type: prod_area is an int but has
  // "1", while market_type has "ENERGY". An empty text stands in the rows that state no default.
  // The release cells are text too and not always purely numeric, as "13.2.0.a" for sim_sale
  // shows, so they cannot be handled as plain numbers. The third cell need not repeat the
  // attribute's name either: buy_price has "price_buy" and sale_price has "price_sale".
  TARQ_register_attribute_block(lib, "market", 0, kMarketAttributes);
}
