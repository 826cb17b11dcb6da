// What the keyword-section readers share: counting the messages they print
// into a block result, and the time axis they need before reading values.
#pragma once

#include <string_view>

#include "formats/ascii/ascii_value_blocks.h"

class tarq_sys;

// Adds a printed message of kind `kind` to the result: an error (counted as
// such) or else a warning when the kind is 2 or 3; the status takes the kind.
void count_message(BlockResult& result, int kind, bool error);
// Adds a part's counts and status to the total.
void add_block_result(BlockResult& total, const BlockResult& part);
// A block reader succeeded: status 0, 2, 3 or 4.
bool block_succeeded(const BlockResult& result);

// The model has its time axis, built from the settings' time resolution when
// only that was given; otherwise message 3493 is counted as an error (status
// 4) and false returned: the section reads nothing.
bool section_has_time_axis(tarq_sys* sys, BlockResult& result);

// Prints message 3535 with the text and counts it as an error (status 4).
void section_error(tarq_sys* sys, std::string_view text, BlockResult& result);
