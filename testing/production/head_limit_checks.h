// Checks of the units' operating limits in a plant: the gross-head limits of
// every generator and pump, each generator's head-dependent minimum
// discharge against its maximum discharge, and, at the reference head of
// every turbine efficiency curve, whether the generator's combined limits
// leave any valid discharge and production. They only report: nothing is
// repaired or counted, and each returns the worst kind printed.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Reads the limit series for scenario s; each of the four tests reports at
// most once per unit, at the first step where it fails. Sets both counters
// to 0 first and counts each finding (3535 an error, 3336 a warning).
int TARQ_check_gross_head_limits(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);
// Every point of the minimum-discharge curve against the maximum-discharge
// curve at the same head, once per needle combination of a Pelton
// generator; the first fault ends that curve's test.
int TARQ_check_discharge_limit_curves(tarq_sys* system, ObjectRecord* plant);
// Limits without a time step, first scenario, at each curve's reference
// head; the first conflict ends the generator's pass.
int TARQ_check_unit_limits_at_heads(tarq_sys* system, ObjectRecord* plant);
