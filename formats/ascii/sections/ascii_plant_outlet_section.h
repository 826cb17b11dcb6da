// The PLANT_OUTLET keyword section of the ASCII model format: an outlet
// waterway that several plants share, in sections with their loss factors.
#pragma once

#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;

// The outlets a model may hold, the sections of an outlet and the plants of
// a section.
inline constexpr int kMaxPlantOutlets = 10;

// Reads the outlet named `name`: a line with the number of sections, then per
// section a line "loss_factor number_of_plants plant_name ...". An unknown
// plant gives message 3429 and is left out; a plant whose outlet line
// differs from the section's first plant gives message 3212. The outlet is
// added to the model's table, and its plants point to it, once all its
// sections were read. An outlet beyond the table's room, or a count of
// sections or plants that is negative or beyond its limit, refuses the
// outlet with message 3535 (status 4); its lines are read past.
BlockResult TARQ_read_plant_outlet_section(AsciiInput& input, std::string_view name);
