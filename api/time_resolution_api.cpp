// The model horizon and its time resolution through the interface, with the
// conversion of a time text into a step index. TarqSetTimeResolution checks
// everything it is given before it changes anything: a refused call leaves
// the model's horizon, time axis and handle texts as they were.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "api/text_handout.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_detail.h"
#include "core/time/time_resolution.h"
#include "core/time/time_routines.h"
#include "core/time/time_text_fields.h"
#include "core/time/time_units.h"
#include "core/values/series_resampling.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "include/tarq_lib_interface.h"

namespace {

constexpr int32_t kResolutionPeriod = 876000000;
// TarqConvertStringToTimeIndex's answer for a text that is not a time.
constexpr int kNotATimeIndex = -3;

// The comparison is exact, so "Hour" or "hours" is refused. The throw comes while
// TarqSetTimeResolution is still checking, before it has changed anything.
int32_t unit_code(const std::string& unit) {
  if (unit == "hour") return unit::HOUR;
  if (unit == "minute") return unit::MINUTE;
  if (unit == "second") return unit::SECOND;
  throw std::invalid_argument(
      fmt::format("Unknown time unit: \"{:s}\" Should be one of : [\"second\", \"minute\", \"hour\"]", unit));
}

// The change points must start a step of positive length each, increase,
// and each step must end no later than the next change point.
void check_change_points(int n, const int* times, const double* lengths) {
  // Zero change points pass, with or without arrays; they stand for steps of one time unit over
  // the whole horizon.
  if (n < 0) throw TarqCoreException("The time resolution cannot have {:d} change points", n);
  if (n > 0 && (times == nullptr || lengths == nullptr)) {
    throw TarqCoreException("The time resolution has {:d} change points but no times or lengths", n);
  }
  for (int i = 0; i < n; ++i) {
    // Written as a negated comparison so that a NaN is refused too; a test for `<= 0.0` would let
    // it through.
    if (!(lengths[i] > 0.0)) {
      throw TarqCoreException("The length of step {:d} in the time resolution is {:f} units long, but it must be "
                              "longer than 0 units",
                              i, lengths[i]);
    }
    // The last change point has no successor to collide with, so only its length is checked.
    if (i + 1 == n) break;
    // Widened before subtracting, because the distance between two ints can exceed an int: from
    // -2000000000 to 2000000000 it is 4000000000.
    const long long gap = static_cast<long long>(times[i + 1]) - times[i];
    if (gap <= 0) {
      throw TarqCoreException("The time resolution's change point {:d} at {:d} does not come after change point "
                              "{:d} at {:d}",
                              i + 1, times[i + 1], i, times[i]);
    }
    // For change points at 0 and 24, a first length of 24 is accepted and 25 is refused.
    if (lengths[i] > static_cast<double>(gap)) {
      throw TarqCoreException("The length of step {:d} in the time resolution is {:f} units long, but the next time "
                              "step starts after only {:d} units",
                              i, lengths[i], static_cast<int>(gap));
    }
  }
}


// The number of steps the axis will have, counted without building it: an
// axis longer than the settings allow (a mistyped year, a decade in seconds)
// is refused before anything is allocated for it.
void check_step_count(const tarq_sys& sys, const std::string& start, const std::string& end, int64_t horizon_seconds,
                      int32_t unit, int n, const int* times, const double* lengths) {
  // The horizon in time units, fraction kept: 172800 seconds in hours are 48 units.
  const double horizon = static_cast<double>(horizon_seconds) / seconds_per_time_unit(unit);
  // Counted as a double, so that an absurdly long axis gives a large number to compare with the
  // limit instead of overflowing an integer.
  double steps = 0.0;
  // Without change points each step is one unit long, and a unit begun counts as a step: 1.5 units
  // give 2.
  if (n == 0) steps = std::ceil(horizon);
  // With a horizon of 48 hours, change points at 0 and 24 and lengths 1 and 6, the stretches give
  // 24 and 4 steps, 28 in all.
  for (int i = 0; i < n; ++i) {
    // Each stretch is cut to the horizon. One from -6 to 24 counts from 0, and one that begins at
    // or after the end adds nothing.
    const double from = std::max(0.0, static_cast<double>(times[i]));
    const double to = std::min(horizon, i + 1 < n ? static_cast<double>(times[i + 1]) : horizon);
    if (to > from) steps += std::ceil((to - from) / lengths[i]);
  }
  const int64_t limit = TARQ_max_time_steps(&sys);
  // An axis of exactly the limit is still accepted.
  if (steps > static_cast<double>(limit)) {
    throw TarqCoreException("The time resolution from \"{:s}\" to \"{:s}\" would have {:.0f} steps, more than the "
                            "{:d} a time axis may have",
                            start, end, steps, limit);
  }
}

// The step-length series: one point per change point, or one point of
// length 1 at the start.
std::unique_ptr<TimeSeries> resolution_series(tarq_sys& sys, const std::string& start, int32_t unit, int n,
                                               const int* times, const double* lengths) {
  std::unique_ptr<TimeSeries> series;
  if (n == 0) {
    // The constant series is made without the unit and start of this horizon, so they are set on
    // it afterwards.
    TARQ_make_constant_series(series, &sys, kResolutionPeriod, 1.0);
    series->time_unit = unit;
    series->y_unit = unit;
    series->set_start_text(start);
    return series;
  }
  // Room for n points is made here and the loop fills each of them. A length holds until the next
  // change point: offsets 0 and 24 with lengths 1 and 6 in hours mean hourly steps for a day, then
  // steps of six hours.
  series = std::make_unique<TimeSeries>(1, 0, 0, start.c_str(), unit, 1, kInterpolateHoldPrevious, unit, n, false);
  for (int i = 0; i < n; ++i) {
    series->set_offset(i, times[i]);
    series->set_first_row_value(i, lengths[i]);
  }
  return series;
}

// What TarqSetTimeResolution changes, kept to be put back when the axis
// cannot be built from checked input after all.
struct HorizonState {
  int model_read_ok;
  std::string start_time, end_time, time_unit;
  std::string settings_start, settings_end;
  // This pointer and the next own the old series and axis while the new ones are built; the old
  // axis also serves for the comparison after a successful build.
  std::unique_ptr<TimeSeries> series;
  std::unique_ptr<TimeResolution> axis;
};

// Copies the texts but moves the series and the axis out, so the model has neither until new ones
// are built or restore_horizon returns these. The values in the braces must keep the order of the
// fields in HorizonState.
HorizonState take_horizon(tarq_lib_system& lib) {
  tarq_sys& sys = *lib.core;
  return {sys.model_read_ok, lib.start_time, lib.end_time, lib.time_unit, sys.settings->start_time,
          sys.settings->end_time, std::move(sys.settings->time_resolution), std::move(sys.time_resolution)};
}

// Moves the pointers back, so a state can be restored only once. The assignments also destroy
// whatever series or axis the failed attempt left in the model.
void restore_horizon(tarq_lib_system& lib, HorizonState& state) {
  tarq_sys& sys = *lib.core;
  sys.model_read_ok = state.model_read_ok;
  lib.start_time = state.start_time;
  lib.end_time = state.end_time;
  lib.time_unit = state.time_unit;
  sys.settings->start_time = state.settings_start;
  sys.settings->end_time = state.settings_end;
  sys.settings->time_resolution = std::move(state.series);
  sys.time_resolution = std::move(state.axis);
}

}  // namespace

