/*
 * One thread-local number backs the getter, the setter and the scopes; nested scopes restore their
 * saved values in reverse order.
 */
#include "core/values/gravity.h"

namespace {
thread_local double gravity = kDefaultGravity;
}  // namespace

double TARQ_get_gravity() { return gravity; }

double TARQ_set_gravity(double value) {
  gravity = value;
  return gravity;
}

GravityScope::GravityScope(double value) : saved_(gravity) { gravity = value; }

GravityScope::~GravityScope() { gravity = saved_; }
