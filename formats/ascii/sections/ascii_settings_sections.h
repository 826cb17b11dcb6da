// The sections of the run settings: OPTIMIZATION (and GLOBAL_SETTINGS) with
// the horizon, the time resolution and the older settings keywords,
// SIMULATION with the simulator's output steps, and STARTRES with the start
// state of the reservoirs. Each reader returns the worst message kind it met
// and counts its errors and warnings.
#pragma once

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
struct KeywordLine;

// OPTIMIZATION / GLOBAL_SETTINGS: dispatches on the data code; a missing
// value line gives message 3400 (status 5), an unknown code message 1218.
BlockResult TARQ_read_optimization_section(AsciiInput& input, const KeywordLine& line);
// SIMULATION: "output_time_resolution" and its TXY block.
BlockResult TARQ_read_simulation_section(AsciiInput& input, const KeywordLine& line);
// STARTRES <count> <unit>: count lines of reservoir name and start value, a
// level with the unit word "meter", "METER" or "Meter", else a volume. An
// unknown reservoir gives message 3452 and reading goes on.
BlockResult TARQ_read_startres_section(AsciiInput& input, const KeywordLine& line);
