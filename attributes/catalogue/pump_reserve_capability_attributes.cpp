// Attributes of the object type "pump_reserve_capability", in registration order.
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/reserve/pump_reserve_capability.h"

namespace {

using namespace catalogue;
using C = tarq_pump_reserve_capability;

// clang-format off
constexpr AttributeRow kRows[] = {
    {"string", "reserve_type_name", "", unit::NONE, unit::NONE, INPUT, "14.4.0.0", "", true,  member<&C::reserve_type_name>(), NO_FLAG, "As for the generator capability."},
    {"txy",    "p_extended",        "", unit::NONE, unit::MW,   INPUT, "14.4.0.0", "", false, member<&C::p_extended>(),        NO_FLAG, "Extended consumption limit for this reserve: above the pump's maximum consumption for a downward reserve, below its minimum for an upward one."},
    {"txy",    "schedule",          "", unit::NONE, unit::MW,   INPUT, "14.4.0.0", "", false, member<&C::schedule>(),          NO_FLAG, "Reserve capacity of this type that the pump must deliver."},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

}  // namespace

// Registers the three rows of kRows under the type name "pump_reserve_capability". The rows go in
// as written above, so their sequence in the array is the registration order and moving a row
// changes it. The table has internal linkage, so other translation units reach it only through
// this call; its static storage keeps the rows alive after the function returns.
void TARQ_register_pump_reserve_capability_attributes(TypeRegistries* lib) { TARQ_register_attribute_block(lib, "pump_reserve_capability", 0, kRows); }
