// Stand-ins for the generator production functions and the PQ point arrays
// until they are built: a model that needs one stops with an exception that
// names the capability. Each definition here goes when its real one comes.
#include "core/tarq_core_exception.h"
#include "objects/production/generator.h"
#include "objects/production/generator_functions.h"
#include "objects/production/pq_point_grid.h"

namespace {

[[noreturn]] void not_built(const char* capability, const tarq_generator& generator) {
  throw TarqCoreException("Generator {:s}: {:s} is not available yet", generator.name, capability);
}

}  // namespace

double TARQ_generator_production_from_discharge(tarq_generator& generator, tarq_sys*, double, double) {
  not_built("production from discharge", generator);
}
double TARQ_generator_discharge_from_production(tarq_generator& generator, tarq_sys*, int, double, double, double) {
  not_built("discharge from production", generator);
}
double TARQ_generator_best_efficiency_discharge(tarq_generator& generator, tarq_sys*, int, int, int, double) {
  not_built("best-efficiency discharge", generator);
}
double TARQ_generator_min_discharge_at_head(tarq_generator& generator, tarq_sys*, int, int, int, double) {
  not_built("minimal discharge at a head", generator);
}
double TARQ_generator_max_discharge_at_head(tarq_generator& generator, tarq_sys*, int, int, int, double) {
  not_built("maximal discharge at a head", generator);
}
double TARQ_generator_min_production_at_head(tarq_generator& generator, tarq_sys*, int, int, int, double) {
  not_built("minimal production at a head", generator);
}
double TARQ_generator_max_production_at_head(tarq_generator& generator, tarq_sys*, int, int, int, double) {
  not_built("maximal production at a head", generator);
}
int TARQ_generator_state(const tarq_generator& generator, int, int, bool) {
  not_built("the operating state", generator);
}

// No point array exists before the PQ points are built, so there is none to free.
void TARQ_free_pq_point_array(PqPointArray*) {}
