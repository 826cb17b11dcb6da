#include "objects/production/unit_links.h"

#include "core/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "objects/production/generator.h"

// The generator's links to its plant and needle combinations come with the
// plant and generator objects; until then a model that needs them is
// refused by name instead of being evaluated without them.

tarq_plant* TARQ_unit_plant(const tarq_generator* /*generator*/) { return nullptr; }

tarq_needle_comb* TARQ_unit_needle_comb(const tarq_generator* generator, int32_t /*i*/) {
  if (generator->type == 8) {
    throw TarqCoreException("Generator {:s}: needle combinations are not available yet", generator->name);
  }
  return nullptr;
}

bool TARQ_unit_iterates_needle_combs(const tarq_generator* generator, int32_t* count) {
  *count = 0;
  if (generator->type == 8 && (!generator->turb_eff_curves || generator->turb_eff_curves->empty())) {
    throw TarqCoreException("Generator {:s}: needle combinations are not available yet", generator->name);
  }
  return false;
}

void TARQ_unit_lend_needle_comb(tarq_generator* generator, int32_t /*i*/) {
  throw TarqCoreException("Generator {:s}: needle combinations are not available yet", generator->name);
}

void TARQ_unit_return_needle_comb(tarq_generator* /*generator*/) {}

double TARQ_unit_outlet_level(tarq_sys* /*system*/, const tarq_generator* generator, int32_t /*t*/, int32_t /*s*/) {
  throw TarqCoreException("Generator {:s}: the water level below the plant is not available yet", generator->name);
}

bool TARQ_unit_full_description(const tarq_sys* system) { return system->settings->plant_code < 2; }

std::vector<int32_t> TARQ_unit_lower_convex_hull(double* /*x*/, const double* /*y*/, int32_t /*n*/) {
  throw TarqCoreException("The lower convex hull of pump curves is not available yet");
}
