// Dynamic PQ segmentation: a unit keeps the point positions it was given at
// each (scenario, time step) and, in later iterations, starts from them
// again with the last solution's discharge added, so that its points gather
// where it runs. A Pelton generator keeps one store per needle combination.
#pragma once

#include <cstdint>

class tarq_generator;
class tarq_plant;
class tarq_sys;
struct PqPointArray;

// In the full description the global "dyn_mip_pq_seg_flag", else the plant's
// series of that name at (t, s); in the incremental description the same
// with "dyn_pq_seg_flag". Any value other than 0 switches it on.
bool TARQ_dynamic_pq_segmentation(const tarq_sys* system, const tarq_plant& plant, int32_t t, int32_t s);

// The store cell of (t, s) of the generator (or of its needle combination
// `needle` for a Pelton generator); null when it has no store or (t, s) lies
// outside it.
PqPointArray** TARQ_pq_points_slot(tarq_sys* system, tarq_generator& unit, int needle, int32_t t, int32_t s);
// The stored positions of (t, s), or null.
const PqPointArray* TARQ_stored_pq_points(tarq_generator& unit, int needle, int32_t t, int32_t s);

// Whether the unit may start from its stored positions of (t, s) (a copy of
// them in *out when it may). Off without dynamic segmentation; in the first
// iteration the store is made (scenarios x steps, all empty) and the answer
// is no; later, yes when positions are stored, unless the unit has a
// schedule while not every unit of the plant has one.
bool TARQ_reusable_pq_points(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s, tarq_generator& unit,
                             int needle, PqPointArray* out);

// Keeps a copy of the positions in the unit's store cell of (t, s), when
// the unit has a store.
void TARQ_keep_pq_points(tarq_sys* system, tarq_generator& unit, int needle, int32_t t, int32_t s,
                         const PqPointArray& positions);
