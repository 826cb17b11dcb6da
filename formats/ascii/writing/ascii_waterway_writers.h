// The GATE, JUNCTION and JUNCTION_GATE sections of the section form ("save
// case"): each object's attributes line with the fields its reader reads,
// then its curves and series.
#pragma once

#include <cstdio>

struct ObjectRecord;

// The gate of `record`: attributes, flow limits, discharge functions,
// schedule and the remaining series (nothing for a record without its gate).
void TARQ_write_gate_section(const ObjectRecord* record, std::FILE* file, const char* separator, int scenario);

// The junction of `record`: attributes line and one loss factor per line.
void TARQ_write_junction_section(const ObjectRecord* record, std::FILE* file, const char* separator);

// The junction gate of `record`: attributes, loss factors and schedule.
void TARQ_write_junction_gate_section(const ObjectRecord* record, std::FILE* file, const char* separator,
                                      int scenario);
