// Time-delay distribution: water released in one time step by a plant or a
// gate may reach the reservoir below only later and spread out over time.
// A delay (a whole number in the unit of the setting "time_delay_unit") and
// a discharge shape (an XY whose x values are times since release in the
// axis' time unit, evenly spaced from 0, and whose y values are the shares of
// the release arriving at those times) become the shares of a step's release
// that arrive in each later step of the time axis.
#pragma once

#include <cstdint>
#include <vector>

class tarq_sys;
class TimeSeries;
class XY;
struct TimeResolution;

// Shares of step k's release on the system's time axis. Returns the arrival
// offset w (steps from k to the first step that receives water); shares[m]
// is the share arriving in step k + w + m. When the spread reaches past the
// horizon the vector ends with one entry that collects all later water. A
// null shape lets everything arrive at once. The shares add up to the sum of
// the shape's y values. A shape slot (x[1], or the basic time interval
// without a shape) below 1 unit throws TarqCoreException; a step shorter
// than the slot releases its water in one slot.
int32_t TARQ_time_delay_distribution(const tarq_sys* system, int32_t k, int32_t delay, const XY* shape,
                                     std::vector<double>& shares);

// Adds the flow x (m3/s) released in step i, arriving from step i + w on by
// the shares, to the target series in scenario s, keeping the volume when
// steps differ in length. Water that arrives after the last step is added at
// the position of the step count, which the target must hold; positions the
// target does not hold are skipped.
void TARQ_add_delayed_flow(const tarq_sys* system, TimeSeries* target, const TimeResolution& axis, int32_t i,
                           int32_t s, int32_t w, double x, int32_t share_count, const double* shares);

// For every step of the axis: the source value at (step, s) (0 without a
// source), distributed and added to the target.
void TARQ_add_delayed_series(const tarq_sys* system, const TimeSeries* source, TimeSeries* target,
                             const TimeResolution& axis, int32_t s, int32_t delay, const XY* shape);
