// Attributes of the object type "volume_constraint": limits on the summed volume of the connected reservoirs.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/groups/volume_constraint.h"

namespace {

using namespace catalogue;
using C = tarq_volume_constraint;

// clang-format off
constexpr AttributeRow kVolumeConstraintAttributes[] = {
    {"txy", "min_vol",         "", unit::NONE, unit::MM3,     INPUT, FIRST_RELEASE, "", false, member<&C::min_vol>(),         NO_FLAG, "Lower limit on the summed volume of the connected reservoirs."},
    {"txy", "max_vol",         "", unit::NONE, unit::MM3,     INPUT, FIRST_RELEASE, "", false, member<&C::max_vol>(),         NO_FLAG, "Upper limit on the summed volume."},
    {"txy", "min_vol_penalty", "", unit::NONE, unit::NOK_MM3, INPUT, FIRST_RELEASE, "", false, member<&C::min_vol_penalty>(), NO_FLAG, "Penalty cost for summed volume below min_vol."},
    {"txy", "max_vol_penalty", "", unit::NONE, unit::NOK_MM3, INPUT, FIRST_RELEASE, "", false, member<&C::max_vol_penalty>(), NO_FLAG, "Penalty cost for summed volume above max_vol."},
};
// clang-format on
static_assert(std::size(kVolumeConstraintAttributes) == 4);
// Checked during compilation, like the row count above; a new limit needs both the row and the
// count.
static_assert(rows_are_consistent(kVolumeConstraintAttributes));

}  // namespace

// Registers each limit before the penalties that go with them. With min_vol at 100 Mm3 and two
// connected reservoirs holding 60 and 35 Mm3, the sum is 5 Mm3 too low, and min_vol_penalty is the
// price of each of those 5.
void TARQ_register_volume_constraint_attributes(TypeRegistries* lib) {
  // The unit columns are x and then y: these rows leave x without a unit and put the volume or
  // cost unit in y.
  TARQ_register_attribute_block(lib, "volume_constraint", 0, kVolumeConstraintAttributes);
}
