#include "core/values/gravity.h"

namespace {
double gravity = kDefaultGravity;
}  // namespace

double TARQ_get_gravity() { return gravity; }

double TARQ_set_gravity(double value) {
  gravity = value;
  return gravity;
}
