// The simulation driver: one simulation of one scenario, from the checks of
// the time definition and the output steps through model testing, the
// build, the time loop and the collection of the results.
#pragma once

#include <cstdint>

class tarq_sys;

// Status 0: the simulation ran and its series were written onto the
// objects; 3 when it ran and warned on the console of what the schedules
// could not have (a unit beyond its reach, a reservoir run dry or over
// full, an iteration that did not settle). Status 4 (or 5 from the build):
// the run stopped after the message that says why (3511 without a time
// definition, 3535 when the horizon is not a whole number of output steps
// or is too long, or when an input series is void, 1086 after model
// testing or a builder refused the model). A lookup table's
// TarqCoreException, and one for an object the simulator cannot simulate
// yet, passes through.
int TARQ_run_simulation(tarq_sys* system, std::int32_t s);

// The horizon's length in seconds, from the settings' start and end times.
double TARQ_sim_horizon_seconds(const tarq_sys& system);
// 0 when the horizon is a whole number of output steps of `resolution`
// seconds; else error 3535 names both and its kind (4) is returned.
int TARQ_sim_refuse_output_step(tarq_sys& system, std::int32_t resolution);
