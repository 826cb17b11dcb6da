// The reserve rows of units as the unit builders call them. A unit in no
// reserve at the step gets none. A generator's rows are built in
// generator_reserve_rows.cpp and its neighbours, a pump's in
// objects/pump/pump_reserve_rows.cpp and its neighbours.
#pragma once

class tarq_generator;
class tarq_plant;
class tarq_pump;
class tarq_sys;

// A generator's (or needle combination j's) reserve rows with its
// production range [lowest, highest] and on-off column (-1 for none).
void TARQ_generator_reserve_rows(tarq_sys& system, tarq_plant& plant, tarq_generator& generator, int t,
                                 int s, double lowest, double highest, int j, int on_column);
// RR_UP rows of a generator that is off at the step.
void TARQ_generator_rr_up_rows(tarq_sys& system, tarq_plant& plant, tarq_generator& generator, int t,
                               int s, double lowest, double highest, int j, int on_column);
// The RR_UP rows that tie a needle-combination generator's combinations.
void TARQ_needle_generator_reserve_rows(tarq_sys& system, tarq_plant& plant, tarq_generator& generator,
                                        int t, int s);
// The reserve rows of pump u of the plant with its consumption range
// [lowest, highest] and on-off column (-1 for none); nothing below 0.01 MW.
void TARQ_pump_reserve_rows(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump, int t, int s, int u,
                            double lowest, double highest, int on_column);
// RR_DOWN rows of a pump that may deliver RR_DOWN while stopped.
void TARQ_pump_rr_down_rows(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump, int t, int s, int u,
                            double lowest, double highest, int on_column);
