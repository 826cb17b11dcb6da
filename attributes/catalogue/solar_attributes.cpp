// Attributes of the object type "solar": solar units on a busbar.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/power_system/solar.h"

namespace {

using namespace catalogue;
using C = tarq_solar;

// clang-format off
constexpr AttributeRow kSolarAttributes[] = {
    {"txy", "power_forecast",   "",       unit::MW,      unit::MW,      INPUT,  "15.2.0.0", "", true,  member<&C::power_forecast>(),   NO_FLAG, "Forecast of the available power."},
    {"txy", "curtailment_cost", "",       unit::NOK_MWH, unit::NOK_MWH, INPUT,  "15.2.0.0", "", false, member<&C::curtailment_cost>(), NO_FLAG, "Cost per MWh curtailed."},
    {"txy", "power_delivered",  "output", unit::MW,      unit::MW,      OUTPUT, "15.2.0.0", "", false, member<&C::power_delivered>(),  NO_FLAG, "Power delivered to the busbar."},
    {"txy", "power_curtailed",  "output", unit::MW,      unit::MW,      OUTPUT, "15.2.0.0", "", false, member<&C::power_curtailed>(),  NO_FLAG, "Available power left unused."},
};
// clang-format on
static_assert(std::size(kSolarAttributes) == 4);
// Runs at compile time on the whole table, so an edit to one solar row is checked without starting
// the program.
static_assert(rows_are_consistent(kSolarAttributes));

}  // namespace

// Registers the two inputs and then the two outputs as one block. The input rows leave the third
// column empty while the output rows carry "output" there, so a row that changes direction needs
// both that column and INPUT or OUTPUT changed.
void TARQ_register_solar_attributes(TypeRegistries* lib) {
  // The 0 agrees with the legacy kind code of solar in the object-type table, where it has id 39.
  TARQ_register_attribute_block(lib, "solar", 0, kSolarAttributes);
}
