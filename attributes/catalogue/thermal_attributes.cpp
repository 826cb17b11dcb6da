// Attributes of the object type "thermal": thermal units on a busbar.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "attributes/catalogue/units.h"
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
static_assert(rows_are_consistent(kThermalAttributes));

}  // namespace

void TARQ_register_thermal_attributes(TypeRegistries* lib) {
  TARQ_register_attribute_block(lib, "thermal", 0, kThermalAttributes);
}
