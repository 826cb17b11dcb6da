// Attributes of the object type "contract": financial power contracts on a busbar.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/market/contract.h"

namespace {

using namespace catalogue;
using C = tarq_contract;

// clang-format off
constexpr AttributeRow kContractAttributes[] = {
    {"double", "initial_trade",             "",       unit::MW,   unit::MW,      INPUT,  "14.5.0.0", "1e40", false, member<&C::initial_trade>(),             NO_FLAG, "Power traded just before the horizon, used only by the ramping rows of the first time step; 1e40 (not given) builds no ramping rows there."},
    {"xyt",    "trade_curve",               "",       unit::MW,   unit::NOK_MWH, INPUT,  "14.5.0.0", "",     true,  member<&C::trade_curve>(),               NO_FLAG, "One XY table per start time, valid until the next table: x values the volume steps (negative sale, positive buy), y values the price of each step."},
    {"txy",    "min_trade",                 "",       unit::NONE, unit::MW,      INPUT,  "14.5.0.0", "",     false, member<&C::min_trade>(),                 NO_FLAG, "May be negative."},
    {"txy",    "max_trade",                 "",       unit::NONE, unit::MW,      INPUT,  "14.5.0.0", "",     false, member<&C::max_trade>(),                 NO_FLAG, "May be negative."},
    {"txy",    "ramping_up",                "",       unit::NONE, unit::MW_HOUR, INPUT,  "14.5.0.0", "",     false, member<&C::ramping_up>(),                NO_FLAG, "Hard limit on the increase of trade between time steps unless ramping_up_penalty_cost is given."},
    {"txy",    "ramping_down",              "",       unit::NONE, unit::MW_HOUR, INPUT,  "14.5.0.0", "",     false, member<&C::ramping_down>(),              NO_FLAG, "Hard limit on the decrease unless ramping_down_penalty_cost is given."},
    {"txy",    "ramping_up_penalty_cost",   "",       unit::NONE, unit::NOK_MW,  INPUT,  "14.5.0.0", "",     false, member<&C::ramping_up_penalty_cost>(),   NO_FLAG, "Penalty cost per MW of trade increase beyond ramping_up."},
    {"txy",    "ramping_down_penalty_cost", "",       unit::NONE, unit::NOK_MW,  INPUT,  "14.5.0.0", "",     false, member<&C::ramping_down_penalty_cost>(), NO_FLAG, "Penalty cost per MW of trade decrease beyond ramping_down."},
    {"txy",    "trade",                     "output", unit::NONE, unit::MW,      OUTPUT, "14.5.0.0", "",     false, member<&C::trade>(),                     NO_FLAG, "Traded power: negative sale, positive buy."},
    {"txy",    "ramping_up_penalty",        "output", unit::NONE, unit::NOK,     OUTPUT, "14.5.0.0", "",     false, member<&C::ramping_up_penalty>(),        NO_FLAG, "Penalty for increasing the trade beyond ramping_up."},
    {"txy",    "ramping_down_penalty",      "output", unit::NONE, unit::NOK,     OUTPUT, "14.5.0.0", "",     false, member<&C::ramping_down_penalty>(),      NO_FLAG, "Penalty for decreasing the trade beyond ramping_down."},
};
// clang-format on
static_assert(std::size(kContractAttributes) == 11);
// The table is constexpr, so this check runs during compilation and an inconsistent row stops the
// build before any registration code can run. The count assert above it holds the table at 11
// rows, so adding or removing a row needs that number changed in the same edit.
static_assert(rows_are_consistent(kContractAttributes));

}  // namespace

// Trade is signed in these rows: a sale is negative and a purchase positive. With min_trade -50
// and max_trade 30 the contract may sell up to 50 MW or buy up to 30 MW. The ramping rows follow
// the signed value, not its size: going from -50 to -20 is an increase of 30 MW and counts against
// ramping_up, although the amount sold shrinks. In trade_curve the first unit column belongs to x
// (MW volume) and the second to y (price per MWh).
void TARQ_register_contract_attributes(TypeRegistries* lib) {
  // The rows go in as one block under the type name, in the order of the table. The table has
  // static storage duration, so row addresses stay valid after this function returns.
  TARQ_register_attribute_block(lib, "contract", 0, kContractAttributes);
}
