// The generators of a plant present at a step, as a unit combination: all
// (uncommitted and idle units included), available (idle included) or
// spinning (neither).
#pragma once

class tarq_plant;
struct UnitCombination;

// Empty when the plant is in maintenance at (t, s); else every generator
// (1-based number, in order) not in maintenance, and, unless included, not
// uncommitted ("committed_in" flagged to exactly 0) and not idle (its
// "production" result below 1e-6). Only generators numbered up to 15 fit.
void TARQ_plant_unit_set(const tarq_plant& plant, int t, int s, UnitCombination* combination,
                         bool include_uncommitted, bool include_idle);
