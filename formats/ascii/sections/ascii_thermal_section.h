// The THERMAL_UNIT section of the ASCII model format. A line is
// "THERMAL_UNIT <unit name> <key>", followed by a TXY block for a series key
// or holding its value as the fourth word for a value key:
//   THERMAL_UNIT U1 name
//   THERMAL_UNIT U1 max_ramping_up_mw 25
// "name" makes the unit (registered with the handle like any object); every
// other key needs the unit.
#pragma once

#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;

// One THERMAL_UNIT line. Status 0 when read; 5 (the read ends, message
// 3535, one error) for "name" of a unit that exists ("THERMAL_UNIT <unit>
// name in line <n>: the unit is named twice. The lines after it are not
// read.") and for any other key of a unit that does not ("THERMAL_UNIT
// <unit> has not been properly defined before attribute <key> was read."); 3 for an unknown key (message 1218
// "Unknown data: <key>.", one warning); 4 for a value key whose value is
// missing or not a number (message 3535 naming the line, one error, the
// member unchanged). `value` is the line's fourth word.
BlockResult TARQ_thermal_read_ascii(AsciiInput& input, std::string_view key, std::string_view unit_name,
                                    std::string_view value);

// The keyword dispatcher's entry: the data code (second word) is the unit's
// name, the name (third word) the key.
BlockResult TARQ_read_thermal_unit_section(AsciiInput& input, std::string_view code, std::string_view name,
                                           std::string_view value);
