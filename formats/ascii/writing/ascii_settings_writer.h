// The run settings and the start state in the section form ("save case"):
// the OPTIMIZATION sections (horizon, time resolution and the older settings
// keywords) and the STARTRES section, read back by the OPTIMIZATION,
// attribute-line and STARTRES readers.
#pragma once

#include <cstdio>

#include "formats/ascii/writing/ascii_object_selection.h"

class tarq_sys;

// Writes every OPTIMIZATION section; nothing when the system has no settings.
void TARQ_write_optimization_sections(const tarq_sys* sys, std::FILE* file, const char* separator);

// Writes the STARTRES section of every reservoir, or with a selection of the
// selected ones; nothing when the model has no reservoir. The header's unit
// (MM3, or METER when the first reservoir of the table took its start value
// as a level) is the unit of every value written.
void TARQ_write_startres_section(tarq_sys* sys, std::FILE* file, const char* separator,
                                 const ObjectSelection* selection);
