// Time-step helpers: hours of a step, flow/volume and power/energy over a
// step, unit-pair conversions, and queries on the system's time axis (where
// a step starts, which step holds an offset, hour or time text, and the time
// text of a step start).
//
// Time-unit codes: core/time/time_units.h. Flows are in
// m3/s and volumes in Mm3 (one m3/s held for h hours is h * 3600 * 1e-6
// Mm3); power in MW, energy in MWh.
#pragma once

#include <cstdint>
#include <string>

class tarq_sys;
struct TimeResolution;

// ---- Conversions by time-unit code (u) and length in units (n) ----

// The five below take a time unit of a fixed length (time_units.h), as
// every time axis has; any other code is refused with TarqCoreException.

// Hours in n units of u; an n of 0 counts as 1.
double step_hours(int u, double n);
// Mm3 of a flow x (m3/s) over the step.
double flow_to_volume(int u, double n, double x);
// m3/s of a volume x (Mm3) over the step.
double volume_to_flow(int u, double n, double x);
// MWh of a power x (MW) over the step.
double TARQ_power_to_energy(int u, double n, double x);
// MW of an energy x (MWh) over the step.
double TARQ_energy_to_power(int u, double n, double x);
// n units of u in hours: minutes and hours only, 0 for other codes.
double TARQ_time_units_to_hours(double n, int u);
// n units of u in minutes: minutes and hours only, 0 for other codes.
double TARQ_time_units_to_minutes(double n, int u);
// n source units in target units, for minutes (3) and hours (4) only; 0 for
// every other pair.
double TARQ_convert_time_units(int target, double n, int source);
// Converts an amount of time between seconds, minutes and hours in place and
// returns it; every other pair (equal codes included) leaves it unchanged.
double TARQ_convert_time_amount(int source, int target, double& amount);

// ---- Conversions by quantity unit code ----

// The price unit of a quantity unit: MM3 -> NOK/MM3, MW -> NOK/MW,
// MWH -> NOK/MWH, M3/S -> NOK/M3/S; -1 for every other code.
int TARQ_price_unit_code(int quantity_unit);
// x in the source unit as a value in the target unit over a step of n units
// of u; 0 for a pair that does not convert.
double TARQ_convert_unit_pair(int source, int target, double n, int u, double x);
// x unchanged for equal codes, else TARQ_convert_unit_pair.
double TARQ_convert_unit_value(int source, int target, double n, int u, double x);

// ---- Queries on the system's time axis ----
// Offsets are in the axis' time unit from its start time. A system without a
// time axis answers as an axis without steps.

// The step that holds a given hour of the horizon.
struct TimeStepSpan {
  int32_t index = -1;         // 0-based step index, -1 when none
  double start_hours = 0.0;   // start of the step in hours from the horizon start
  double length_hours = 0.0;  // length of the step in hours
};

// Start offset of step t (sum of the lengths of steps 0 to t-1); 0 for t < 1;
// t beyond the step count counts as the step count.
int32_t step_offset(const tarq_sys* system, int32_t t);
// 1-based number of the first step whose end offset is at least a: 0 for
// a = 0; 1 without steps or for a in the first step (negative a too); the
// step count + 1 beyond the end.
int32_t TARQ_step_at_offset(const tarq_sys* system, int32_t a);
// Index of the step that starts exactly at a: the step count when a is the
// total length; -1 for negative a, without steps or when no step starts at a.
int32_t TARQ_step_starting_at_offset(const tarq_sys* system, int32_t a);
// Offset of a time text from the axis start, truncated after adding 1e-4 so
// that a difference a hair below a whole number counts as that number.
int32_t TARQ_time_offset_of_text(const tarq_sys* system, const char* time_text);
// 1-based number of the step that holds the time, a step's end inclusive
// (as TARQ_step_at_offset of TARQ_time_offset_of_text).
int32_t TARQ_step_of_time_text(const tarq_sys* system, const char* time_text);
// 0-based index of the step that holds the time, start inclusive and end
// exclusive: 0 at or before the start, the step count at or after the end.
int32_t TARQ_step_index_of_time_text(const tarq_sys* system, const char* time_text);
// The time text n units of the axis after its start; empty without an axis.
std::string TARQ_offset_time_text(const tarq_sys* system, int64_t n);
// The time text of the start of step t (t bounded by the step count).
std::string step_time_string(const tarq_sys* system, int32_t t);
// Writes the time text of the start of step min(t, step count) into output,
// which must hold 18 bytes; an empty text without an axis.
void TARQ_step_time_text(const tarq_sys* system, char* output, int32_t t);
// Fills `span` for the step that holds hour x; (-1, 0, 0) at or beyond the
// end of the horizon. Returns span.
TimeStepSpan* TARQ_find_time_step(TimeStepSpan* span, const tarq_sys* system, double x);
// The largest step in hours; 0 without steps.
double TARQ_max_step_hours(const tarq_sys* system);
