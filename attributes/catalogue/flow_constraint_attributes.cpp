// Attributes of the object type "flow_constraint": its minimum and maximum
// flow series. They were added after the catalogue's blocks were fixed, so
// they follow the last block and no public attribute index moves.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "attributes/catalogue/units.h"
#include "objects/waterways/flow_constraint.h"

namespace {

using namespace catalogue;
using C = tarq_flow_constraint;

// clang-format off
constexpr AttributeRow kFlowConstraintAttributes[] = {
    {"txy", "min_flow", "input", unit::M3S, unit::M3S, INPUT, "17.10.1", "", false, member<&C::min_flow>(), NO_FLAG, "Min flow per time step, in m3/s."},
    {"txy", "max_flow", "input", unit::M3S, unit::M3S, INPUT, "17.10.1", "", false, member<&C::max_flow>(), NO_FLAG, "Max flow per time step, in m3/s."},
};
// clang-format on
static_assert(std::size(kFlowConstraintAttributes) == 2);
static_assert(rows_are_consistent(kFlowConstraintAttributes));

}  // namespace

void TARQ_register_flow_constraint_attributes(tarq_lib_system* lib) {
  TARQ_register_attribute_block(lib, "flow_constraint", 0, kFlowConstraintAttributes);
}
