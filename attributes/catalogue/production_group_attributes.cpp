// Attributes of the object type "production_group": groups of plants with limits on their summed power and a target for their summed energy.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/groups/production_group.h"

namespace {

using namespace catalogue;
using C = tarq_production_group;

// clang-format off
constexpr AttributeRow kProductionGroupAttributes[] = {
    {"double", "energy_target",             "",                       unit::MWH,     unit::MWH,     INPUT,  "14.0.0.1", "", false, member<&C::energy_target>(),             NO_FLAG,                      "Target for the energy produced over the time steps whose energy_target_period_flag is 1."},
    {"double", "energy_penalty_cost_up",    "",                       unit::NOK_MWH, unit::NOK_MWH, INPUT,  "14.0.0.1", "", false, member<&C::energy_penalty_cost_up>(),    NO_FLAG,                      "Penalty for producing more than the target."},
    {"double", "energy_penalty_cost_down",  "",                       unit::NOK_MWH, unit::NOK_MWH, INPUT,  "14.0.0.1", "", false, member<&C::energy_penalty_cost_down>(),  NO_FLAG,                      "Penalty for producing less than the target."},
    {"txy",    "energy_target_period_flag", "",                       unit::NONE,    unit::MWH,     INPUT,  "14.0.0.1", "", false, member<&C::energy_target_period_flag>(), NO_FLAG,                      "Marks the time steps whose production counts towards energy_target."},
    {"txy",    "max_p_limit",               "power_upper_limit",      unit::NONE,    unit::MW,      INPUT,  "14.0.0.1", "", false, member<&C::max_p_limit>(),               flag<&C::max_p_limit_flag>(), "Upper limit on the summed power of the plants in the group."},
    {"txy",    "min_p_limit",               "power_lower_limit",      unit::NONE,    unit::MW,      INPUT,  "14.0.0.1", "", false, member<&C::min_p_limit>(),               flag<&C::min_p_limit_flag>(), "Lower limit on the summed power."},
    {"txy",    "max_p_penalty_cost",        "max_power_penalty_cost", unit::NONE,    unit::NOK_MWH, INPUT,  "14.0.0.1", "", false, member<&C::max_p_penalty_cost>(),        NO_FLAG,                      "Where absent, power_limit_penalty_cost of the global settings applies."},
    {"txy",    "min_p_penalty_cost",        "min_power_penalty_cost", unit::NONE,    unit::NOK_MWH, INPUT,  "14.0.0.1", "", false, member<&C::min_p_penalty_cost>(),        NO_FLAG,                      "Where absent, power_limit_penalty_cost of the global settings applies."},
    {"txy",    "sum_production",            "output",                 unit::NONE,    unit::MW,      OUTPUT, "14.0.0.1", "", false, member<&C::sum_production>(),            NO_FLAG,                      "Summed power of the plants in the group."},
    {"txy",    "min_p_penalty",             "output",                 unit::NONE,    unit::NOK,     OUTPUT, "14.0.0.1", "", false, member<&C::min_p_penalty>(),             NO_FLAG,                      "Penalty for summed power below min_p_limit."},
    {"txy",    "max_p_penalty",             "output",                 unit::NONE,    unit::NOK,     OUTPUT, "14.0.0.1", "", false, member<&C::max_p_penalty>(),             NO_FLAG,                      "Penalty for summed power above max_p_limit."},
    {"txy",    "energy_penalty_up",         "output",                 unit::NOK,     unit::NOK,     OUTPUT, "14.0.0.1", "", false, member<&C::energy_penalty_up>(),         NO_FLAG,                      "Penalty for producing more than energy_target."},
    {"txy",    "energy_penalty_down",       "output",                 unit::NOK,     unit::NOK,     OUTPUT, "14.0.0.1", "", false, member<&C::energy_penalty_down>(),       NO_FLAG,                      "Penalty for producing less than energy_target."},
};
// clang-format on
static_assert(std::size(kProductionGroupAttributes) == 13);
// Both assertions run at compile time, which is why the table must stay constexpr: a failing row
// stops the build instead of surfacing during registration. The size check before this one counts
// rows only. Its 13 is made up of 8 INPUT rows, from energy_target to min_p_penalty_cost, and 5
// OUTPUT rows, from sum_production to energy_penalty_down. Adding one row means raising it to 14
// in the same change, while swapping two rows or replacing one leaves the count as it was.
static_assert(rows_are_consistent(kProductionGroupAttributes));

}  // namespace

// Each row ties a public attribute name to a field of the record through a member pointer, so
// renaming a field in tarq_production_group breaks the build here, while the name string can
// differ from the field without any compile error. Only max_p_limit and min_p_limit also name a
// companion flag field; the other rows pass NO_FLAG.
void TARQ_register_production_group_attributes(TypeRegistries* lib) {
  // The table goes in as an array, not as a pointer and a separate count, so no length has to be
  // kept in step here. It has static lifetime, so its rows outlast the call. The type name is a
  // plain string that the compiler does not compare with the record type used in the rows.
  TARQ_register_attribute_block(lib, "production_group", 0, kProductionGroupAttributes);
}
