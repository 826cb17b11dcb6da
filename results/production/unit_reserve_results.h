// Reserve results of the units of a plant after a solve: the reserve each
// generator and pump delivers per reserve type, its reserve-schedule
// penalties, its droop, the FCR capacity physically left at its operating
// point, and the plant's reserve-strategy violations.
#pragma once

class tarq_generator;
class tarq_plant;
class tarq_pump;
class tarq_sys;

// The reserve results of every generator and pump of the plant, and the
// plant's "max_prod_reserve_violation" and "min_prod_reserve_violation", at
// (t, s). A Pelton generator reads the needle combination it runs
// ("committed_out"); one that does not run reads only its RR_UP delivery,
// summed over its needle combinations.
void TARQ_plant_reserve_results(tarq_sys* system, tarq_plant& plant, int t, int s, const double* x);

// The FCR-N and FCR-D capacity (MW) the unit could still deliver at (t, s)
// beside its other reserves, within its limits and the capacity its droop
// allows; all 0 for a generator that does not run.
void TARQ_generator_physical_fcr(const tarq_sys* system, const tarq_generator& generator, int t, int s,
                                 double* n_up, double* n_down, double* d_up, double* d_down);
void TARQ_pump_physical_fcr(const tarq_sys* system, const tarq_pump& pump, int t, int s, double* n_up,
                            double* n_down, double* d_up, double* d_down);
