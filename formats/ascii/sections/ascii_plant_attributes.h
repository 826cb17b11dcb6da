// The attributes block of a PLANT section: the plant's numbers, its head-loss
// values, and its generators and pumps, which only this block makes.
#pragma once

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
class tarq_plant;

// Reads the block: a line of numbers and unit counts, a line of loss counts,
// delay, production factor and outlet line, then the main and penstock loss
// values. A plant without units gets generators "<plant>_G<i>" and pumps
// "<plant>_P<i>", connected from it; a plant that has units keeps them, and
// the block updates the plant in place. A negative count, a unit count that
// differs from the units the plant has, or a unit name that is taken refuses
// the block with message 3535 (status 4) before anything changes; the block's
// lines are read past all the same.
BlockResult TARQ_read_plant_attributes(AsciiInput& input, tarq_plant& plant);
