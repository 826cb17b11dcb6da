// Attributes of the object type "system": the system object itself.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "core/tarq_sys.h"

namespace {

using namespace catalogue;
using C = tarq_sys;

// clang-format off
constexpr AttributeRow kSystemAttributes[] = {
    {"xy_array", "cut_output_rhs", "output", unit::NOK, unit::NOK, OUTPUT, FIRST_RELEASE, "", false, member<&C::cut_output_rhs>(), NO_FLAG, "Expected future income of each cut that the model generates, in the order of the cut coefficients written on the reservoirs."},
};
// clang-format on
static_assert(std::size(kSystemAttributes) == 1);
// With a single row, the size check above mainly guards against an attribute slipping in
// unnoticed.
static_assert(rows_are_consistent(kSystemAttributes));

}  // namespace

// Registers an output only, which fits the object-type table: system is one of the types marked as
// not being input.
void TARQ_register_system_attributes(TypeRegistries* lib) {
  // C is tarq_sys, but the public type name is "system"; the string here has to follow the
  // object-type table, not the record's C++ name.
  TARQ_register_attribute_block(lib, "system", 0, kSystemAttributes);
}
