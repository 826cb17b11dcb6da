// Value blocks of the ASCII model format: the TXY block of a time series and
// the XY block of a curve, each a header line followed by point lines for as
// long as the lines pass is_data_line. The line that ends a block is handed
// back to the input for the caller.
#pragma once

#include <memory>

class AsciiInput;
class TimeSeries;
class XY;

// Counts and status of one block read: errors and warnings reported, and the
// worst message kind (TARQ_worst_status).
struct BlockResult {
  int errors = 0;
  int warnings = 0;
  int status = 0;
};

// Reads one TXY block into a new series in `slot` (replacing what it held):
// values into row `row`, the series scenario-dependent when asked. A start
// text that is neither a digit string nor "MIDNIGHT" gives message 3491, a
// start text over 19 characters message 3535, a first point off the start
// 3438, a point not after the one before 3437 (each one error; the points are
// still read, so the input stays in step). The header's count only sizes
// the series: the point lines decide (Pts 0 too). Nothing happens at the end
// of the input.
BlockResult read_timeseries_data(AsciiInput& input, std::unique_ptr<TimeSeries>& slot, bool scenario_dependent,
                                 int row);

// Reads a TXY block as the whole series (scenario 0) or as scenario row
// `scenario` of the series in `slot`, and aligns it with the model's time
// axis: a "MIDNIGHT" series starts on the axis' first day and is re-sampled
// onto the axis (times the step length with `rescale`); a series that is
// not cyclic (period 0) holds its last point to the end of the horizon. Without an axis but
// with the settings' time-resolution series the axis is built first (and the
// series re-sampled onto it, unless it is that time-resolution series);
// without either, message 3493. A scenario row needs a series in the slot and
// a scenario below the model's scenario count, else message 3535 (the block
// is read and dropped); with `scenario_flag` off the slot is emptied.
BlockResult read_txy_attribute(AsciiInput& input, std::unique_ptr<TimeSeries>& slot, bool rescale,
                               bool scenario_flag, int scenario);

// Reads past one TXY block without reading its values and without a message
// (data that is to be ignored).
void skip_txy_block(AsciiInput& input);

// Reads one XY block; null at the end of the input. The points are taken as
// written (neither order nor count is tested).
std::unique_ptr<XY> read_xy_block(AsciiInput& input);
