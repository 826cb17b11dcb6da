// Attributes of the object type "cut_group": water-value cuts over the connected reservoirs.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/cut/cut_group.h"

namespace {

using namespace catalogue;
using C = cut_group;

// clang-format off
constexpr AttributeRow kCutGroupAttributes[] = {
    {"xy_array", "rhs",              "",       unit::NONE, unit::NOK,  INPUT,  FIRST_RELEASE, "", true,  member<&C::rhs>(),              NO_FLAG, "Right-hand side (expected future income) of each cut; with price-dependent cuts one xy per price level, the price as its reference value."},
    {"txy",      "end_value",        "output", unit::NONE, unit::NOK,  OUTPUT, "14.0.0.1",    "", false, member<&C::end_value>(),        NO_FLAG, "Future expected income of the system in the cut group."},
    {"txy",      "binding_cut_up",   "output", unit::NONE, unit::NONE, OUTPUT, "14.0.0.1",    "", false, member<&C::binding_cut_up>(),   NO_FLAG, "Zero-based number of the binding cut at the price level nearest above the average price, as the last value of the series; -1 when no cut lies above; with price-independent cuts the binding cut of the group."},
    {"txy",      "binding_cut_down", "output", unit::NONE, unit::NONE, OUTPUT, "14.0.0.1",    "", false, member<&C::binding_cut_down>(), NO_FLAG, "Zero-based number of the binding cut at the price level nearest below the average price, as the last value of the series; -1 when there is none or the cuts are price-independent."},
};
// clang-format on
static_assert(std::size(kCutGroupAttributes) == 4);
// Evaluated at compile time over the constexpr rows, so an inconsistent row is a build error. It
// complements the count assert, which notices a missing or extra row but says nothing of a row's
// content.
static_assert(rows_are_consistent(kCutGroupAttributes));

}  // namespace

// The two binding_cut rows use zero-based numbers, so 0 is a real cut and only -1 means none; a
// reader must not treat 0 as empty. With price levels 20, 30 and 40 and an average price of 33,
// binding_cut_up refers to the level 40 and binding_cut_down to the level 30. With
// price-independent cuts the up row carries the group's binding cut and the down row -1.
void TARQ_register_cut_group_attributes(TypeRegistries* lib) {
  // The result rows are series, and the cut number is to be read from the last value, not the
  // first.
  TARQ_register_attribute_block(lib, "cut_group", 0, kCutGroupAttributes);
}
