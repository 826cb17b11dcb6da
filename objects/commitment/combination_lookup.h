// Looking a plant's operating table up: the operating point for a total
// discharge or a total production, and the combination that covers a
// production or a discharge. Points are evaluated at the table's head.
#pragma once

#include <memory>

#include "objects/commitment/combination_evaluation.h"
#include "objects/commitment/unit_combination_table.h"

class tarq_plant;
class tarq_sys;

// The point for discharge q: the first row from row 1 whose point
// discharge reaches q (the last row when none does; row 1 for a table of at
// most two rows), one row lower when q lies below the row before. A q
// within 1e-4 of 0 gives that row's best-efficiency point, any other the
// best split of q. `row` (may be null) receives the row. None when the row
// has no units to run or the head falls too low.
OperatingPoint TARQ_combination_point_for_discharge(tarq_sys* system, const UnitCombinationTable& table,
                                                    tarq_plant& plant, const int* schedule_kinds,
                                                    const double* schedule_values, int* row, int t, int s,
                                                    double discharge);

// The point for production p: the discharge for p is estimated from the
// efficiencies and heads of the rows around p, evaluated on the first row
// reaching p (or the row before, when that gives more efficiency or
// production), and evaluated once more at the discharge the point's own
// efficiency and head give. A production of 0 or less, or a table of the
// off row alone, gives the off point: the off row's combination with
// discharge and production 0. None when the head falls too low.
OperatingPoint TARQ_combination_point_for_production(tarq_sys* system, const UnitCombinationTable& table,
                                                     tarq_plant& plant, const int* schedule_kinds,
                                                     const double* schedule_values, int t, int s, double production);

// A copy of the first row whose maximal production reaches x (the last row
// when none does); none when x lies below the turn-off factor of row 1's
// first generator times row 1's minimal production. Tables of fewer than
// two rows give row 0.
std::unique_ptr<UnitCombination> TARQ_combination_for_production(tarq_sys* system, const tarq_plant& plant,
                                                                 const UnitCombinationTable& table, int t, int s,
                                                                 double production);
// The same with discharges.
std::unique_ptr<UnitCombination> TARQ_combination_for_discharge(tarq_sys* system, const tarq_plant& plant,
                                                                const UnitCombinationTable& table, int t, int s,
                                                                double discharge);
