#include "bidding/bp_combination_steps.h"

#include <string_view>

#include "core/tarq_core_exception.h"

namespace {

[[noreturn]] void not_built(std::string_view operation) {
  throw TarqCoreException("Best-profit combinations are not built yet ({:s})", operation);
}

}  // namespace

void bp_build_candidate_combinations(ObjectRecord*, BpPlantStep&, int, int, int, bool) {
  not_built("candidate combinations");
}
void bp_compute_plant(tarq_sys*, ObjectRecord*, BpPlantStep&, int, int, int) { not_built("operating points"); }
void bp_walk_plant_curve(tarq_sys*, ObjectRecord*, int, int, BpPlantStep&, const BpPoint&, int) {
  not_built("plant curve walk");
}
void bp_check_plant_curve(tarq_sys*, ObjectRecord*, int, int) { not_built("plant curve check"); }
std::string bp_unit_combination_name(const ObjectRecord*, const BpCombination&) {
  not_built("unit-combination names");
}
void bp_find_or_create_unit_combination(tarq_sys*, ObjectRecord*, const BpCombination&) {
  not_built("unit-combination objects");
}
void bp_sort_unit_combinations(tarq_plant&) { not_built("unit-combination order"); }
