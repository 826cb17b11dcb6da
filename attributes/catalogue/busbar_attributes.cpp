// Attributes of the object type "busbar": nodes of the power balance.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/power_system/busbar.h"

namespace {

using namespace catalogue;
using C = tarq_busbar;

// clang-format off
constexpr AttributeRow kBusbarAttributes[] = {
    {"txy", "load",          "",       unit::NONE, unit::MW,      INPUT,  "14.3.4.0", "", false, member<&C::load>(),          NO_FLAG, "Load at the busbar."},
    {"sy",  "ptdf",          "",       unit::NONE, unit::NONE,    INPUT,  "14.3.4.0", "", false, member<&C::ptdf>(),          NO_FLAG, "Power transfer distribution factors: the change of flow on each AC line per change of generation at the busbar."},
    {"txy", "energy_price",  "output", unit::NONE, unit::NOK_MWH, OUTPUT, "14.3.4.0", "", false, member<&C::energy_price>(),  NO_FLAG, "Dual value of the busbar's energy balance row."},
    {"txy", "power_deficit", "output", unit::NONE, unit::MWH,     OUTPUT, "14.3.4.0", "", false, member<&C::power_deficit>(), NO_FLAG, "Power added to the balance to cover a deficit."},
    {"txy", "power_excess",  "output", unit::NONE, unit::MWH,     OUTPUT, "14.3.4.0", "", false, member<&C::power_excess>(),  NO_FLAG, "Power removed from the balance to take away an excess."},
};
// clang-format on
static_assert(std::size(kBusbarAttributes) == 5);
// The "sy" of ptdf compiles only while that member is a std::unique_ptr<SY>; the other four rows
// need a TimeSeries pointer. The units are not checked.
static_assert(rows_are_consistent(kBusbarAttributes));

}  // namespace

// Five rows, so the AC line block that follows starts five indices after this one. Among them,
// "output" as a lookup name finds energy_price.
void TARQ_register_busbar_attributes(TypeRegistries* lib) {
  // The display name is derived from the name alone, so ptdf becomes "Ptdf": only the first letter
  // is raised.
  TARQ_register_attribute_block(lib, "busbar", 0, kBusbarAttributes);
}
