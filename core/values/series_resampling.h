// Series built on or completed against the model's time axis: constant
// series, simulator result series, series from a table of periods, and the
// completion of an object's own time-resolution series. The interpolation
// and fitting members of TimeSeries itself are declared in time_series.h.
#pragma once

#include <cstdint>
#include <memory>

#include "core/values/txy_period_table.h"

class tarq_sys;
class TimeSeries;

// A one-point series of `value` from the current time on (hours, hold
// previous), fitted onto the model axis when there is one, in `slot`.
void TARQ_make_constant_series(std::unique_ptr<TimeSeries>& slot, tarq_sys* model, int32_t period, double value);

// A zero series in `slot` on the simulator's output steps: from the
// settings' start time, in seconds, one point per output step plus one, one
// row per scenario.
void TARQ_make_sim_series(std::unique_ptr<TimeSeries>& slot, const tarq_sys* model, int32_t y_unit);

// A series in `slot` made of the periods of `table`: a point at each
// period's start, a 1e40 point at the end of a period followed by a gap, and
// a closing point of value -1 at the end of the last period. Overlapping
// periods are reported with message 3437 and counted in *error_count; the
// series is still built.
void TARQ_series_from_periods(std::unique_ptr<TimeSeries>& slot, tarq_sys* model, const TxyPeriodTable& table,
                              int32_t* error_count);

// Completes an object's own time-resolution series (step lengths, 1e40
// where the model axis' step applies) against the model axis: each 1e40
// point takes the model step's length, and a point is inserted wherever the
// model's step length changes before the next point. Without a model axis
// the axis is built from the settings; without settings the series is
// dropped.
void TARQ_complete_time_resolution_series(tarq_sys* model, std::unique_ptr<TimeSeries>& slot);
