// How much a plant can produce at most with its units present, available or
// spinning, and at least with its spinning units, at a step: the plant's
// and each generator's limit results, with the plant's own production and
// discharge limits reached by secant searches on the operating points.
#pragma once

#include <vector>

class tarq_plant;
class tarq_sys;
struct UnitCombination;

// One maximal production per generator of the plant (0 for those outside
// the combination) at the plant's "gross_head" at (t, s), without
// schedules: the combination's maximum point, brought down to the plant's
// flagged "max_p_constr" (at most 10 secant steps on the combination's
// operating table, stopping within 0.01 MW) and to its flagged
// "max_q_constr". Zeros for no combination, no units or no point.
std::vector<double> TARQ_combination_max_unit_production(tarq_plant& plant, tarq_sys* system,
                                                         const UnitCombination* combination, int t, int s);
// The same for the minimum point, raised to the flagged "min_p_constr"
// (secant steps on the combination itself) and "min_q_constr".
std::vector<double> TARQ_combination_min_unit_production(tarq_plant& plant, tarq_sys* system,
                                                         const UnitCombination* combination, int t, int s);

// Writes at (t, s) the plant's and every generator's "max_prod_all",
// "max_prod_available" and "max_prod_spinning": 0 first; then, at a gross
// head of 0 or more with any unit present, the maximal productions of the
// three unit sets, each Pelton generator in its needle combination of the
// highest maximal production. A plant below a junction gate throws
// TarqCoreException until junction gates route plants.
void TARQ_plant_max_production_values(tarq_sys* system, tarq_plant& plant, int t, int s);
// Writes "min_prod_spinning" likewise from the spinning units, each Pelton
// generator in its needle combination of the lowest minimal production.
void TARQ_plant_min_production_values(tarq_sys* system, tarq_plant& plant, int t, int s);
