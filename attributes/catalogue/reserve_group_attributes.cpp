// Attributes of the object type "reserve_group": groups of units that together carry reserve obligations.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/reserve/reserve_group.h"

namespace {

using namespace catalogue;
using C = tarq_reserve_group;

// clang-format off
constexpr AttributeRow kReserveGroupAttributes[] = {
    {"int", "group_id",              "output",     unit::NONE, unit::NONE,    OUTPUT, FIRST_RELEASE, "", false, member<&C::group_id>(),              NO_FLAG, "Number of the reserve group, counted from 0 in creation order."},
    {"txy", "fcr_n_up_obligation",   "fcr_n_up",   unit::NONE, unit::MW,      INPUT,  FIRST_RELEASE, "", false, member<&C::fcr_n_up_obligation>(),   NO_FLAG, "FCR-N up obligation of the group."},
    {"txy", "fcr_n_down_obligation", "fcr_n_down", unit::NONE, unit::MW,      INPUT,  FIRST_RELEASE, "", false, member<&C::fcr_n_down_obligation>(), NO_FLAG, "FCR-N down obligation of the group."},
    {"txy", "fcr_d_up_obligation",   "fcr_d_up",   unit::NONE, unit::MW,      INPUT,  FIRST_RELEASE, "", false, member<&C::fcr_d_up_obligation>(),   NO_FLAG, "FCR-D up obligation of the group."},
    {"txy", "fcr_d_down_obligation", "fcr_d_down", unit::NONE, unit::MW,      INPUT,  "14.2.0.0",    "", false, member<&C::fcr_d_down_obligation>(), NO_FLAG, "FCR-D down obligation of the group."},
    {"txy", "frr_up_obligation",     "frr_up",     unit::NONE, unit::MW,      INPUT,  FIRST_RELEASE, "", false, member<&C::frr_up_obligation>(),     NO_FLAG, "FRR up obligation of the group."},
    {"txy", "frr_down_obligation",   "frr_down",   unit::NONE, unit::MW,      INPUT,  FIRST_RELEASE, "", false, member<&C::frr_down_obligation>(),   NO_FLAG, "FRR down obligation of the group."},
    {"txy", "rr_up_obligation",      "rr_up",      unit::NONE, unit::MW,      INPUT,  FIRST_RELEASE, "", false, member<&C::rr_up_obligation>(),      NO_FLAG, "RR up obligation of the group."},
    {"txy", "rr_down_obligation",    "rr_down",    unit::NONE, unit::MW,      INPUT,  FIRST_RELEASE, "", false, member<&C::rr_down_obligation>(),    NO_FLAG, "RR down obligation of the group."},
    {"txy", "fcr_n_penalty_cost",    "",           unit::NONE, unit::NOK_MWH, INPUT,  FIRST_RELEASE, "", false, member<&C::fcr_n_penalty_cost>(),    NO_FLAG, "Penalty per MWh of FCR-N up or down delivered below the obligation; where absent or 0, reserve_group_penalty_cost of the global settings applies."},
    {"txy", "fcr_d_penalty_cost",    "",           unit::NONE, unit::NOK_MWH, INPUT,  FIRST_RELEASE, "", false, member<&C::fcr_d_penalty_cost>(),    NO_FLAG, "Penalty per MWh of FCR-D up or down delivered below the obligation; where absent or 0, reserve_group_penalty_cost of the global settings applies."},
    {"txy", "frr_penalty_cost",      "",           unit::NONE, unit::NOK_MWH, INPUT,  FIRST_RELEASE, "", false, member<&C::frr_penalty_cost>(),      NO_FLAG, "Penalty per MWh of FRR up or down delivered below the obligation; where absent or 0, reserve_group_penalty_cost of the global settings applies."},
    {"txy", "rr_penalty_cost",       "",           unit::NONE, unit::NOK_MWH, INPUT,  FIRST_RELEASE, "", false, member<&C::rr_penalty_cost>(),       NO_FLAG, "Penalty per MWh of RR up or down delivered below the obligation; where absent or 0, reserve_group_penalty_cost of the global settings applies."},
    {"txy", "fcr_n_up_slack",        "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::fcr_n_up_slack>(),        NO_FLAG, "Delivery above the obligation."},
    {"txy", "fcr_n_down_slack",      "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::fcr_n_down_slack>(),      NO_FLAG, "FCR-N down delivered above the obligation."},
    {"txy", "fcr_d_up_slack",        "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::fcr_d_up_slack>(),        NO_FLAG, "FCR-D up delivered above the obligation."},
    {"txy", "fcr_d_down_slack",      "output",     unit::NONE, unit::MW,      OUTPUT, "14.2.0.0",    "", false, member<&C::fcr_d_down_slack>(),      NO_FLAG, "FCR-D down delivered above the obligation."},
    {"txy", "frr_up_slack",          "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::frr_up_slack>(),          NO_FLAG, "FRR up delivered above the obligation."},
    {"txy", "frr_down_slack",        "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::frr_down_slack>(),        NO_FLAG, "FRR down delivered above the obligation."},
    {"txy", "rr_up_slack",           "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::rr_up_slack>(),           NO_FLAG, "RR up delivered above the obligation."},
    {"txy", "rr_down_slack",         "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::rr_down_slack>(),         NO_FLAG, "RR down delivered above the obligation."},
    {"txy", "fcr_n_up_violation",    "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::fcr_n_up_violation>(),    NO_FLAG, "Delivery short of the obligation."},
    {"txy", "fcr_n_down_violation",  "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::fcr_n_down_violation>(),  NO_FLAG, "FCR-N down delivered short of the obligation."},
    {"txy", "fcr_d_up_violation",    "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::fcr_d_up_violation>(),    NO_FLAG, "FCR-D up delivered short of the obligation."},
    {"txy", "fcr_d_down_violation",  "output",     unit::NONE, unit::MW,      OUTPUT, "14.2.0.0",    "", false, member<&C::fcr_d_down_violation>(),  NO_FLAG, "FCR-D down delivered short of the obligation."},
    {"txy", "frr_up_violation",      "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::frr_up_violation>(),      NO_FLAG, "FRR up delivered short of the obligation."},
    {"txy", "frr_down_violation",    "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::frr_down_violation>(),    NO_FLAG, "FRR down delivered short of the obligation."},
    {"txy", "rr_up_violation",       "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::rr_up_violation>(),       NO_FLAG, "RR up delivered short of the obligation."},
    {"txy", "rr_down_violation",     "output",     unit::NONE, unit::MW,      OUTPUT, FIRST_RELEASE, "", false, member<&C::rr_down_violation>(),     NO_FLAG, "RR down delivered short of the obligation."},
};
// clang-format on
static_assert(std::size(kReserveGroupAttributes) == 29);
// This runs at compile time on the constexpr table, so a row set that breaks the shared
// consistency rules stops the build instead of failing when a library is set up. It complements
// the count above, which catches a row lost or added by accident: 1 group number + 8 obligations +
// 4 penalty costs + 8 slacks + 8 violations = 29. Whoever adds a row must raise that number too. A
// copied row that still binds the wrong member has the right count, so compare the name with the
// member in each new row by eye.
static_assert(rows_are_consistent(kReserveGroupAttributes));

}  // namespace

// Hands the whole table over in one call and keeps no state of its own. The function stands
// outside the unnamed namespace so that other translation units can link to it, while the table
// stays private to this one. The rows come in families with the same order of reserves: FCR-N,
// FCR-D, FRR, RR, with up before down. The penalty costs break the pattern, since one row covers
// both directions: four costs serve eight obligations. A further reserve kind would therefore need
// two obligations, one cost, two slacks and two violations, seven rows in all.
void TARQ_register_reserve_group_attributes(TypeRegistries* lib) {
  TARQ_register_attribute_block(lib, "reserve_group", 25, kReserveGroupAttributes);
}
