// Stand-in for the generator's operating state until it is built: a model
// that asks it stops with an exception naming the capability.
#include "core/tarq_core_exception.h"
#include "objects/production/generator.h"
#include "objects/production/generator_state.h"

int TARQ_generator_state(const tarq_generator& generator, int, int, bool) {
  throw TarqCoreException("Generator {:s}: the operating state is not available yet", generator.name);
}
