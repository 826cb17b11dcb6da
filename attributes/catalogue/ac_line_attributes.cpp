// Attributes of the object type "ac_line": AC lines between two busbars.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/power_system/ac_line.h"

namespace {

using namespace catalogue;
using C = tarq_ac_line;

// clang-format off
constexpr AttributeRow kAcLineAttributes[] = {
    {"txy",    "max_forward_flow",      "",       unit::NONE, unit::MW,   INPUT,  "14.3.4.0", "", false, member<&C::max_forward_flow>(),      NO_FLAG, "Largest flow from the from-busbar to the to-busbar."},
    {"txy",    "max_backward_flow",     "",       unit::NONE, unit::MW,   INPUT,  "14.3.4.0", "", false, member<&C::max_backward_flow>(),     NO_FLAG, "Largest flow from the to-busbar to the from-busbar."},
    {"int",    "n_loss_segments",       "",       unit::NONE, unit::NONE, INPUT,  "14.3.4.0", "", false, member<&C::n_loss_segments>(),       NO_FLAG, "Number of segments that linearise the quadratic loss."},
    {"double", "loss_factor_linear",    "",       unit::NONE, unit::NONE, INPUT,  "14.3.4.0", "", false, member<&C::loss_factor_linear>(),    NO_FLAG, "Loss per unit of the absolute flow."},
    {"double", "loss_factor_quadratic", "",       unit::NONE, unit::NONE, INPUT,  "14.3.4.0", "", false, member<&C::loss_factor_quadratic>(), NO_FLAG, "Loss per unit of the squared flow, linearised in n_loss_segments segments."},
    {"txy",    "flow",                  "output", unit::NONE, unit::MW,   OUTPUT, "14.3.4.0", "", false, member<&C::flow>(),                  NO_FLAG, "Flow on the line, positive from the from-busbar."},
    {"txy",    "forward_loss",          "output", unit::NONE, unit::MW,   OUTPUT, "14.3.4.0", "", false, member<&C::forward_loss>(),          NO_FLAG, "Loss of the forward flow."},
    {"txy",    "backward_loss",         "output", unit::NONE, unit::MW,   OUTPUT, "14.3.4.0", "", false, member<&C::backward_loss>(),         NO_FLAG, "Loss of the backward flow."},
};
// clang-format on
static_assert(std::size(kAcLineAttributes) == 8);
// Compilation stops here when a row's stated data type differs from what its member holds, or when
// its name repeats the name or second name of a row above it. The "int" of n_loss_segments needs
// an int or enum member, and the "txy" rows need a TimeSeries pointer, owned or raw. The empty
// second names of the five inputs cannot clash with a name, because an empty name is refused.
static_assert(rows_are_consistent(kAcLineAttributes));

}  // namespace

// Runs directly after the busbar block, which has five rows: if that block starts at index n,
// these rows take n + 5 to n + 12 and the DC lines start at n + 13. A row inserted or removed here
// moves the public index of each attribute after it.
void TARQ_register_ac_line_attributes(TypeRegistries* lib) {
  // The text must match a type already in the handle's object-type registry, otherwise the first
  // row throws and none of the eight is registered.
  TARQ_register_attribute_block(lib, "ac_line", 0, kAcLineAttributes);
}
