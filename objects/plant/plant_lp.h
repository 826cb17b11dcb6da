// Everything one plant contributes to the program at one time step and
// scenario: where its water goes (the delay to its outlet and the outlet's
// balance rows), the columns and rows of its units, and the plant-level rows
// that couple them. The full description (full iterations) describes units
// by their complete PQ curves with commitment; the incremental one holds the
// commitment of the full iterations.
#pragma once

#include <cstdio>

class tarq_sys;
struct ObjectRecord;

// Builds plant `plant_record` at (t, s). `upstream` is the record above the
// plant (a reservoir, junction, junction gate's upstream object or tunnel);
// `pq_file` the PQ-curve file of the iteration, or null; the units write
// the PQ curves the print settings select into it.
void TARQ_plant_build_lp(tarq_sys& system, const ObjectRecord* upstream, const ObjectRecord* plant_record, int t,
                         int s, std::FILE* pq_file);

// The full and the incremental description; 0.
int plant_lp_full(tarq_sys& system, const ObjectRecord* upstream, const ObjectRecord* plant_record, int t, int s,
                  std::FILE* pq_file);
int plant_lp_incremental(tarq_sys& system, const ObjectRecord* upstream, const ObjectRecord* plant_record, int t,
                         int s, std::FILE* pq_file);
