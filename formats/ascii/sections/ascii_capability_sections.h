// The reserve-capability sections of the ASCII model format: a keyword line
// "GEN_RESERVE_CAPABILITY", "PLANT_RESERVE_CAPABILITY",
// "NEEDLE_COMB_RESERVE_CAPABILITY" or "PUMP_RESERVE_CAPABILITY" with a data
// code and the capability's name. The line of the reserve type comes here
// before the attribute-line reader (which would keep the whole value line);
// other data codes come when that reader has not taken the line.
#pragma once

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
struct KeywordLine;

// Finds or creates the capability of the line's name and reads its section.
// "reserve_type_name" takes the first word of the next line, in upper case,
// as the capability's reserve type name (status 4 without a message when no
// line follows), for the four kinds alike. Any other data code is message
// 1218 and one warning.
BlockResult read_reserve_capability_section(AsciiInput& input, const KeywordLine& line);

// Whether the line gives a capability's reserve type: one of the four
// keywords with the data code "reserve_type_name".
bool TARQ_is_reserve_type_line(const KeywordLine& line);