// Works in three stages: hand the call to the recorder, check the input, then commit. Up to
// take_horizon a refusal is an exception and needs no undoing. After it, a missing axis or a lack
// of memory brings the old state back before the throw.
bool TarqSetTimeResolution(TarqSystem* libSys, const char* start, const char* end, const char* unit, int n,
                           const int* times, const double* lengths) {
  const std::string start_text(start == nullptr ? "" : start);
  const std::string end_text(end == nullptr ? "" : end);
  const std::string unit_text(unit == nullptr ? "" : unit);
  // The recorder runs before the checks, so the arrays are read here only when the count is
  // positive and both pointers are there; otherwise the short form of the call is recorded.
  if (n > 0 && times != nullptr && lengths != nullptr) {
    // The number keeps the names in the recording apart: with k at 3 the arrays are timeResT3 and
    // timeResY3. It is moved on once the call is written.
    const int k = TARQ_replay_variable(libSys);
    TARQ_replay_write(libSys, "\n  int timeResT{:d}[] = {:s};\n", k,
                      replay_array_text(std::span<const int>(times, static_cast<size_t>(n))));
    TARQ_replay_write(libSys, "  double timeResY{:d}[] = {:s};\n", k,
                      replay_array_text(std::span<const double>(lengths, static_cast<size_t>(n))));
    TARQ_replay_write(libSys, "  TarqSetTimeResolution(libSys, {:s}, {:s}, {:s}, {:d}, timeResT{:d}, timeResY{:d});\n\n",
                      replay_literal(start_text), replay_literal(end_text), replay_literal(unit_text), n, k, k);
    TARQ_replay_next_variable(libSys);
  } else {
    TARQ_replay_write(libSys, "  TarqSetTimeResolution(libSys, {:s}, {:s}, {:s});\n", replay_literal(start_text),
                      replay_literal(end_text), replay_literal(unit_text));
  }
  TARQ_check_handle(libSys);

  // Everything is checked first.
  const std::string normalized_start = TarqTimeDetail::normalize_tarq_time_string(start_text);
  const std::string normalized_end = TarqTimeDetail::normalize_tarq_time_string(end_text);
  // Equal times give 0 and are refused below along with reversed ones.
  const int64_t horizon_seconds = TarqTimeDetail::diff_tarq_timeformats(normalized_start, normalized_end).count();
  if (horizon_seconds <= 0) {
    throw std::invalid_argument(
        fmt::format("Start time \"{:s}\" is not before end time \"{:s}\"", normalized_start, normalized_end));
  }
  const int32_t code = unit_code(unit_text);
  check_change_points(n, times, lengths);
  // Must follow check_change_points: it reads both arrays up to n and divides by the lengths,
  // which have to be present and above zero.
  check_step_count(*libSys->core, normalized_start, normalized_end, horizon_seconds, code, n, times, lengths);

  // Then committed.
  tarq_sys& sys = *libSys->core;
  // Taken before the first assignment, since model_read_ok and the texts are overwritten next.
  HorizonState previous = take_horizon(*libSys);
  sys.model_read_ok = 1;
  libSys->start_time = normalized_start;
  libSys->end_time = normalized_end;
  libSys->time_unit = unit_text;
  sys.settings->start_time = normalized_start;
  sys.settings->end_time = normalized_end;
  try {
    // The series must be in the settings before set_time_resolution runs, because the axis is
    // derived from it.
    sys.settings->time_resolution = resolution_series(sys, normalized_start, code, n, times, lengths);
    // The series keeps the change points as given (they are what the
    // interface and the model files give back); the axis is built from it.
    sys.set_time_resolution(sys.settings->start_time, sys.settings->end_time);
    // A null axis is how the builder reports failure without an exception; control then falls
    // through to the restoring code.
    if (sys.time_resolution != nullptr) {
      // The axis was taken aside while the new one was built.
      if (previous.axis && !TARQ_same_time_axis(*previous.axis, *sys.time_resolution)) {
        // Reached only when there was an earlier axis and it differs from the new one. A first
        // horizon, or the same axis set again, does not start afresh.
        TARQ_start_afresh_on_another_axis(&sys);
      }
      // The old series and axis are freed here, when `previous` goes out of scope.
      return true;
    }
    // The axis builder has said why (message 3539).
  } catch (const std::bad_alloc&) {
    // An axis too long for the memory at hand.
    sys.time_resolution.reset();
  }
  // Both failures meet here, the missing axis and the lack of memory. The message below uses the
  // local texts, so it names the refused horizon and not the restored one.
  restore_horizon(*libSys, previous);
  throw TarqCoreException("The time resolution from \"{:s}\" to \"{:s}\" could not be built", normalized_start,
                          normalized_end);
}

