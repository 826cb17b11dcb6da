// The generators' work schedules before best-profit curves are computed:
// which generators are held at a given production and which may deviate,
// set from the reference production or from the optimised production, and
// the test whether a generator's production is fixed at a step.
#pragma once

class tarq_generator;
class tarq_sys;

// Every generator whose own discharge schedule, or production schedule
// given before, is active at a step is held there ("schedule_deviation_flag"
// 0); every other generator gets its "ref_production" as an active
// production schedule (a value of 1e40 switches the schedule off) and may
// deviate. For one scenario.
void bp_apply_prod_from_ref_prod(tarq_sys* system, int s);
// The same for every scenario. Which schedules were given, and the reset of
// the deviation flags, are decided once before the first scenario, so that a
// schedule derived for one scenario never counts as given for the next.
void bp_apply_prod_from_ref_prod_all(tarq_sys* system);

// Where a generator's production-schedule flag is exactly 0 (a missing flag
// reads as 0) and its discharge schedule is not active: the production
// schedule takes "ref_production" (0 for 1e40 or a missing series).
// Generators without a production schedule are left alone.
void bp_fill_unscheduled_production(tarq_sys* system, int s);

// The optimised production becomes every generator's production schedule;
// the discharge schedule stops counting.
void bp_schedule_from_result_production(tarq_sys* system, int s);

// Whether the generator's production is fixed at (t, s), and at what: its
// active production schedule, else with an active discharge schedule its
// optimised production; not fixed (0) otherwise.
struct FixedProduction {
  bool fixed = false;
  double production = 0.0;
};
FixedProduction bp_unit_fixed_production(const tarq_generator& generator, int t, int s);
