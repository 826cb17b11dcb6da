// A time delay (in the unit of the setting "time_delay_unit") as a whole
// number of time steps from a given step.
#pragma once

class tarq_sys;

// The number of steps after which water released in step t arrives: the
// smallest k >= 1 for which steps t .. t+k together last longer than the
// delay (converted to the axis' unit and truncated), or the steps left in
// the horizon when they never do. 0 for a delay that is not positive, a
// step t outside the horizon, or a step t longer than the delay.
//
// Delays need steps of one length: the first positive delay asked for
// compares the step lengths once, and when two consecutive steps differ
// every delay of the system is 0 from then on, for the life of the system
// object.
int time_delay_steps(tarq_sys& system, double delay, int t);
