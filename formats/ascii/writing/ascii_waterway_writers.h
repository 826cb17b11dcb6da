// The GATE, JUNCTION, JUNCTION_GATE, TUNNEL, RIVER and CREEK_INTAKE sections
// of the section form ("save case"): each object's attributes line with the
// fields its reader reads, then its curves and series.
#pragma once

#include <cstdio>

struct ObjectEntry;
struct ObjectRecord;
class tarq_sys;

// The gate of `record`: attributes, flow limits, discharge functions,
// schedule and the remaining series (nothing for a record without its gate).
void TARQ_write_gate_section(const ObjectRecord* record, std::FILE* file, const char* separator, int scenario);

// The junction of `record`: attributes line and one loss factor per line.
void TARQ_write_junction_section(const ObjectRecord* record, std::FILE* file, const char* separator);

// The junction gate of `record`: attributes, loss factors and schedule.
void TARQ_write_junction_gate_section(const ObjectRecord* record, std::FILE* file, const char* separator,
                                      int scenario);

// The tunnel, river and creek intake of `entry`: the attributes line that
// makes the object as its section does, the tunnel's series that are no
// attributes, then the attribute lines of its other values. A creek intake
// that does not feed a junction of its own name (one made by the interface)
// is declared instead, since its attributes line would make that junction.
void TARQ_write_tunnel_section(tarq_sys* sys, const ObjectEntry& entry, std::FILE* file, const char* separator,
                               int scenario);
void TARQ_write_river_section(tarq_sys* sys, const ObjectEntry& entry, std::FILE* file, const char* separator);
void TARQ_write_creek_intake_section(tarq_sys* sys, const ObjectEntry& entry, std::FILE* file,
                                     const char* separator);
