// A plant's operating table at one head: one row per production band with
// the band's most efficient unit combination, sorted by production, an off
// row first and the last kept combination at its maximum point last.
#pragma once

#include <memory>

#include "objects/commitment/unit_combination_table.h"

class tarq_plant;
class tarq_sys;

// The operating table of the listed units (1-based generator numbers) at
// head h and (t, s). Per generator (number - 1): schedule kinds and values
// (null for none) and states (kAvailableUnitMustRun fixes a unit in every
// combination; null for all free). Band d groups combinations whose maximal
// productions lie within d of the group's first; d = -1 takes 0.9 times the
// smallest maximal production, which becomes 1 when the plant has Pelton
// generators. Null for no units or when no combination reaches an
// efficiency above 0.001. Every needle combination lent here is given back.
std::unique_ptr<UnitCombinationTable> TARQ_plant_combination_table(tarq_sys* system, tarq_plant& plant,
                                                                   int unit_count, const int* units,
                                                                   const int* schedule_kinds,
                                                                   const double* schedule_values, double head,
                                                                   double band, const int* states, int t, int s);
