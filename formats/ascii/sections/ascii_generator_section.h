// The GENERATOR, NEEDLE_COMB and PUMP keyword sections of the ASCII model
// format. The units themselves are made by their plant's attributes block;
// these sections fill them, make the needle combinations of a Pelton
// generator, split generator schedules, and join units to reserve and
// commitment groups.
#pragma once

#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
struct ObjectRecord;

// Generator `number` (from 1) of the plant of `record`. Without a time axis
// nothing is read (message 3493); a number beyond the plant's generators
// gives message 3426 and reads nothing; an unknown data code gives 1218.
BlockResult TARQ_read_generator_section(AsciiInput& input, ObjectRecord& record, std::string_view code, int number);

// Needle combination `needle` of generator `number` of the plant. A generator
// number beyond the plant's gives message 3426; a needle number beyond the
// generator's needle combinations refuses the attributes line with message
// 3535 (status 4), the line read past.
BlockResult TARQ_read_needle_comb_section(AsciiInput& input, ObjectRecord& record, std::string_view code, int number,
                                          int needle);

// Pump `number` (from 1) of the plant. A number beyond the plant's pumps
// gives message 3427 and reads nothing; an unknown data code gives 1218.
BlockResult TARQ_read_pump_section(AsciiInput& input, ObjectRecord& record, std::string_view code, int number);
