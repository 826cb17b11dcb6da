// Checks of the scenarios, the water-value cuts, the units' commitment
// history and ramping curves, ramping-step restrictions, markets, junctions,
// junction gates and creek intakes. Only the scenario probabilities are
// checked yet; every other entry point returns 0 and counts nothing.
#pragma once

class XY;
class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// Every time step at which the probabilities of two or more scenarios do not
// sum to 1 (within 1e-4) is an error (message 3535). Adds to `errors`; there
// is no warning counter.
int TARQ_check_scenario_probabilities(tarq_sys* system, int& errors);
// Add to both counters.
int TARQ_check_cuts(tarq_sys* system, int& errors, int& warnings);
int TARQ_check_commitment_history(tarq_sys* system, tarq_plant& plant);
// Adds to the counters, warnings first.
int TARQ_check_plant_ramping_curves(tarq_sys* system, tarq_plant& plant, int& warnings, int& errors);
// One ramping restriction on one plant; the counters are set to 0.
int TARQ_check_ramping_steps(tarq_sys* system, ObjectRecord* plant, const XY* steps, int s, int& errors,
                             int& warnings);
int TARQ_check_markets(tarq_sys* system, int s);
// Set both counters.
int TARQ_check_junction(tarq_sys* system, ObjectRecord* junction, int& errors, int& warnings);
int TARQ_check_junction_gate(tarq_sys* system, ObjectRecord* junction_gate, int& errors, int& warnings);
int TARQ_check_creek_intake(tarq_sys* system, ObjectRecord* creek_intake, int& errors, int& warnings);
