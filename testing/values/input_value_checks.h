// Every number of every input attribute of the model's objects, judged by
// what the program can carry and by its attribute's physical range (the
// rules of input_value_rules.h), and the run settings given as attributes,
// by their ranges (core/settings/setting_ranges.h).
#pragma once

class tarq_sys;

// For scenario s (0-based): the series rows that scenario reads (a row
// shared with scenario 0 is judged with scenario 0 only) and, with
// scenario 0, every other value. Sets both counters to 0.
//
// A number of 1e20 or more (the schedule markers and "not given" in series
// aside), a double not given where the program needs a number, a curve
// point not given, and a number outside its range are errors (3535) naming
// the object, the attribute, the value and where it stands. A penalty or
// start cost below 0, and a cost setting below 0, is set to 0 with warning
// 3272. Needs the interface handle of the system; without one nothing is
// judged.
int TARQ_check_input_values(tarq_sys* system, int s, int& errors, int& warnings);
