// The columns and rows of one pump at a time step: upflow segments along
// its PQ curve (consumption MW over upflow, x in Mm3 over the step), the
// consumption column ("Pump production"), the on-off column with start and
// stop, the limit and committed rows, and its terms in the busbar balance
// and the water balances at both ends of the plant. Tuples are (t, s, plant
// index, pump index in its plant); segments one index more. The pump
// builders of pump_build_lp.h call these in order.
#pragma once

#include "objects/generator/generator_lp.h"

class XY;
class tarq_plant;
class tarq_pump;
class tarq_sys;

// One "Pump discharge segment" per segment of the curve (none below two
// points): upper bound the segment's width, lower bound the same when
// `fill`; cost 0.001 + t x 0.0001 / (T - 1), plus loading_rank x 0.0001 in
// the full description, plus the plant's flagged discharge fee in NOK/MM3,
// plus 0.001 per segment.
void TARQ_pump_discharge_segment_columns(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump,
                                         const UnitStep& step, bool fill, const XY& curve);
// "Pump production" (consumption, MW): -h x the plant's flagged feeding fee,
// else h x its flagged consumption fee, per hour h of the step; fixed at
// the curve's last consumption when `fixed`, else in [0, 1e20].
int TARQ_pump_production_column(tarq_sys& system, const tarq_plant& plant, const UnitStep& step, bool fixed,
                                 const XY& curve);
// -1 for the consumption in the busbar's "Busbar power balance".
void TARQ_pump_busbar_term(tarq_sys& system, const UnitStep& step, int busbar);
// "Pump sum discharge" in [0, 1e20] and "Pump discharge sum": the sum in
// m3/s equals the segments' volume over the step.
void TARQ_pump_sum_discharge_column(tarq_sys& system, const UnitStep& step);
void TARQ_pump_discharge_sum_row(tarq_sys& system, const UnitStep& step);
// The segments leave the reservoir or junction below the plant and arrive
// in the one above it.
void TARQ_pump_water_balance_terms(tarq_sys& system, const PlantWaterLinks& links, const UnitStep& step);
// "Pump on-off" of the step (the plant period's own when the step lies
// inside one); fixed at 1 when `committed`.
int TARQ_pump_on_off_column(tarq_sys& system, const tarq_plant& plant, const UnitStep& step, bool committed);
// start >= on(t) - on(t - 1) and stop >= on(t - 1) - on(t), priced by the
// pump's start and stop costs; at the first step by the pump's history.
void TARQ_pump_startup_row(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump, const UnitStep& step,
                           int on_column);
void TARQ_pump_stop_row(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump, const UnitStep& step,
                        int on_column);
// Limit rows: the quantity against limit x on, or the limit without one.
void TARQ_pump_consumption_min_row(tarq_sys& system, const UnitStep& step, int on_column, double limit);
void TARQ_pump_consumption_max_row(tarq_sys& system, const UnitStep& step, int on_column, double limit);
void TARQ_pump_discharge_min_row(tarq_sys& system, const UnitStep& step, int on_column, double limit);
void TARQ_pump_discharge_max_row(tarq_sys& system, const UnitStep& step, int on_column, double limit);
// "Pump committed to run": on = 1.
void TARQ_pump_committed_row(tarq_sys& system, const UnitStep& step, int on_column);
// "Pump P-Q": consumption = y0 x on + sum of slope x segment (y0 to the
// right-hand side without an on-off column); none below two points.
void TARQ_pump_pq_row(tarq_sys& system, const UnitStep& step, const XY& curve, int on_column);
