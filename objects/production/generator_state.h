// The operating state of a generator at a time step: 3 before the horizon,
// 1 in maintenance, 0 when schedules are ignored, else 1 (a zero limit or
// schedule), 3 (scheduled), 2 (committed) or 0 (free).
#pragma once

class tarq_generator;

int TARQ_generator_state(const tarq_generator& generator, int t, int s, bool ignore_schedules);
