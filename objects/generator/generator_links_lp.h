// How a built unit is tied into the rest of the program: its sum discharge
// in the water balances above and below the plant and in the plant's
// penstock rows, a discharge cost curve priced by interval, its production
// column with the plant's fees in the busbar balance, and the adjust column
// of the efficiency-ordered description. Tuples as in generator_lp.h.
#pragma once

#include "objects/generator/generator_lp.h"

class tarq_needle_comb;

// The unit's "Generator sum discharge" leaves the upstream reservoir (+c in
// its storage row) or junction (-c in its balance), and arrives in the
// outlet junction (+c) or in the outlet reservoir's arrival rows (-c x
// weight); c is the volume of 1 m3/s over the step. Other kinds get nothing.
void pq_water_links(LpBuilder& lp, const PlantWaterLinks& links, const UnitStep& step);
// The same for any unit: each column with +volume in the upstream
// reservoir's storage row, -volume in an upstream junction's balance,
// +volume in an outlet junction's and -volume x weight in the outlet
// reservoir's arrival rows. A pump passes -1 (its upflow runs the other way).
void unit_water_links(LpBuilder& lp, const PlantWaterLinks& links, const UnitStep& step, std::span<const int> columns,
                      double volume);
// The generator's "discharge_cost_curve" as intervals of which one at most
// carries the discharge, each priced per m3/s and hour at the rate of its
// lower point; a curve starting above 0 gets [0, x0] at rate 0 last.
void pq_discharge_cost_curve(LpBuilder& lp, const tarq_generator& generator, const UnitStep& step, double qmax);
// "Generator production", priced by the plant's feeding fee (else its
// production fee) per MWh; fixed at the top of the final curve for a
// scheduled unit. Returns the column.
int pq_production_column(LpBuilder& lp, const tarq_plant& plant, const UnitStep& step, bool scheduled,
                         const XY& final_curve);
// +1 for the production in the "Busbar power balance" of the busbar index,
// when both exist.
void pq_busbar_link(LpBuilder& lp, const UnitStep& step, int busbar);
// -1 for the sum discharge in the plant's total "Plant penstock flow" row
// and in the row of the generator's own penstock, each when it exists.
void pq_penstock_links(LpBuilder& lp, const tarq_plant& plant, const tarq_generator& generator, const UnitStep& step);
// "Generator adjust production" fixed at 0; the efficiency order widens it.
void pq_adjust_column(LpBuilder& lp, const UnitStep& step);
// The first cost of the needle combination's "production_cost" curve added
// to the unit's production column.
void pq_needle_production_cost(LpBuilder& lp, const tarq_needle_comb& needle_comb, const UnitStep& step);
