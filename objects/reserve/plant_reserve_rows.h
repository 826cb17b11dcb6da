// Reserve limits set for a whole plant over its units' delivery columns:
// minimum and maximum FRR and RR deliveries with the plant's contribution
// column, symmetric FRR, spinning and total reserve, and the plant
// discharge once its reserves are activated. The plant builders call the
// entry after the units' rows exist. Reserve types k: 0 FCR_N_UP,
// 1 FCR_N_DOWN, 2 FCR_D_UP, 3 FCR_D_DOWN, 4 FRR_UP, 5 FRR_DOWN, 6 RR_UP,
// 7 RR_DOWN.
#pragma once

class TimeSeries;
class tarq_plant;
class tarq_sys;

// Plant p at (t, s) with its head H (the limits at head of the minimum
// rows).
void TARQ_plant_reserve_rows(tarq_sys& system, tarq_plant& plant, int t, int s, int p, double head);
// The minimum rows of type k by `series` when it is given.
void TARQ_reserve_unit_term(tarq_sys& system, tarq_plant& plant, int t, int s, int p, int k, const TimeSeries* series,
                            double head);

void TARQ_plant_frr_rr_limit_rows(tarq_sys& system, tarq_plant& plant, int t, int s, int p, double head);
void TARQ_plant_reserve_min_rows(tarq_sys& system, tarq_plant& plant, int t, int s, int p, int k,
                                 const TimeSeries* series, double head);
void TARQ_plant_reserve_max_row(tarq_sys& system, tarq_plant& plant, int t, int s, int p, int k,
                                const TimeSeries* series);
void TARQ_fix_plant_reserve_contribution(tarq_sys& system, const tarq_plant& plant, int column, int t, int s, int k);
void TARQ_plant_frr_symmetry_rows(tarq_sys& system, tarq_plant& plant, int t, int s, int p);
void TARQ_plant_spinning_reserve_rows(tarq_sys& system, tarq_plant& plant, int t, int s);
void TARQ_plant_total_reserve_rows(tarq_sys& system, tarq_plant& plant, int t, int s);
void TARQ_plant_reserve_discharge_rows(tarq_sys& system, tarq_plant& plant, int t, int s);
