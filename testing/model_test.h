// Model testing: every check of the model for one scenario in a fixed order,
// each fault printed as a numbered message and counted, with a status that
// tells the caller whether to go on. Also the preparations the run and the
// simulator need before checking: the time axis, the number of production
// areas and the per-run working series.
#pragma once

class tarq_sys;

// Checks the model for scenario s (0-based). Sets both counters to 0 after
// the preparations and adds every check's counts; returns the worst message
// kind. Without a model (no reservoir table) sets the pending message 1413
// and returns its kind, counters untouched. Scenario 0 runs the checks of
// scenario probabilities, droop values and reserve strategies, which no
// other scenario runs.
// Checks before an optimisation also refuse inflow points written without
// a value, which the optimisation would plan as no inflow.
int TARQ_test_model(tarq_sys* system, int s, int& errors, int& warnings);
// The same checks before a simulation, which judges those points itself.
int TARQ_test_model_for_simulation(tarq_sys* system, int s, int& errors, int& warnings);
// Model testing of scenario s > 0 of a run, after scenario 0 had the whole
// test: the checks of what differs by scenario, which the inputs shared with
// scenario 0 pass without a word. Each reservoir's inflow aligned with its
// common scenario (and warned of when negative), the inflows given, the
// markets' prices and limits, the power system's series. Sets both
// counters to 0; returns the worst message kind. ("test case" runs the
// whole test for every scenario.)
int TARQ_test_model_later_scenario(tarq_sys* system, int s, int& errors, int& warnings);
