// Attributes of the object type "thermal": thermal units on a busbar.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/power_system/thermal.h"

namespace {

using namespace catalogue;
using C = tarq_thermal_unit;

// clang-format off
constexpr AttributeRow kThermalAttributes[] = {
    {"txy", "fuel_cost",           "",       unit::NOK_MWH, unit::NOK_MWH, INPUT,  "14.3.2.0", "", false, member<&C::fuel_cost>(),           NO_FLAG, "Cost proportional to the fuel used."},
    {"txy", "quadratic_fuel_cost", "",       unit::NOK_MWH, unit::NOK_MWH, INPUT,  "14.3.2.0", "", false, member<&C::quadratic_fuel_cost>(), NO_FLAG, "Cost proportional to the square of the fuel used."},
    {"int", "n_segments",          "",       unit::NONE,    unit::NONE,    INPUT,  "14.3.2.0", "", false, member<&C::n_segments>(),          NO_FLAG, "Number of segments of the unit's production curve."},
    {"txy", "min_prod",            "",       unit::MW,      unit::MW,      INPUT,  "14.3.2.0", "", false, member<&C::min_prod>(),            NO_FLAG, "Lowest production while the unit runs."},
    {"txy", "max_prod",            "",       unit::MW,      unit::MW,      INPUT,  "14.3.2.0", "", false, member<&C::max_prod>(),            NO_FLAG, "Highest production of the unit."},
    {"txy", "startcost",           "",       unit::NOK,     unit::NOK,     INPUT,  "14.3.2.0", "", false, member<&C::startcost>(),           NO_FLAG, "Cost of each start of the unit."},
    {"txy", "stopcost",            "",       unit::NOK,     unit::NOK,     INPUT,  "14.3.2.0", "", false, member<&C::stopcost>(),            NO_FLAG, "Cost of each stop of the unit."},
    {"txy", "production",          "output", unit::MW,      unit::MW,      OUTPUT, "14.3.2.0", "", false, member<&C::production>(),          NO_FLAG, "Production of the unit."},
};
// clang-format on
static_assert(std::size(kThermalAttributes) == 8);
// Covers the first eight rows only; the table further down has its own pair of checks. Both checks
// of a table are needed when it is edited: the size check notices an added or lost row, this one
// looks at the contents of the rows.
static_assert(rows_are_consistent(kThermalAttributes));

}  // namespace

// Registers the attributes that came with the thermal type itself; both carry version 14.3.2.0.
// Each row binds a public name to a record field through a member pointer, so renaming a field in
// tarq_thermal_unit stops the build here, while the public name is separate text and stays as it
// is unless the string is edited too.
void TARQ_register_thermal_attributes(TypeRegistries* lib) {
  // The block has a fixed place among the catalogue's blocks. Adding a ninth row here would raise
  // the index of every attribute registered after it by one, which is why the later additions have
  // a table of their own.
  TARQ_register_attribute_block(lib, "thermal", 0, kThermalAttributes);
}

namespace {

// The state before the horizon and the limits of a unit, which the
// THERMAL_UNIT section of the ASCII model format reads: as attributes, every
// model format and the interface carry them. Added after the catalogue's
// blocks were fixed, they follow the last block, so that no public attribute
// index moves. Their names are the section's keys.
// clang-format off
constexpr AttributeRow kLaterThermalAttributes[] = {
    {"double", "efficiency_percent",    "", unit::PERCENT, unit::PERCENT, INPUT, "15.7.0.0", "", false, member<&C::efficiency_percent>(),    NO_FLAG, "Efficiency of the unit in percent; it takes no part in the program."},
    {"double", "initial_production_mw", "", unit::MW,      unit::MW,      INPUT, "15.7.0.0", "", false, member<&C::initial_production_mw>(), NO_FLAG, "Production just before the horizon; above 0 the unit was running."},
    {"int",    "minutes_since_startup", "", unit::MINUTE,  unit::MINUTE,  INPUT, "15.7.0.0", "", false, member<&C::minutes_since_startup>(), NO_FLAG, "Minutes from the unit's last start to the start of the horizon."},
    {"int",    "minutes_since_stop",    "", unit::MINUTE,  unit::MINUTE,  INPUT, "15.7.0.0", "", false, member<&C::minutes_since_stop>(),    NO_FLAG, "Minutes from the unit's last stop to the start of the horizon."},
    {"int",    "min_downtime_minutes",  "", unit::MINUTE,  unit::MINUTE,  INPUT, "15.7.0.0", "", false, member<&C::min_downtime_minutes>(),  NO_FLAG, "Least time the unit stays stopped once it stops."},
    {"int",    "min_uptime_minutes",    "", unit::MINUTE,  unit::MINUTE,  INPUT, "15.7.0.0", "", false, member<&C::min_uptime_minutes>(),    NO_FLAG, "Least time the unit runs once it starts."},
    {"double", "max_ramping_up_mw",     "", unit::MW,      unit::MW,      INPUT, "15.7.0.0", "", false, member<&C::max_ramping_up_mw>(),     NO_FLAG, "Largest rise of production from one time step to the next."},
    {"double", "max_ramping_down_mw",   "", unit::MW,      unit::MW,      INPUT, "15.7.0.0", "", false, member<&C::max_ramping_down_mw>(),   NO_FLAG, "Largest fall of production from one time step to the next."},
};
// clang-format on
static_assert(std::size(kLaterThermalAttributes) == 8);
// Receives only this table, so it cannot tell whether a name already stands in kThermalAttributes;
// compare the two lists by hand when adding a row.
static_assert(rows_are_consistent(kLaterThermalAttributes));

}  // namespace

// Has to be called after the last block of the catalogue, not next to
// TARQ_register_thermal_attributes. Called directly after that function, its eight rows would push
// the index of each attribute in the blocks that follow up by eight. Being a function of its own
// is what lets the caller place it at the end.
void TARQ_register_later_thermal_attributes(TypeRegistries* lib) {
  // Uses the same type name and kind code as the first block, so both sets belong to "thermal", 16
  // attributes in all. They do not form one unbroken run in registration order: code that looks
  // for the attributes of a thermal unit must not stop at the end of the first eight.
  TARQ_register_attribute_block(lib, "thermal", 0, kLaterThermalAttributes);
}
