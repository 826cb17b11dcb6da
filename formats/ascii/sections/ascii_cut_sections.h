// The water-value cut sections: TARQ_WATER_VALUES (the old cut format,
// reservoirs addressed by module numbers through the reservoir name list),
// CUTORDER (which term of an extended cut belongs to which module and inflow
// series) and TARQ_EXT_WATER_VALUES (one extended cut per line). They make
// the cut groups, the reservoirs' cut coefficients and the cut inflow series.
// CUTORDER and TARQ_EXT_WATER_VALUES read the rest of the input.
#pragma once

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;

// Cut sets up to the number -1. Without a reservoir name list the pending
// message 1411, at the end of the input before -1 the pending message 1412
// (both status 5). Every reservoir that got no cuts gives message 3238. A
// negative count or more than 500 modules refuses the rest of the section
// (message 3535; its number lines are passed over).
BlockResult TARQ_read_cuts_old_format(AsciiInput& input);
// Replaces the cut-order table by the rows that follow (term number above 0).
BlockResult TARQ_read_cut_order(AsciiInput& input);
// Removes cut groups read in the old format, then makes one cut group of
// the cuts that follow. Without a reservoir name list nothing is changed and
// message 3535 is given; a cut line with a negative or missing count is
// refused with message 3535 and passed over.
BlockResult TARQ_read_ext_water_values(AsciiInput& input);