// Leaves the recording to the longer overload, so the call is recorded once.
bool TarqSetTimeResolution(TarqSystem* libSys, const char* start, const char* end, const char* unit) {
  return TarqSetTimeResolution(libSys, start, end, unit, 0, nullptr, nullptr);
}

namespace {

// Tests all three texts and all three pointers before writing, so an answer of false leaves the
// host's buffers as they were. The buffers come without a size; each must hold 18 bytes.
bool copy_time_texts(const tarq_lib_system& lib, char* start, char* end, char* unit) {
  if (lib.start_time.empty() || lib.end_time.empty() || lib.time_unit.empty()) return false;
  if (start == nullptr || end == nullptr || unit == nullptr) return false;
  // Time texts are 17 characters and unit names at most 6: 18 bytes each.
  std::snprintf(start, 18, "%.17s", lib.start_time.c_str());
  std::snprintf(end, 18, "%.17s", lib.end_time.c_str());
  std::snprintf(unit, 18, "%.17s", lib.time_unit.c_str());
  return true;
}

}  // namespace

bool TarqGetTimeResolution(TarqSystem* libSys, char* start, char* end, char* unit) {
  const int k = TARQ_replay_variable(libSys);
  // The recording declares buffers of its own, as the host's pointers would mean nothing in a
  // replay.
  TARQ_replay_write(libSys, "\n  char startTime{0:d}[18];\n  char endTime{0:d}[18];\n  char timeUnit{0:d}[18];\n", k);
  TARQ_replay_write(libSys, "  TarqGetTimeResolution(libSys, startTime{0:d}, endTime{0:d}, timeUnit{0:d});\n\n", k);
  TARQ_replay_next_variable(libSys);
  TARQ_check_handle(libSys);
  return copy_time_texts(*libSys, start, end, unit);
}

