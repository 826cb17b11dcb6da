// Model preparation: the input put into the form the LP builders expect at
// the start of every iteration, the default busbar of a model without energy
// markets and busbars, and the elastic slacks of a program that must solve.
#pragma once

#include <memory>

class TimeSeries;
class tarq_sys;

// Sorts the scenarios by id, prepares every plant (its run preparation, then
// its strategy and direction texts in upper case), resolves market types,
// upper-cases the text settings the builders compare, creates "default_bus" (message 1095)
// when the model has neither an energy market nor a busbar, and builds the
// flow envelopes of gated rivers (message 3336 for points dropped), and
// gives junctions and junction gates their tunnel-loss result series when
// "print_loss" is on (drops them when it is off).
void TARQ_prepare_model(tarq_sys* system);

// Creates, once per system, the output series that builders, model testing
// and results write into: every empty time-series output of every object of
// an input type gets a zeroed series on the run's time grid. Throws
// TarqCoreException "Unable to check attribute <a> for object type <t> and
// object <name>" for an output that cannot be read (except a market's
// "load_penalty", which lives in the area table) and "Unable to set ..." for
// one that refuses its series.
void TARQ_init_run_series(tarq_sys* system);
void TARQ_create_output_series(tarq_sys* system);
// An output series on the run's time grid, one row per scenario, all zero:
// a point at the start of every step, and one at the horizon's end for an
// end state.
std::unique_ptr<TimeSeries> TARQ_zero_output_series(const tarq_sys* system, int y_unit, bool end_state);

// Creates and registers a busbar of that name unless one exists.
void TARQ_busbar_create(tarq_sys* system, const char* name);

// Two penalty columns (kind 184, cost 1e10, bounds [0, 1e20]) per row of the
// program, +1 and -1 in the row, so that every row may be violated at a price.
void add_elastic_slacks(tarq_sys* system);
