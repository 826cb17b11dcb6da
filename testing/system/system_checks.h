// Checks of the scenarios, the water-value cuts, the units' commitment
// history and ramping curves, ramping-step restrictions, markets, junctions,
// junction gates and creek intakes. Each returns the worst message kind it
// printed.
#pragma once

class XY;
class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// With two or more scenarios: a scenario without a probability series
// (3535, an error; it weighs 0 in the sums) and every time step at which the
// probabilities do not sum to 1 within 1e-4 (3535, an error). Adds to
// `errors`; there is no warning counter.
int TARQ_check_scenario_probabilities(tarq_sys* system, int& errors);

// Cut inflow series without a cut group or without a reservoir (warnings).
// Adds to both counters.
int TARQ_check_cut_inflow_series(tarq_sys* system, int& errors, int& warnings);
// The inflow series, then every cut group: its right-hand sides, its
// reservoirs' and inflow series' coefficients against them, and members
// shared by two groups. Adds to both counters.
int TARQ_check_cuts(tarq_sys* system, int& errors, int& warnings);

// Minimum up and down times and history of the plant and its units
// (messages 1243-1253, kind 3). Sets both counters to 0 first and counts
// each finding.
int TARQ_check_commitment_history(tarq_sys* system, tarq_plant& plant, int& errors, int& warnings);
// The plant's "ramping_steps" curves and "ramping_steps_direction". Adds to
// the counters, warnings first.
int TARQ_check_plant_ramping_curves(tarq_sys* system, tarq_plant& plant, int& warnings, int& errors);
// One ramping restriction on one plant (its record) against the plant's ramp
// step and close-down methods at every step. Sets the counters to 0 and
// counts nothing; 2 when anything was printed (the caller drops the
// restriction), 5 with the pending message 1407 without a time axis.
int TARQ_check_ramping_steps(tarq_sys* system, ObjectRecord* plant, const XY* steps, int s, int& errors,
                             int& warnings);

// Reserve markets without a reserve group, energy markets without a busbar
// (when there are busbars), negative limits: printed, not counted. A price
// not given at a step of the run: an error, counted.
int TARQ_check_markets(tarq_sys* system, int s, int& errors, int& warnings);

// The power system: thermal units (segment count, fuel costs and limits
// given at every step of the run, ramping limits 0 or more), AC and DC lines
// (loss segment count, flow limits given), batteries (efficiencies above 0
// and at most 1), reserve groups (obligations and penalties given), and
// the type names of unresolved markets and of reserve capabilities (a
// reserve type, or ENERGY for a market): errors (3535). A thermal unit, battery, wind or solar unit without a
// busbar: a warning (3338). Sets both counters to 0 first and counts each
// finding.
int TARQ_check_power_system(tarq_sys* system, int s, int& errors, int& warnings);

// Each sets both counters to 0 first. The junction's outputs are reordered:
// plants first.
int TARQ_check_junction(tarq_sys* system, ObjectRecord* junction, int& errors, int& warnings);
int TARQ_check_junction_gate(tarq_sys* system, ObjectRecord* junction_gate, int& errors, int& warnings);
int TARQ_check_junction_gate_connections(tarq_sys* system, ObjectRecord* junction_gate, int& errors,
                                         int& warnings);
int TARQ_check_creek_intake(tarq_sys* system, ObjectRecord* creek_intake, int& errors, int& warnings);

// A negative penalty cost of a volume constraint, a production group or a
// discharge group: each negative point is set to 0 and told (3272, a
// warning). Sets both counters.
int TARQ_check_group_penalty_costs(tarq_sys* system, int s, int& errors, int& warnings);
