// Warnings of the production code that a system object prints a limited
// number of times: each has its counter in the system's report counters.
#pragma once

class tarq_sys;

// Prints message `number` with the printf arguments when `counter` is 0,
// counts it and folds its kind into the system's run status; later calls
// print nothing. Returns whether it printed.
bool TARQ_print_once(tarq_sys* system, int& counter, int number, ...);
