// Checks of the inputs of a plant's discharge ramping over past time
// windows: the discharge history the windows reach back into, the eight
// ramping curves against the depth of that history, and the four period
// curves against the start offsets of their periods.
#pragma once

class tarq_plant;
class tarq_sys;

// Sets both counters; returns the kind of the last message printed, 0 when
// none.
int TARQ_check_discharge_ramping_curves(tarq_sys* system, tarq_plant& plant, int& errors, int& warnings);
