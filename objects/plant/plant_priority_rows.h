// Generator priority: among the free generators of a plant that have a
// priority rank, one of lower priority may run only while every one of
// higher priority runs. Each ordered pair (a before b) gets the row
// "Generator priority" (t, s, plant, a, b) by generator numbers - 1:
// on(a) - on(b) >= 0, over every LP unit of each generator.
#pragma once

class tarq_plant;
class tarq_sys;

// Full description only; plants of one generator get none. A generator that
// is not free at (t, s), or holds an RR_UP schedule, or has no on-off column
// at t, takes no part.
void plant_generator_priority_rows(tarq_sys& system, const tarq_plant& plant, int t, int s, int p);
