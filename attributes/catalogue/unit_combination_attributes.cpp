// Attributes of the object type "unit_combination", in registration order.
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/commitment/unit_combination.h"

namespace {

using namespace catalogue;
using C = BP::TARQ_UNIT_COMBINATION;

// clang-format off
constexpr AttributeRow kRows[] = {
    {"int",       "n_units",         "output", unit::NONE, unit::NONE,   OUTPUT, "17.3.0",      "", false, member<&C::n_units>(),         NO_FLAG, "Number of generators in the combination."},
    {"int_array", "unit_is_in_comb", "output", unit::NONE, unit::NONE,   OUTPUT, "17.9.0",      "", false, member<&C::unit_is_in_comb>(), NO_FLAG, "One entry per generator of the plant, 1 where the generator belongs to the combination."},
    {"xyt",       "discharge",       "output", unit::MW,   unit::M3S,    OUTPUT, FIRST_RELEASE, "", false, member<&C::discharge>(),       NO_FLAG, "Discharge of the combination for each production level, written by the best-profit computation, as marginal_cost and average_cost."},
    {"xyt",       "marginal_cost",   "output", unit::MW,   unit::NOK_MW, OUTPUT, FIRST_RELEASE, "", false, member<&C::marginal_cost>(),   NO_FLAG, "Marginal cost."},
    {"xyt",       "average_cost",    "output", unit::MW,   unit::NOK_MW, OUTPUT, FIRST_RELEASE, "", false, member<&C::average_cost>(),    NO_FLAG, "Average cost."},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

}  // namespace

// Registers outputs only, as unit combinations are made by the system and not by the host. For a
// plant of four generators, a combination of the first and the third has n_units 2 and
// unit_is_in_comb 1, 0, 1, 0, so the sum of the array equals n_units. The three curve attributes
// share MW as their x unit and differ in y: m3/s for the discharge, NOK/MW for the two costs. Keep
// the row order, since it sets the public indices.
void TARQ_register_unit_combination_attributes(TypeRegistries* lib) { TARQ_register_attribute_block(lib, "unit_combination", 0, kRows); }
