// Whether a generator's limits can be read from its turbine curves: the
// limit and production functions of a unit throw without them, and model
// testing reports a missing curve by its own message instead.
#pragma once

class tarq_generator;

// True when the generator holds turbine curves, every one with points; a
// generator evaluated over its needle combinations needs every one of them
// to exist and to hold such curves.
bool TARQ_generator_curves_readable(const tarq_generator& generator);
