// Every combination of a plant's units that may run: the fixed units
// (state 1, must run) always, the free ones in every subset, and then every
// choice of needle combinations of the free needle-combination generators.
#pragma once

struct UnitCombinationTable;

// A new table of the combinations of the n units listed (1-based generator
// numbers); states and needle counts are indexed by generator number - 1
// (a needle count is 1 for a generator without needle combinations).
// Subsets by increasing size, each in lexicographic order of the free
// units' positions, joined with all fixed units (the fixed units alone come
// first; without fixed units the all-off combination is not listed); then
// the needle expansion. Null for n of 0 or less.
UnitCombinationTable* TARQ_enumerate_unit_combinations(int n, const int* units, const int* states,
                                                       const int* needle_counts);
