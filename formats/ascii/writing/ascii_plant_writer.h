// The PLANT sections of the section form ("save case"): the attributes
// block, which makes the plant's generators and pumps when it is read back,
// the unit priorities, and one block per curve, series or value the plant
// has. The sections of its units follow from their own writers.
#pragma once

#include <cstdio>

class tarq_sys;
struct ObjectRecord;

// Writes the sections of the plant of `record` (nothing for a null record or
// one without its plant); series are taken from the scenario's row.
void TARQ_write_plant_section(const tarq_sys* sys, const ObjectRecord* record, std::FILE* file, const char* separator,
                              int scenario);
