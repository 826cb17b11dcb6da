// Start perturbation: a unit whose on-off value came out fractional in the
// previous solve carries a cost towards running ("up") or towards stopping
// ("down") at the step. A column "Unit perturbation" (t, s, plant, unit
// kind 7 generator / 10 pump, unit, direction) priced at that cost is tied
// to the unit's on-off column by the row "Linear startup perturbation" of
// the same index: towards running the column is 1 - on, so staying off
// costs; towards stopping it is on, so running costs. With both costs
// positive, towards running wins.
#pragma once

class tarq_plant;
class tarq_sys;

// Generators without on-off column at t, or that produced above "p_min" in
// the previous solution, get none; pumps without on-off column get none.
void plant_start_perturbation_rows(tarq_sys& system, const tarq_plant& plant, int t, int s, int p);
