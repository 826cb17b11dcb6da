/*
 * Prints time series and XY curves to an open file as text blocks: title lines starting with '#',
 * one line of block data, then the rows. All series blocks go through one header helper, which is
 * told the point count because interval blocks do not use the series' own. Plain blocks turn each
 * point's offset into a time text, while interval blocks take their time texts from the list and
 * look up the value at the model step of each interval's start. In series rows a value equal to
 * kValueNotGiven becomes the word "NaN". The returned result is that of the last print alone, so
 * it does not reveal an earlier print that failed.
 */
#include "formats/ascii/writing/ascii_block_writers.h"
#include "formats/ascii/writing/ascii_fixed_figure.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/settings/keywords.h"
#include "core/time/time_routines.h"
#include "core/time/time_steps.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"

namespace {

constexpr const char *kTimeValueComment = "#            Time;      f(t);\n";

// Holds the text by value, so several unit_name() calls in one print each have their own buffer,
// which lives until that print has returned.
struct UnitName {
  char text[32] = {};
};

UnitName unit_name(int code) {
  UnitName name;
  TARQ_unit_name(code, name.text);
  return name;
}

// The time text of the point at `offset` units after the series start.
struct TimeText {
  char text[TIME_TEXT_BUFFER_SIZE + 2] = {};
};

TimeText time_text_at(const TimeSeries &series, long offset) {
  TimeText time;
  TIME_timeadd(series.start_text(), time.text, series.time_unit, offset);
  return time;
}

// Writes three lines: the titles, the data under them and the column titles of the rows. `points`
// must count what the caller's block announces, which is one more than the rows in the period and
// interval blocks.
int write_txy_header(std::FILE *file, const TimeSeries &series, const char *s,
                     int points) {
  TARQ_fprintf(
      file, "#Id;Number;Start_Time;Time_unit;Period;Data_type;Y_unit;Pts;\n");
  TARQ_fprintf(file, "%6d%s%6d%s%s%s%s%s%6d%s%6d%s%s%s%6d%s\n", series.id, s,
               series.number, s, series.start_text(), s,
               unit_name(series.time_unit).text, s, series.period, s,
               series.interpolation, s, unit_name(series.y_unit).text, s,
               points, s);
  return TARQ_fprintf(file, "%s", kTimeValueComment);
}

// The series' value at the model step that holds the time text, the step's
// start included and its end not: an interval starting where a step ends
// takes the value of the step that begins there, not of the one that ends.
double value_at_time_text(const tarq_sys *sys, const TimeSeries &series,
                          const std::string &time, int scenario) {
  // This must come before the clamp, whose upper bound would otherwise be -1, below its lower
  // bound.
  if (series.point_count() == 0)
    return kValueNotGiven;
  const int step = TARQ_step_index_of_time_text(sys, time.c_str());
  // A step outside the series takes the nearest end point: with 10 points, step 12 reads point 9
  // and step -1 reads point 0.
  return series.get_value(std::clamp(step, 0, series.point_count() - 1),
                          scenario);
}

int write_value_row(std::FILE *file, const char *s, const char *start,
                    const char *end, double value) {
  if (value == kValueNotGiven)
    return TARQ_fprintf(file, "%s%s%s%s%s%s\n", start, s, end, s, "NaN", s);
  return TARQ_fprintf(file, "%s%s%s%s%s%s\n", start, s, end, s,
                      ascii_fixed_figure(value, 10, 3).c_str(), s);
}

} // namespace

int write_txy_block(std::FILE *file, const TimeSeries &series, const char *s,
                    int scenario) {
  int result = write_txy_header(file, series, s, series.point_count());
  for (int i = 0; i < series.point_count(); ++i) {
    const TimeText time = time_text_at(series, series.offset(i));
    const double value = series.get_value(i, scenario);
    if (value == kValueNotGiven) {
      result = TARQ_fprintf(file, "%s%s%s%s\n", time.text, s, "NaN", s);
    } else {
      // Seventeen decimals always exceed the width of 10, so the column is not padded: 0.5 gives
      // 0.50000000000000000. A NaN value is written as zero, so the word "NaN" stands only for the
      // not-given marker.
      result = TARQ_fprintf(file, "%s%s%10.17lf%s\n", time.text, s,
                            std::isnan(value) ? 0.0 : value, s);
    }
  }
  return result;
}

