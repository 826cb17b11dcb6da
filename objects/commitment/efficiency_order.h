// The efficiency order of a plant's generators for the full description,
// where units share head loss in a penstock or the main tunnel: the units
// are ranked at each step (their loading_rank), each one's PQ curve assumes
// the units before it run, and each unit but the last gets an
// adjust-production column that takes off what it loses when the units
// behind it run, linearised in their production.
#pragma once

#include <span>

class tarq_generator;
class tarq_plant;
class tarq_sys;
struct ObjectRecord;
struct UnitCombination;

// Sets the loading_rank of every generator of the plant at (t, s) and head
// H; nothing when the plant is unavailable. Unavailable generators take the
// last positions (the first found the very last), then scheduled ones take
// positions from 0, committed ones the next, generators with a priority rank
// the rank's position, and the rest one at a time by the highest production
// per m3/s of their best point given the water the placed units take (ties:
// the larger production range at the head, then fewer shared conduits).
void TARQ_plant_efficiency_order(tarq_sys* system, const ObjectRecord* plant_record, int t, int s, double head);

// The production (MW) of the plant's generator number g (0-based) when the
// units of `combination` run together at (t, s): scheduled units at their
// schedules, the others at their maximum discharge at their head, the heads
// iterated from the gross head until this generator's moves by at most
// 0.001 m (at most 100 passes). 0 for an empty combination, a combination
// without the generator, or a head below 0.101 m.
double TARQ_generator_production_in_combination(tarq_sys* system, tarq_plant& plant, tarq_generator& generator,
                                                int g, int t, int s, const UnitCombination& combination);

// The "Generator adjust production ub"/"lb" rows of LP unit `unit` (generator
// `generator` in needle combination `needle`, -1 for an ordinary one) at
// (t, s) for plant index p: built only for a unit placed neither last nor
// without position, sharing a conduit with free units, available and not
// scheduled. Each unit placed behind it enters with the production the
// generator loses per MW of that unit's maximum production (`unit_work`,
// indexed by LP unit); the adjust column is widened to the largest total
// loss, and the lb row is relaxed by it when the unit is off.
void pq_adjust_rows(tarq_sys& system, const ObjectRecord* plant_record, tarq_generator& generator, int t, int s,
                    int p, double head, int unit, int needle, std::span<const double> unit_work);

// The plant's number of LP units (generators and further needle
// combinations) and the generator and needle combination of unit u; without
// the unit table every unit is a generator.
int TARQ_plant_lp_unit_count(const tarq_sys* system, const tarq_plant& plant, int p);
int TARQ_plant_unit_generator(const tarq_sys* system, int p, int u, int* needle);
