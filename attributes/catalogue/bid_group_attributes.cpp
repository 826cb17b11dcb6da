// Attributes of the object type "bid_group": groups of plants for which one bid matrix is made.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/market/bid_group.h"

namespace {

using namespace catalogue;
using C = tarq_bid_group;

// clang-format off
constexpr AttributeRow kBidGroupAttributes[] = {
    {"int",          "price_dimension",         "output",   unit::NONE,    unit::NONE, OUTPUT,   FIRST_RELEASE, "",   false, member<&C::price_dimension>(),         NO_FLAG, "Number of price columns of the bid matrix."},
    {"int",          "time_dimension",          "output",   unit::NONE,    unit::NONE, OUTPUT,   FIRST_RELEASE, "",   false, member<&C::time_dimension>(),          NO_FLAG, "Number of time steps of the bid matrix."},
    {"int",          "bid_start_interval",      "output",   unit::NONE,    unit::NONE, OUTPUT,   FIRST_RELEASE, "-1", false, member<&C::bid_start_interval>(),      NO_FLAG, "First time step of the bid matrix."},
    {"int",          "bid_end_interval",        "output",   unit::NONE,    unit::NONE, OUTPUT,   FIRST_RELEASE, "",   false, member<&C::bid_end_interval>(),        NO_FLAG, "Last time step of the bid matrix."},
    {"int_array",    "active_points_each_hour", "internal", unit::NONE,    unit::NONE, INTERNAL, FIRST_RELEASE, "",   false, member<&C::active_points_each_hour>(), NO_FLAG, ""},
    {"double",       "reduction_cost",          "output",   unit::NONE,    unit::NONE, OUTPUT,   FIRST_RELEASE, "",   false, member<&C::reduction_cost>(),          NO_FLAG, "Cost of reducing the full bid matrix to the requested number of points."},
    {"double_array", "sorted_prices",           "internal", unit::NONE,    unit::NONE, INTERNAL, FIRST_RELEASE, "",   false, member<&C::sorted_prices>(),           NO_FLAG, ""},
    {"xyt",          "bid_curves",              "output",   unit::NOK_MWH, unit::MWH,  OUTPUT,   FIRST_RELEASE, "",   false, member<&C::bid_curves>(),              NO_FLAG, "The resulting bid matrix."},
    {"txy",          "bid_penalty",             "output",   unit::NOK_MWH, unit::MWH,  OUTPUT,   FIRST_RELEASE, "",   false, member<&C::bid_penalty>(),             NO_FLAG, "Penalty summed over scenarios and time steps for bid volumes that do not increase with price."},
    {"xyt",          "best_profit_bid_matrix",  "output",   unit::NOK_MWH, unit::MWH,  OUTPUT,   "15.3.2.0",    "",   false, member<&C::best_profit_bid_matrix>(),  NO_FLAG, "Bid matrix made from best-profit curves by the command 'print bp_bid_matrix'."},
};
// clang-format on
static_assert(std::size(kBidGroupAttributes) == 10);
// This table mixes more storage types than most neighbours, and each must agree with its member:
// "int_array" with a std::vector<int>, "double_array" with a std::vector<double>, "xyt" with an
// owned XYT and "txy" with a TimeSeries pointer. Changing a member's type in tarq_bid_group
// therefore breaks the build here until the row states the new data type.
static_assert(rows_are_consistent(kBidGroupAttributes));

}  // namespace

// The order settles the marker words: "output" finds price_dimension and "internal" finds
// active_points_each_hour, each being the first row to carry the word. The other outputs, and
// sorted_prices, have to be looked up by their own names.
void TARQ_register_bid_group_attributes(TypeRegistries* lib) {
  // The two INTERNAL rows are registered with an empty display name as well as an empty
  // description, while price_dimension is shown as "Price dimension". The default "-1" of
  // bid_start_interval is passed on as text and is not parsed here.
  TARQ_register_attribute_block(lib, "bid_group", 0, kBidGroupAttributes);
}
