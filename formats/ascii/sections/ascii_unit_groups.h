// Group membership of generators and pumps read from their keyword sections:
// reserve groups per reserve type, with a participation series, and
// commitment groups. Both unit kinds join the same way; the groups keep
// their generator and pump members apart.
#pragma once

#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
class tarq_reserve_unit;

// The reserve type (0-7) of a reserve-group data code with the given prefix
// ("gen_" or "pump_"): "<prefix>fcr_n_up_group" 0 ... "<prefix>rr_down_group"
// 7; -1 for any other code.
int reserve_group_code_type(std::string_view prefix, std::string_view code);

// Reads a TXY block of group numbers per time step. Where the truncated
// value is above 0 the series holds 1 and the first such number names the
// reserve group, made when there is none; the series becomes the unit's
// participation for the type and group, and the unit joins the group once.
// A block with no positive value joins nothing. A block status other than 0
// then counts one more error.
BlockResult read_unit_reserve_group(AsciiInput& input, tarq_reserve_unit& unit, int reserve_type);

// Reads a TXY block whose first value names a commitment group, made when
// there is none; the unit joins it once. A block status other than 0 then
// counts one more error.
BlockResult read_unit_commit_group(AsciiInput& input, tarq_reserve_unit& unit);
