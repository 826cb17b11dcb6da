// An ordinary generator in the incremental description of the program at
// one time step and scenario. The commitment of the full iterations is held
// (a generator whose working commitment is 0 is unavailable), so a built
// generator must run between its limits: the same discharge segments,
// "P-Q relation", water, cost, production and busbar terms as the full
// description (generator_lp.h), without on-off, start, stop, strict
// uploading or adjust-production columns, on a PQ curve of n_seg_down and
// n_seg_up segments around the best-efficiency point.
#pragma once

#include <cstdio>

#include "objects/generator/generator_lp.h"

// Builds generator g of the plant for (t, s); 1 when built, 0 when the unit
// is unavailable or has no PQ curve at the step. Writes the unit's smallest
// and largest production at the head into its work values, also for an
// unavailable unit that only its schedule or limits take out.
int pq_build_generator_incremental(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s,
                                   std::FILE* pq_file, const PlantWaterLinks& links);
