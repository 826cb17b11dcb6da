// Attributes of the object type "interlock_constraint": limits on how many connected tunnels may be open at once.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/tunnel/interlock_constraint.h"

namespace {

using namespace catalogue;
using C = tarq_interlock_constraint;

// clang-format off
constexpr AttributeRow kInterlockConstraintAttributes[] = {
    {"txy",    "min_open",             "input", unit::NONE, unit::NONE, INPUT, "13.5.1.a", "", false, member<&C::min_open>(),             NO_FLAG, "Least number of connected objects open at the same time."},
    {"txy",    "max_open",             "input", unit::NONE, unit::NONE, INPUT, "13.5.1.a", "", false, member<&C::max_open>(),             NO_FLAG, "Largest number of connected objects open at the same time."},
    {"double", "forward_switch_time",  "input", unit::NONE, unit::NONE, INPUT, "13.5.4.d", "", false, member<&C::forward_switch_time>(),  NO_FLAG, "Hours the plant below stays stopped after tunnels connected to the constraint close."},
    {"double", "backward_switch_time", "input", unit::NONE, unit::NONE, INPUT, "13.5.4.d", "", false, member<&C::backward_switch_time>(), NO_FLAG, "Hours the plant below stays stopped after tunnels connected from the constraint close."},
};
// clang-format on
static_assert(std::size(kInterlockConstraintAttributes) == 4);
// Checks the content of the rows while compiling; the assert above it fixes their number at 4, so
// a new row needs both to hold.
static_assert(rows_are_consistent(kInterlockConstraintAttributes));

}  // namespace

// The open limits are series and can differ between time steps. With three connected tunnels,
// min_open 1 and max_open 2 rule out both all closed and all open, and equal values fix the exact
// number open. The two switch times are single values in hours, which only their descriptions
// tell, as their unit columns hold NONE. They differ by the direction of the connection: to the
// constraint for forward, from it for backward.
void TARQ_register_interlock_constraint_attributes(TypeRegistries* lib) {
  // Both switch times and both open limits are bound without a flag field.
  TARQ_register_attribute_block(lib, "interlock_constraint", 0, kInterlockConstraintAttributes);
}
