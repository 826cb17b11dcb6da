// Attributes of the object type "needle_comb_reserve_capability", in registration order.
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/reserve/needle_comb_reserve_capability.h"

namespace {

using namespace catalogue;
using C = tarq_needle_comb_reserve_capability;

// clang-format off
constexpr AttributeRow kRows[] = {
    {"string", "reserve_type_name", "", unit::NONE, unit::NONE, INPUT, "14.4.0.0", "", true,  member<&C::reserve_type_name>(), NO_FLAG, "As for the generator capability."},
    {"txy",    "p_extended",        "", unit::NONE, unit::MW,   INPUT, "14.4.0.0", "", false, member<&C::p_extended>(),        NO_FLAG, "Extended production limit of the needle combination for this reserve: above its maximum for an upward reserve, below its minimum for a downward one."},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

}  // namespace

// Registers two rows that only make sense together, since the reserve type decides on which side
// of the normal range p_extended lies. For a combination that runs from 40 to 100 MW, an upward
// reserve might have 105 and a downward one 35. The same series is the combination's fallback when
// its own FCR limits are absent, so its meaning must stay in step with p_fcr_min and p_fcr_max of
// "needle_combination".
void TARQ_register_needle_comb_reserve_capability_attributes(TypeRegistries* lib) { TARQ_register_attribute_block(lib, "needle_comb_reserve_capability", 0, kRows); }
