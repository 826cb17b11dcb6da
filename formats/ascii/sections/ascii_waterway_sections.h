// The keyword sections of the waterway objects other than reservoirs: GATE,
// TUNNEL, JUNCTION, JUNCTION_GATE, RIVER and CREEK_INTAKE. Each reader reads
// the block of one data code for its object and returns the worst message
// kind it met with the errors and warnings it counted; an unknown data code
// gives message 1218 and reads no line. Values missing at the end of a fixed
// line keep what they had.
#pragma once

#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
struct ObjectRecord;

// Junctions hold at most this many inputs, junction gates this many branches.
inline constexpr int kMostJunctionInputs = 15;

// `record` is the gate's.
BlockResult TARQ_read_gate_section(AsciiInput& input, ObjectRecord& record, std::string_view code);
// `record` is the tunnel's.
BlockResult TARQ_read_tunnel_section(AsciiInput& input, ObjectRecord& record, std::string_view code);
// The river of that name, made when there is none.
BlockResult TARQ_read_river_section(AsciiInput& input, std::string_view name, std::string_view code);

// The junction, junction-gate and creek-intake readers take the record of
// the object named `name`, or null when there is none: an "attributes" block
// then makes the object through the factory (a junction or junction gate
// once its line has been read and accepted), while an existing one is
// updated in place; any other data code of a missing object reads nothing.
// The junction's and the creek intake's flow series need the model's time
// axis: the caller makes sure it is there.
BlockResult TARQ_read_junction_section(AsciiInput& input, ObjectRecord* record, std::string_view name,
                                       std::string_view code);
BlockResult TARQ_read_junction_gate_section(AsciiInput& input, ObjectRecord* record, std::string_view name,
                                            std::string_view code);
// A creek intake's first output is a junction of its name, made by the first
// block read for it.
BlockResult TARQ_read_creek_intake_section(AsciiInput& input, ObjectRecord* record, std::string_view name,
                                           std::string_view code);
