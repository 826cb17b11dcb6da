// Period blocks of the ASCII model format: a TXY-style header followed by
// rows of start time, end time and value, read into a TtxyBlock.
#pragma once

#include <memory>
#include <string_view>

#include "core/values/txy_period_table.h"
#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
class tarq_sys;

// Reads a period block into `block`, replacing what it held. A missing
// header line leaves it as it was. A
// start text that is neither a digit string nor "MIDNIGHT" gives message 3491,
// one over 19 characters message 3535; a first row off the block start 3438;
// a row starting not after the one before 3437 (each one error; the rows are
// kept).
BlockResult TARQ_read_ascii_ttxy(AsciiInput& input, std::unique_ptr<TtxyBlock>& block);

// Stores row `row` of the block and returns its start: whole time units from
// the block start to the row's times, or the plain numbers after "MIDNIGHT".
// A row whose start is not before its end is reported with message 3437 and
// counted in `counter` only.
int TARQ_ttxy_store_row(tarq_sys* sys, TtxyBlock& block, std::string_view start, std::string_view end, int row,
                        int& counter, double value);
