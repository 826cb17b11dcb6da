// Attributes of the object type "scenario": the scenarios of a stochastic optimisation.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/scenario.h"

namespace {

using namespace catalogue;
using C = tarq_scenario;

// clang-format off
constexpr AttributeRow kScenarioAttributes[] = {
    {"int", "scenario_id",     "", unit::NONE, unit::NONE, INPUT, FIRST_RELEASE, "", false, member<&C::scenario_id>(),     NO_FLAG, "Numbered consecutively from 1."},
    {"txy", "probability",     "", unit::NONE, unit::NONE, INPUT, FIRST_RELEASE, "", false, member<&C::probability>(),     NO_FLAG, "Probability (0 to 1) of the scenario; the probabilities of all scenarios add up to 1; only the value at the last time step is used, for every step."},
    {"txy", "common_scenario", "", unit::NONE, unit::NONE, INPUT, FIRST_RELEASE, "", false, member<&C::common_scenario>(), NO_FLAG, "Non-anticipativity: all decisions are equal across scenarios and time steps with equal values."},
    {"txy", "common_history",  "", unit::NONE, unit::NONE, INPUT, FIRST_RELEASE, "", false, member<&C::common_history>(),  NO_FLAG, "The scenario from which a branch of this scenario takes its history."},
};
// clang-format on
static_assert(std::size(kScenarioAttributes) == 4);
// The compiler evaluates this check, so a row that breaks the shared row rules stops the build and
// never reaches registration. The count of 4 above is written by hand and has to change together
// with the table.
static_assert(rows_are_consistent(kScenarioAttributes));

}  // namespace

// Passes the rows on in table order, which is part of the public interface: attribute indices
// follow registration order. A row inserted before probability would move probability and whatever
// is registered after it by one.
void TARQ_register_scenario_attributes(TypeRegistries* lib) {
  // The name has to keep the spelling of the object-type table, where scenario is id 18 with the
  // same legacy kind code 0.
  TARQ_register_attribute_block(lib, "scenario", 0, kScenarioAttributes);
}
