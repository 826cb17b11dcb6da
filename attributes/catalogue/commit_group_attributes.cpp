// Attributes of the object type "commit_group": groups of generators and pumps bound by commitment exclusion rows.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/commitment/commit_group.h"

namespace {

using namespace catalogue;
using C = tarq_commit_group;

// clang-format off
constexpr AttributeRow kCommitGroupAttributes[] = {
    {"txy", "deactivate_exclusion_flag", "", unit::NONE, unit::NONE, INPUT, "14.0.0.1", "", false, member<&C::deactivate_exclusion_flag>(), NO_FLAG, "1 deactivates the commitment exclusion rows of the group."},
};
// clang-format on
static_assert(std::size(kCommitGroupAttributes) == 1);
static_assert(rows_are_consistent(kCommitGroupAttributes));

}  // namespace

void TARQ_register_commit_group_attributes(TypeRegistries* lib) {
  TARQ_register_attribute_block(lib, "commit_group", 0, kCommitGroupAttributes);
}
