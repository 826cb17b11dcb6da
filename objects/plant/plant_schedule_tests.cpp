/*
 * Reduces the questions about a plant's and its generators' schedules to yes or no, dropping the
 * schedule's kind and value.
 */
#include "objects/plant/plant_schedule_tests.h"

#include "objects/plant/plant_state.h"

bool plant_has_schedule(const tarq_plant& plant, int t, int s) {
  int kind = 0;
  double value = 0.0;
  TARQ_plant_schedule(plant, t, s, &kind, &value);
  return kind != 0;
}

bool plant_generators_fixed(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  return TARQ_plant_generators_scheduled(&system, const_cast<ObjectRecord*>(plant_record), t, s) != 0;
}
