// Storage-ramping restrictions read from a reservoir's section: period blocks
// of amplitude and non-sequential ramping limits, and flag series for
// restrictions read earlier.
#pragma once

#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
struct ObjectRecord;

// The ramping-restriction data codes of the reservoir section.
enum class ReservoirRampingBlock {
  kDownFlag,
  kUpFlag,
  kFlag,
  kAmplitude,
  kAmplitudeUp,
  kAmplitudeDown,
  kNonSequential,
  kNonSequentialUp,
  kNonSequentialDown,
};

// Reads the block of one ramping-restriction data code for the reservoir of
// `record`.
BlockResult TARQ_read_reservoir_ramping_block(AsciiInput& input, ObjectRecord& record, std::string_view code,
                                              ReservoirRampingBlock kind);
