// Attributes of the object type "inflow_series": inflow series whose inflow enters the cuts of their cut groups.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/cut/inflow_series.h"

namespace {

using namespace catalogue;
using C = cut_inflow_series;

// clang-format off
constexpr AttributeRow kInflowSeriesAttributes[] = {
    {"xy_array", "cut_coeffs",       "",       unit::MM3, unit::NOK_MM3, INPUT,  "14.0.0.3", "", true,  member<&C::cut_coeffs>(),       NO_FLAG, "X values the reference weekly inflow of each cut, y values the cut coefficients, reference value the price at which the cuts were made."},
    {"txy",      "connected_inflow", "output", unit::M3S, unit::M3S,     OUTPUT, "17.9.0",   "", false, member<&C::connected_inflow>(), NO_FLAG, "Total inflow of the reservoirs connected to the inflow series."},
};
// clang-format on
static_assert(std::size(kInflowSeriesAttributes) == 2);
// Runs at compile time, so a row that breaks the catalogue's consistency rules cannot reach
// registration in a built library.
static_assert(rows_are_consistent(kInflowSeriesAttributes));

}  // namespace

// The two rows measure inflow differently: the x values of cut_coeffs are weekly volumes, while
// connected_inflow is a rate in m3/s. They can be compared only after conversion; a steady 1 m3/s
// gives 604,800 m3 in a week.
void TARQ_register_inflow_series_attributes(TypeRegistries* lib) {
  // The order of the table is the order in which the rows are handed over.
  TARQ_register_attribute_block(lib, "inflow_series", 0, kInflowSeriesAttributes);
}
