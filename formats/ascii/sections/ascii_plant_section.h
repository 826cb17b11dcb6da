// The PLANT keyword section of the ASCII model format: the attributes block
// (which makes the plant's generators and pumps), unit priorities, the less
// distribution epsilon, ramping limits, schedules, and membership in
// discharge and bid groups.
#pragma once

#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
struct ObjectRecord;

// Reads the lines of one PLANT line with data code `code` for the plant of
// `record`. Without a time axis nothing is read (message 3493, status 4); an
// unknown data code reads nothing and gives message 1218.
BlockResult TARQ_read_plant_section(AsciiInput& input, ObjectRecord& record, std::string_view code);
