// The reserve rows of units as the unit builders call them. A unit in no
// reserve at the step gets none. A generator's rows are built in
// generator_reserve_rows.cpp and its neighbours; a pump's come with the
// pump's reserve work, and until then a call for a pump in a reserve throws
// TarqCoreException naming them, so that no reserve obligation is dropped
// silently.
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
// A pump's reserve rows with its consumption range and on-off column.
void TARQ_pump_reserve_rows(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump, int t, int s,
                            double lowest, double highest, int k, int on_column);
// RR_DOWN rows of a pump that is off at the step.
void TARQ_pump_rr_down_rows(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump, int t, int s,
                            double lowest, double highest, int k, int on_column);