int write_xy_block(std::FILE *file, const XY &curve, const char *s) {
  TARQ_fprintf(file, "#Id;Number;Reference;Pts;X_unit;Y_unit\n");
  // Id and number are always 0 here, as the curve is not asked for any. The y unit ends the line
  // without a separator, like its title above.
  TARQ_fprintf(file, "%6d%s%6d%s%s%s%6d%s%s%s%s\n", 0, s, 0, s,
               ascii_fixed_figure(curve.reference_value(), 10, 2).c_str(), s,
               curve.point_count(), s, unit_name(curve.x_unit()).text, s,
               unit_name(curve.y_unit()).text);
  int result = TARQ_fprintf(file, "#  x_value;   y_value;\n");
  for (int i = 0; i < curve.point_count(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    result = TARQ_fprintf(file, "%s%s%s%s\n",
                          ascii_fixed_figure(curve.x()[k], 10, 10).c_str(), s,
                          ascii_fixed_figure(curve.y()[k], 10, 10).c_str(), s);
  }
  return result;
}

int write_period_block(std::FILE *file, const TimeSeries &series, const char *s,
                       int scenario) {
  int result = write_txy_header(file, series, s, series.point_count());
  // Each row runs from one point to the next, so the last point gives only an end time and its
  // value is not written. Offsets 0, 3 and 5 give the rows 0-3 and 3-5 under a header count of 3;
  // a single point gives no row.
  for (int i = 0; i + 1 < series.point_count(); ++i) {
    const TimeText start = time_text_at(series, series.offset(i));
    const TimeText end = time_text_at(series, series.offset(i + 1));
    result = write_value_row(file, s, start.text, end.text,
                             series.get_value(i, scenario));
  }
  return result;
}

int write_interval_txy_block(const tarq_sys *sys, std::FILE *file,
                             const TimeSeries &series, const char *s,
                             const TimeIntervalList &intervals, int scenario) {
  const int n = intervals.count();
  // The extra point is the closing row at the end of the last interval: 3 intervals announce 4
  // points and write 3 rows plus that one.
  int result = write_txy_header(file, series, s, n + 1);
  if (n == 0)
    return result;
  for (int i = 0; i < n; ++i) {
    const std::string &start = intervals.starts[static_cast<std::size_t>(i)];
    // Whether a value is given is decided by the series' own point i.
    const bool given = i < series.point_count() &&
                       series.get_value(i, scenario) != kValueNotGiven;
    if (!given) {
      result = TARQ_fprintf(file, "%s%s%s%s\n", start.c_str(), s, "NaN", s);
    } else {
      result = TARQ_fprintf(
          file, "%s%s%s%s\n", start.c_str(), s,
          ascii_fixed_figure(value_at_time_text(sys, series, start, scenario),
                             10, 3)
              .c_str(),
          s);
    }
  }
  // back() needs a non-empty vector, so a list without end texts gives an empty time text.
  const std::string last_end =
      intervals.ends.empty() ? std::string() : intervals.ends.back();
  // The closing row marks where the last interval ends; its value is the constant -1.000, not one
  // read from the series.
  return TARQ_fprintf(file, "%s%s%10.3lf%s\n", last_end.c_str(), s, -1.0, s);
}

int write_interval_period_block(const tarq_sys *sys, std::FILE *file,
                                const TimeSeries &series, const char *s,
                                const TimeIntervalList &intervals,
                                int scenario) {
  // Counts as the period block does, one more than the rows, since n intervals have n + 1 bounds
  // when they adjoin.
  int result = write_txy_header(file, series, s, intervals.count() + 1);
  for (int i = 0; i < intervals.count(); ++i) {
    const std::string &start = intervals.starts[static_cast<std::size_t>(i)];
    const std::string &end = intervals.ends[static_cast<std::size_t>(i)];
    result = write_value_row(file, s, start.c_str(), end.c_str(),
                             value_at_time_text(sys, series, start, scenario));
  }
  return result;
}

int write_interval_txy_block(const tarq_sys *sys, std::FILE *file,
                             const TimeSeries *series, const char *s,
                             const TimeIntervalList *intervals, int scenario) {
  if (series == nullptr || intervals == nullptr)
    return 0;
  // Dereferencing both selects the overload taking references; passing the pointers on would call
  // this function again without end.
  return write_interval_txy_block(sys, file, *series, s, *intervals, scenario);
}

int write_interval_period_block(const tarq_sys *sys, std::FILE *file,
                                const TimeSeries *series, const char *s,
                                const TimeIntervalList *intervals,
                                int scenario) {
  if (series == nullptr || intervals == nullptr)
    return 0;
  return write_interval_period_block(sys, file, *series, s, *intervals,
                                     scenario);
}
