/*
 * Ends a call to bp_compute_plant with a TarqCoreException whose message names the operating
 * points; no argument is read.
 */
#include "bidding/bp_combination_steps.h"

#include <string_view>

#include "core/tarq_core_exception.h"

namespace {

[[noreturn]] void not_built(std::string_view operation) {
  throw TarqCoreException("Best-profit combinations are not built yet ({:s})", operation);
}

}  // namespace

void bp_compute_plant(tarq_sys*, ObjectRecord*, BpPlantStep&, int, int, int) { not_built("operating points"); }
