// The RESERVOIR section of the ASCII model format: one block per data code
// (the attributes line, curves, constraint and ramping series, the cut
// correction, storage-ramping restrictions), stored on the reservoir of the
// record with its unit checks.
#pragma once

#include <memory>
#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
struct CutCorrection;
struct ObjectRecord;

// Reads the block of one data code for the reservoir of `record`; the worst
// message kind printed and the errors and warnings counted. Before the model
// has its time axis nothing is read (message 3493, status 4).
BlockResult TARQ_read_reservoir_section(AsciiInput& input, ObjectRecord& record, std::string_view code);

// A cut correction block: a unit line and a value line. Null when either line
// is missing (the input ended) or the value line holds no number.
std::unique_ptr<CutCorrection> TARQ_read_cut_correction(AsciiInput& input);
