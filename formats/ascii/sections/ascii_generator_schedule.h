// A generator's schedule as read from its GENERATOR section: the schedule
// markers 1e41, 1e42 and 1e43 (best, maximal and minimal discharge) are
// discharge targets, so they move from the production schedule to a
// discharge schedule in M3/S, and a schedule flag series is split the same
// way.
#pragma once

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
class tarq_generator;

// Reads the production schedule; markers go to the discharge schedule (not
// given elsewhere) and leave the production schedule not given there; each
// schedule with unset values gets its flag series. Units are checked.
BlockResult read_generator_schedule(AsciiInput& input, tarq_generator& generator);

// Reads the schedule flag series. When the discharge schedule holds markers
// the flags are split: the discharge flag takes them where the discharge
// schedule is given, the production flag where the production schedule is
// given, each 0 elsewhere. Units are checked.
BlockResult read_generator_schedule_flag(AsciiInput& input, tarq_generator& generator);
