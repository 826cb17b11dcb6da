// Attributes of the object type "battery": batteries on a busbar, which may also deliver reserves.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/power_system/battery.h"

namespace {

using namespace catalogue;
using C = tarq_battery;

// clang-format off
constexpr AttributeRow kBatteryAttributes[] = {
    {"double", "charge_efficiency",              "input",  unit::NONE,    unit::NONE,    INPUT,  "15.2.0.0", "1.0", false, member<&C::charge_efficiency>(),              NO_FLAG, "Fraction of the charged power that is stored."},
    {"double", "discharge_efficiency",           "input",  unit::NONE,    unit::NONE,    INPUT,  "15.2.0.0", "1.0", false, member<&C::discharge_efficiency>(),           NO_FLAG, "Fraction of the released energy that is delivered as power."},
    {"double", "max_charge_power",               "input",  unit::MW,      unit::MW,      INPUT,  "15.2.0.0", "",    true,  member<&C::max_charge_power>(),               NO_FLAG, "Highest charging power."},
    {"double", "max_discharge_power",            "input",  unit::MW,      unit::MW,      INPUT,  "15.2.0.0", "",    true,  member<&C::max_discharge_power>(),            NO_FLAG, "Highest discharging power."},
    {"double", "max_energy",                     "input",  unit::MWH,     unit::MWH,     INPUT,  "15.2.0.0", "",    true,  member<&C::max_energy>(),                     NO_FLAG, "Largest energy the battery can store."},
    {"double", "initial_energy",                 "input",  unit::MWH,     unit::MWH,     INPUT,  "15.2.0.0", "0.0", false, member<&C::initial_energy>(),                 NO_FLAG, "Energy stored at the start of the horizon."},
    {"double", "discharge_cost",                 "input",  unit::NOK_MWH, unit::NOK_MWH, INPUT,  "15.2.0.0", "0.0", false, member<&C::discharge_cost>(),                 NO_FLAG, "Cost per MWh discharged."},
    {"double", "charge_cost",                    "input",  unit::NOK_MWH, unit::NOK_MWH, INPUT,  "15.2.0.0", "0.0", false, member<&C::charge_cost>(),                    NO_FLAG, "Cost per MWh charged."},
    {"txy",    "max_charge_power_constraint",    "input",  unit::MW,      unit::MW,      INPUT,  "15.2.0.0", "",    false, member<&C::max_charge_power_constraint>(),    NO_FLAG, "Time-dependent limit on the charging power."},
    {"txy",    "max_discharge_power_constraint", "input",  unit::MW,      unit::MW,      INPUT,  "15.2.0.0", "",    false, member<&C::max_discharge_power_constraint>(), NO_FLAG, "Time-dependent limit on the discharging power."},
    {"txy",    "max_energy_constraint",          "input",  unit::MWH,     unit::MWH,     INPUT,  "15.2.0.0", "",    false, member<&C::max_energy_constraint>(),          NO_FLAG, "Time-dependent upper limit on the stored energy."},
    {"txy",    "min_energy_constraint",          "input",  unit::MWH,     unit::MWH,     INPUT,  "15.2.0.0", "",    false, member<&C::min_energy_constraint>(),          NO_FLAG, "Time-dependent lower limit on the stored energy."},
    {"txy",    "charge_discharge_mip",           "input",  unit::NONE,    unit::NONE,    INPUT,  "15.2.0.0", "",    false, member<&C::charge_discharge_mip>(),           NO_FLAG, "Where set, a binary variable prevents charging and discharging in the same time step."},
    {"txy",    "charge_schedule",                "input",  unit::MW,      unit::MW,      INPUT,  "15.2.0.0", "",    false, member<&C::charge_schedule>(),                NO_FLAG, "Charging power the battery must follow."},
    {"txy",    "discharge_schedule",             "input",  unit::MW,      unit::MW,      INPUT,  "15.2.0.0", "",    false, member<&C::discharge_schedule>(),             NO_FLAG, "Discharging power the battery must follow."},
    {"txy",    "net_discharge_schedule",         "input",  unit::MW,      unit::MW,      INPUT,  "15.2.0.0", "",    false, member<&C::net_discharge_schedule>(),         NO_FLAG, "Schedule of discharge minus charge."},
    {"txy",    "fcr_n_up_cost",                  "input",  unit::NOK_MWH, unit::NOK_MWH, INPUT,  "15.5.0.0", "",    false, member<&C::fcr_n_up_cost>(),                  NO_FLAG, "Cost of allocating FCR-N up on the battery."},
    {"txy",    "fcr_n_down_cost",                "input",  unit::NOK_MWH, unit::NOK_MWH, INPUT,  "15.5.0.0", "",    false, member<&C::fcr_n_down_cost>(),                NO_FLAG, "Cost of allocating FCR-N down on the battery."},
    {"txy",    "fcr_d_up_cost",                  "input",  unit::NOK_MWH, unit::NOK_MWH, INPUT,  "15.5.0.0", "",    false, member<&C::fcr_d_up_cost>(),                  NO_FLAG, "Cost of allocating FCR-D up on the battery."},
    {"txy",    "fcr_d_down_cost",                "input",  unit::NOK_MWH, unit::NOK_MWH, INPUT,  "15.5.0.0", "",    false, member<&C::fcr_d_down_cost>(),                NO_FLAG, "Cost of allocating FCR-D down on the battery."},
    {"txy",    "frr_up_cost",                    "input",  unit::NOK_MWH, unit::NOK_MWH, INPUT,  "15.5.0.0", "",    false, member<&C::frr_up_cost>(),                    NO_FLAG, "Cost of allocating FRR up on the battery."},
    {"txy",    "frr_down_cost",                  "input",  unit::NOK_MWH, unit::NOK_MWH, INPUT,  "15.5.0.0", "",    false, member<&C::frr_down_cost>(),                  NO_FLAG, "Cost of allocating FRR down on the battery."},
    {"txy",    "rr_up_cost",                     "input",  unit::NOK_MWH, unit::NOK_MWH, INPUT,  "15.5.0.0", "",    false, member<&C::rr_up_cost>(),                     NO_FLAG, "Cost of allocating RR up on the battery."},
    {"txy",    "rr_down_cost",                   "input",  unit::NOK_MWH, unit::NOK_MWH, INPUT,  "15.5.0.0", "",    false, member<&C::rr_down_cost>(),                   NO_FLAG, "Cost of allocating RR down on the battery."},
    {"txy",    "power_charge",                   "output", unit::MW,      unit::MW,      OUTPUT, "15.2.0.0", "",    false, member<&C::power_charge>(),                   NO_FLAG, "Charging power."},
    {"txy",    "power_discharge",                "output", unit::MW,      unit::MW,      OUTPUT, "15.2.0.0", "",    false, member<&C::power_discharge>(),                NO_FLAG, "Discharging power."},
    {"txy",    "net_power_discharge",            "output", unit::MW,      unit::MW,      OUTPUT, "15.2.0.0", "",    false, member<&C::net_power_discharge>(),            NO_FLAG, "Discharging power minus charging power."},
    {"txy",    "energy",                         "output", unit::MWH,     unit::MWH,     OUTPUT, "15.2.0.0", "",    false, member<&C::energy>(),                         NO_FLAG, "Stored energy, from the start of the horizon."},
    {"txy",    "energy_value",                   "output", unit::NOK_MWH, unit::NOK_MWH, OUTPUT, "15.2.0.0", "",    false, member<&C::energy_value>(),                   NO_FLAG, "Dual value of the stored energy."},
    {"txy",    "fcr_n_up_delivery",              "output", unit::NONE,    unit::MW,      OUTPUT, "15.5.0.0", "",    false, member<&C::fcr_n_up_delivery>(),              NO_FLAG, "FCR-N up allocated on the battery."},
    {"txy",    "fcr_n_down_delivery",            "output", unit::NONE,    unit::MW,      OUTPUT, "15.5.0.0", "",    false, member<&C::fcr_n_down_delivery>(),            NO_FLAG, "FCR-N down allocated on the battery."},
    {"txy",    "fcr_d_up_delivery",              "output", unit::NONE,    unit::MW,      OUTPUT, "15.5.0.0", "",    false, member<&C::fcr_d_up_delivery>(),              NO_FLAG, "FCR-D up allocated on the battery."},
    {"txy",    "fcr_d_down_delivery",            "output", unit::NONE,    unit::MW,      OUTPUT, "15.5.0.0", "",    false, member<&C::fcr_d_down_delivery>(),            NO_FLAG, "FCR-D down allocated on the battery."},
    {"txy",    "frr_up_delivery",                "output", unit::NONE,    unit::MW,      OUTPUT, "15.5.0.0", "",    false, member<&C::frr_up_delivery>(),                NO_FLAG, "FRR up allocated on the battery."},
    {"txy",    "frr_down_delivery",              "output", unit::NONE,    unit::MW,      OUTPUT, "15.5.0.0", "",    false, member<&C::frr_down_delivery>(),              NO_FLAG, "FRR down allocated on the battery."},
    {"txy",    "rr_up_delivery",                 "output", unit::NONE,    unit::MW,      OUTPUT, "15.5.0.0", "",    false, member<&C::rr_up_delivery>(),                 NO_FLAG, "RR up allocated on the battery."},
    {"txy",    "rr_down_delivery",               "output", unit::NONE,    unit::MW,      OUTPUT, "15.5.0.0", "",    false, member<&C::rr_down_delivery>(),               NO_FLAG, "RR down allocated on the battery."},
};
// clang-format on
static_assert(std::size(kBatteryAttributes) == 37);
// Ties the table to the battery class: a "double" row compiles only while its member is a double,
// a "txy" row only while its member is a TimeSeries pointer. Names are compared with the names and
// second names of the rows above, so no row below the first may be called "input", and none below
// power_charge may be called "output". Units, kinds, versions, default texts and the required mark
// are not compared with anything, so a slip in one of those columns still compiles.
static_assert(rows_are_consistent(kBatteryAttributes));

}  // namespace

void TARQ_register_battery_attributes(TypeRegistries* lib) {
  // Every slot comes from member<>() and every row has NO_FLAG, so each is filed directly, with a
  // value accessor and an empty flag accessor. That accessor casts a CoreObject to tarq_battery
  // without a runtime check, so the type name given here must be the one under which objects of
  // exactly that class are kept. Defaults are handed over as text: "1.0" for the two efficiencies,
  // "0.0" for initial_energy and the two costs. The three required rows, max_charge_power,
  // max_discharge_power and max_energy, have "", which means no default.
  TARQ_register_attribute_block(lib, "battery", 0, kBatteryAttributes);
}
