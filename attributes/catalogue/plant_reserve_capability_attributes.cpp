// Attributes of the object type "plant_reserve_capability", in registration order.
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/reserve/plant_reserve_capability.h"

namespace {

using namespace catalogue;
using C = tarq_plant_reserve_capability;

// clang-format off
constexpr AttributeRow kRows[] = {
    {"string", "reserve_type_name", "", unit::NONE, unit::NONE, INPUT, "14.4.0.0", "", true,  member<&C::reserve_type_name>(), NO_FLAG, "As for the generator capability."},
    {"txy",    "p_gen_extended",    "", unit::NONE, unit::MW,   INPUT, "14.4.0.0", "", false, member<&C::p_gen_extended>(),    NO_FLAG, "Extended limit for this reserve over the plant's generators together. It binds only below the sum of the generators' p_extended."},
    {"txy",    "p_pump_extended",   "", unit::NONE, unit::MW,   INPUT, "14.4.0.0", "", false, member<&C::p_pump_extended>(),   NO_FLAG, "The same over the plant's pumps, binding only below the sum of the pumps' p_extended."},
    {"txy",    "schedule",          "", unit::NONE, unit::MW,   INPUT, "14.4.0.0", "", false, member<&C::schedule>(),          NO_FLAG, "Reserve capacity of this type that all generators and pumps of the plant must deliver together."},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

}  // namespace

// Passes the whole table in one call, so a new attribute needs only a new row in kRows and no
// change here. The rows stand in registration order, so moving one changes the order in which the
// block presents them. kRows is a constexpr array at namespace scope and lives as long as the
// program, so pointers into it stay valid after this function returns. No row count is asserted
// for this table, unlike the one for production_group.
void TARQ_register_plant_reserve_capability_attributes(TypeRegistries* lib) { TARQ_register_attribute_block(lib, "plant_reserve_capability", 0, kRows); }
