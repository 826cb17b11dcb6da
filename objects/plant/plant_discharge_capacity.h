// How much water a plant's generators can take at a step of the program: the
// size of the big-M constants of rows that switch the plant's discharge on
// and off.
#pragma once

#include "lp/lp_build.h"

class tarq_plant;

// The sum over the plant's generators of their largest turbine discharge
// (m3/s). An ordinary generator counts only where its "Generator sum
// discharge" column (t, s, plant, generator) exists, so that a generator out
// of the program at that step adds nothing; a generator with needle
// combinations, whose units are its combinations, always counts.
double plant_generator_discharge_capacity(const LpBuilder& lp, const tarq_plant& plant, int t, int s);