bool TarqGetTimeResolution(TarqSystem* libSys, char* start, char* end, char* unit, int n, int* times,
                           double* lengths) {
  const int k = TARQ_replay_variable(libSys);
  // A C++ array needs at least one element, so the recorded arrays get one even for n of 0 or
  // less; the recorded call still passes n as given.
  const int room = std::max(n, 1);
  TARQ_replay_write(libSys, "\n  char startTime{0:d}[18];\n  char endTime{0:d}[18];\n  char timeUnit{0:d}[18];\n", k);
  TARQ_replay_write(libSys, "  int timeResT{:d}[{:d}];\n  double timeResY{:d}[{:d}];\n", k, room, k, room);
  TARQ_replay_write(libSys,
                    "  TarqGetTimeResolution(libSys, startTime{0:d}, endTime{0:d}, timeUnit{0:d}, {1:d}, timeResT{0:d}, "
                    "timeResY{0:d});\n\n",
                    k, n);
  TARQ_replay_next_variable(libSys);
  TARQ_check_handle(libSys);
  bool texts = false;
  {
    // The inner call would otherwise record itself as a second call. The block ends the suspension
    // as soon as the texts are fetched.
    ReplaySuspend suspend(libSys);
    texts = TarqGetTimeResolution(libSys, start, end, unit);
  }
  const TimeSeries* series = libSys->core->settings->time_resolution.get();
  // A negative n is refused only here, so the three texts may already be written when the answer
  // is false.
  if (!texts || series == nullptr || n < 0) return false;
  if (n > 0 && (times == nullptr || lengths == nullptr)) return false;
  // With room for 10 and 2 change points, 2 pairs are written and the rest of the arrays stays
  // untouched. With too little room the list is cut and the answer is still true;
  // GetTimeResolutionDimensions gives the full count.
  const int count = std::min(n, series->point_count());
  for (int i = 0; i < count; ++i) {
    times[i] = series->offset(i);
    lengths[i] = series->first_row_value(i);
  }
  return true;
}

// The text argument is not used, but the recorded call must still pass one and so declares a
// buffer for it. When no resolution is set, points keeps its value.
bool GetTimeResolutionDimensions(TarqSystem* libSys, char* /*ignored*/, int& points) {
  const int k = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  char startTime{0:d}[18];\n  int nPoints{0:d};\n", k);
  TARQ_replay_write(libSys, "  GetTimeResolutionDimensions(libSys, startTime{0:d}, nPoints{0:d});\n\n", k);
  TARQ_replay_next_variable(libSys);
  TARQ_check_handle(libSys);
  const TimeSeries* series = libSys->core->settings->time_resolution.get();
  if (series == nullptr) return false;
  points = series->point_count();
  return true;
}

bool TarqSetTimeZone(TarqSystem* libSys, const char* zone) {
  TARQ_replay_write(libSys, "  TarqSetTimeZone(libSys, {:s});\n", replay_literal(zone == nullptr ? "" : zone));
  TARQ_check_handle(libSys);
  // Only null is refused. An empty text is stored, and TarqGetTimeZone then answers false just as
  // if no zone had been set.
  if (zone == nullptr) {
    TARQ_refuse_call(libSys, "Could not set the time zone: the text is null.");
    return false;
  }
  libSys->time_zone = zone;
  return true;
}

namespace {

// Serves both forms of TarqGetTimeZone, so either is recorded as the form with a size, on a buffer
// of 50 bytes.
void replay_time_zone(tarq_lib_system* lib) {
  const int k = TARQ_replay_variable(lib);
  TARQ_replay_write(lib, "\n  char timeZone{0:d}[50];\n  int timeZoneSize{0:d} = 50;\n", k);
  TARQ_replay_write(lib, "  TarqGetTimeZone(libSys, timeZone{0:d}, timeZoneSize{0:d});\n\n", k);
  TARQ_replay_next_variable(lib);
}

}  // namespace

