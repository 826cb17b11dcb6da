// Attributes of the object type "gen_reserve_capability", in registration order.
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/reserve/gen_reserve_capability.h"

namespace {

using namespace catalogue;
using C = tarq_gen_reserve_capability;

// clang-format off
constexpr AttributeRow kRows[] = {
    {"string", "reserve_type_name", "", unit::NONE, unit::NONE, INPUT, "14.4.0.0", "", true,  member<&C::reserve_type_name>(), NO_FLAG, "The reserve product: one of 'FCR_N_UP', 'FCR_N_DOWN', 'FCR_D_UP', 'FCR_D_DOWN', 'FRR_UP', 'FRR_DOWN', 'RR_UP', 'RR_DOWN', in any letter case."},
    {"txy",    "p_extended",        "", unit::NONE, unit::MW,   INPUT, "14.4.0.0", "", false, member<&C::p_extended>(),        NO_FLAG, "Extended production limit for this reserve: above the generator's maximum production for an upward reserve, below its minimum for a downward one. For an FCR reserve it also stands in for the generator's p_fcr_max or p_fcr_min where those are not given."},
    {"txy",    "schedule",          "", unit::NONE, unit::MW,   INPUT, "14.4.0.0", "", false, member<&C::schedule>(),          NO_FLAG, "Reserve capacity of this type that the generator must deliver."},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

}  // namespace

// The rows of one object belong together, since reserve_type_name decides how p_extended is read.
// For a generator with a production range of 20 to 100 MW, a p_extended of 110 suits FRR_UP,
// because it lies above the maximum, while FRR_DOWN needs a value below 20, such as 10. Changing
// the reserve type therefore means checking the limit again. The schedule row is an obligation to
// deliver, not a result.
void TARQ_register_gen_reserve_capability_attributes(TypeRegistries* lib) { TARQ_register_attribute_block(lib, "gen_reserve_capability", 0, kRows); }
