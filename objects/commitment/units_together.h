// Whether more than one unit of a pump's plant (or of one penstock) can run
// at once; the head-loss estimates ask it.
#pragma once

class tarq_generator;
class tarq_plant;
class tarq_pump;
class tarq_sys;

// The units considered are all generators and pumps of the pump's plant when
// `penstock` equals the plant's number of penstocks, else those on penstock
// number penstock + 1. False with fewer than two considered units, when all
// are scheduled or fewer than two are not off; true when they are all
// generators or all pumps, or without commitment groups; else true when the
// commitment groups (with a linked group) do not pair off all but one of
// the considered units.
bool TARQ_units_can_run_together(const tarq_pump& pump, tarq_sys* sys, int penstock, int t, int s);

// The same for the plant's conduit `penstock` (the main tunnel when it
// equals the number of penstocks).
bool TARQ_plant_units_can_run_together(const tarq_plant& plant, tarq_sys* sys, int penstock, int t, int s);

// Whether a generator's conduit carries at least two undecided units: false
// when the conduit has no loss coefficient ("main_loss" for the main tunnel,
// the penstock's "penstock_loss"), which then needs no per-unit description;
// else as above for the generator's plant.
bool TARQ_conduit_has_free_units(const tarq_generator& generator, tarq_sys* sys, int conduit, int t, int s);