bool TarqGetTimeZone(TarqSystem* libSys, char* zone) {
  replay_time_zone(libSys);
  TARQ_check_handle(libSys);
  if (libSys->time_zone.empty() || zone == nullptr) return false;
  // The added 1 copies the closing NUL: "CET" takes 4 bytes. No size is passed, so the host must
  // provide that room; the overload with a size can be asked for it first.
  std::memcpy(zone, libSys->time_zone.c_str(), libSys->time_zone.size() + 1);
  return true;
}

bool TarqGetTimeZone(TarqSystem* libSys, char* zone, int& size) {
  replay_time_zone(libSys);
  TARQ_check_handle(libSys);
  // Without a zone even a query with a null buffer answers false, and size is not touched.
  if (libSys->time_zone.empty()) return false;
  return TARQ_hand_out_text(libSys->time_zone, zone, size);
}

// Answers the zero-based step that contains the time, -1 for a time before the start, -2 for one
// beyond the end and kNotATimeIndex for a text that is no time. An axis that is not set throws
// instead.
int TarqConvertStringToTimeIndex(TarqSystem* libSys, const char* time) {
  TARQ_replay_write(libSys, "  TarqConvertStringToTimeIndex(libSys, {:s});\n", replay_literal(time == nullptr ? "" : time));
  TARQ_check_handle(libSys);
  const TimeResolution* axis = libSys->core->time_resolution.get();
  if (axis == nullptr) {
    throw TarqCoreException("Unable to convert time \"{:s}\" to a time index: the time resolution is not set",
                            time == nullptr ? "" : time);
  }
  if (!tarq_time::is_readable_time_text(time)) {
    // Read as it stands, a text that names no time would give a step: an
    // empty one reads as before the start and 30 February as 2 March.
    TARQ_refuse_call(libSys, fmt::format("Unable to convert time \"{:s}\" to a time index: it is not a time of "
                                         "8 to 17 digits in the calendar",
                                         time == nullptr ? "(null)" : time));
    return kNotATimeIndex;
  }
  const double d = TIME_timediff(axis->start_time.c_str(), time, axis->time_unit);
  // The fraction of a time unit is dropped: 2.7 units after the start count as 2.
  long long a = static_cast<long long>(std::trunc(d));
  if (a < 0) return -1;
  // Takes the step lengths off the distance until it is used up. With lengths 1, 1 and 6, a
  // distance of 5 leaves 4, then 3, then -3, so the time lies inside step 2.
  for (size_t i = 0; i < axis->step_lengths.size(); ++i) {
    a -= axis->step_lengths[i];
    // The distance ends exactly on a boundary, which belongs to the following step: with lengths
    // 1, 1 and 6, a distance of 2 gives step 2. The end of the horizon, 8, therefore gives 3, one
    // past the last step, and not -2.
    if (a == 0) return static_cast<int>(i) + 1;
    if (a < 0) return static_cast<int>(i);
  }
  return -2;
}

// ---- Model text and reading messages ----

bool TarqSetAsciiFileString(TarqSystem* libSys, const char* text) {
  // Null becomes an empty text for the recording only; the call is refused below and the earlier
  // model text stays.
  const std::string model_text(text == nullptr ? "" : text);
  TARQ_replay_write(libSys, "  TarqSetAsciiFileString(libSys, {:s});\n", replay_literal_keeping_lines(model_text));
  TARQ_check_handle(libSys);
  if (text == nullptr) {
    TARQ_refuse_call(libSys, "Could not take the ASCII model text: the text is null.");
    return false;
  }
  libSys->core->model_text = model_text;
  // The reading position belongs to the text it was reached in, so a new text is read from its
  // beginning.
  libSys->core->model_text_position = 0;
  return true;
}

// The name is taken by value because it is shortened here; the caller's string stays whole.
int TarqLogReadingFile(TarqSystem* libSys, std::string file_name) {
  TARQ_check_handle(libSys);
  // A Windows path loses its first folder, as the message has always shown.
  const size_t backslash = file_name.find('\\');
  // Only the part up to the first backslash goes: "runs\case\model.txt" becomes "case\model.txt",
  // and a path with forward slashes alone is shown in full.
  if (backslash != std::string::npos) file_name.erase(0, backslash + 1);
  return TARQ_mess_print_mess(libSys->core.get(), kMessageReadingDataFile, file_name.c_str());
}
