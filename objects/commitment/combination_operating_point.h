// The operating point of a unit combination of a plant at a head: every
// unit's discharge by its schedule or by the point kind (for kind 0 the best
// split of a total discharge), the heads from the summed flows, repeated
// until no unit's head moves by more than 0.001 m.
#pragma once

#include <cstdint>
#include <memory>

class tarq_plant;
class tarq_sys;
struct UnitCombination;
struct UnitCombinationTable;

// The head of each listed generator (1-based numbers) for the given
// discharges, every other unit of the plant standing still, from the gross
// head; returns the smallest (1e20 for an empty list).
double TARQ_unit_heads(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s, int n, const int* units,
                       double gross_head, const double* discharges, double* heads);

// The combination's point as a one-point table with its units' production,
// discharge and head; null when the smallest head falls below 0.101 m.
// states and schedules are indexed by generator number - 1 (1 production
// scheduled, 2 discharge scheduled, others free; null states: all free);
// point_kind 0 splits `target`, 1 maximum, 2 minimum, 3 best efficiency for
// every free unit. head0 is every unit's starting head. Needle indexes of
// Pelton generators without curves of their own are lent for the call.
std::unique_ptr<UnitCombinationTable> TARQ_unit_combination_operating_point(
    tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s, const UnitCombination& combination, const int* states,
    double target, double head0, const double* schedules, int point_kind);
