// A plant's soft-limit penalty costs at a time step and a generator's
// discharge cost.
#pragma once

class tarq_generator;
class tarq_plant;
class tarq_sys;

// The plant's cost series where given and its flag allows at (t, s), else
// the global setting; costs of power limits are per MWh and count times the
// step's hours. Never below 0.
double TARQ_plant_min_p_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s);
double TARQ_plant_max_p_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s);
double TARQ_plant_min_q_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s);
double TARQ_plant_max_q_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s);
double TARQ_plant_min_consumption_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s);
double TARQ_plant_max_consumption_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s);
double TARQ_plant_min_upflow_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s);
double TARQ_plant_max_upflow_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s);

// The cost of discharge x by the generator's "discharge_cost_curve", read as
// marginal costs per segment: segment 0 is [0, x0] at y0, segment i is
// (x(i-1), x(i)] at y(i); beyond the last point the last segment's cost goes
// on (a one-point curve gives y0 * min(x, x0)). *marginal (may be null)
// receives the cost of the segment holding x. 0 for both without a
// generator, curve or points.
double TARQ_generator_discharge_cost(const tarq_generator* generator, double* marginal, double x);
