#include "bidding/bp_combination_steps.h"

#include <string_view>

#include "core/tarq_core_exception.h"

namespace {

[[noreturn]] void not_built(std::string_view operation) {
  throw TarqCoreException("Best-profit combinations are not built yet ({:s})", operation);
}

}  // namespace

void bp_compute_plant(tarq_sys*, ObjectRecord*, BpPlantStep&, int, int, int) { not_built("operating points"); }
void bp_walk_plant_curve(tarq_sys*, ObjectRecord*, int, int, BpPlantStep&, const BpPoint&, int) {
  not_built("plant curve walk");
}
void bp_check_plant_curve(tarq_sys*, ObjectRecord*, int, int) { not_built("plant curve check"); }
