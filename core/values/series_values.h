// Values of a series at a moment: at a time text (hold and next modes look
// half a step ahead; yearly series in days follow the calendar) and at an
// offset of the system's time axis with a cursor that makes a walk over the
// steps linear. Outside its points a periodic series is folded back by whole
// periods; a non-periodic one has no value there. Also the tests that decide
// whether a value counts under a flag series, and two digit-field helpers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class tarq_sys;
class TimeSeries;
struct FlaggedSeries;
struct ObjectRecord;

// The value of the series (row by the row rule for `scenario`) at the moment
// of the time text; step_minutes is the length of the step the moment
// starts. *failed becomes 1 (result 0) for a null series, a moment outside
// the points of a non-periodic series, or an unknown interpolation mode.
double TARQ_series_value_at_time_text(const TimeSeries* series, const char* time_text, int32_t scenario,
                                      double step_minutes, int32_t* failed);
// The same without the failed flag.
double TARQ_series_value_at_time(const TimeSeries* series, const char* time_text, int32_t scenario,
                                 double step_minutes);
// The value at `offset` (units of the system's time axis) of a series that
// starts where the axis starts; 0 for a null series, outside the points of a
// non-periodic series and for an unknown mode. *cursor (in and out) keeps
// the position for ascending offsets; going back restarts it.
double TARQ_series_value_at_offset(const tarq_sys* system, const TimeSeries* series, int32_t offset, int32_t scenario,
                                   int32_t* cursor);

// The first point, among the first `steps` points of a series on the run's
// steps, whose value for scenario s is not given (1e40, or NaN given as a
// number): a point the user wrote without a value, which a reader of the
// series would otherwise take as 0 without a word. None for a null series
// or when every such point has a value.
std::optional<int32_t> TARQ_first_point_not_given(const TimeSeries* series, int32_t s, int32_t steps);

// 1e40 without the pair or its value series; the value at (t, s) when there
// is no flag series or its flag is set (not 0, NaN included); else 1e40.
double TARQ_series_pair_value(const FlaggedSeries* pair, int32_t t, int32_t s);
double TARQ_flagged_series_value(const TimeSeries* series, const TimeSeries* flags, int32_t t, int32_t s);
// array[index] when the owner is not null and the flag is not 0; else 1e40.
double TARQ_indexed_value_or_unset(const void* owner, const double* array, int32_t index, int32_t flag);
// True when `given` is not null and the flag series is null or set at (t, s).
bool TARQ_series_given_and_flag_on(const void* given, const TimeSeries* flags, int32_t t, int32_t s);

// The whole number a series of counts, ranks or areas holds at (t, s): its
// value truncated towards zero. None for a null series, a point it does not
// hold, a value not given (1e40, NaN) and one no int can hold, so that no
// such value is cast.
std::optional<int32_t> TARQ_series_whole_value(const TimeSeries* series, int32_t t, int32_t s);
// Decimal value of the characters at positions first..last (inclusive); 0
// when first > last. The characters are not checked to be digits.
int32_t TARQ_digits_value(const char* text, int32_t first, int32_t last);
// Writes the decimal digits of value (its magnitude) right-aligned in
// positions first..last, filling the front with '0'. A value with more
// digits than the field keeps its lowest digits: nothing is written outside
// the field.
void TARQ_put_digits(int32_t value, char* text, int32_t first, int32_t last);

// Writes a result at (t, s), making the result series on the model's axis
// (zero elsewhere) when the run has not made it; throws TarqCoreException
// without a time axis.
void TARQ_set_result_value(tarq_sys* system, std::unique_ptr<TimeSeries>& series, int t, int s, double value);
