/*
 * Finds the points of a series that do not fall on the start of a model time step and tells the
 * user how each is read. The constructor turns the model's time axis into step starts counted in
 * model units, Note keeps the points that are off these starts or were moved to a whole unit, and
 * Warn words one message per kept point. Warn comes after the Note calls, because its wording
 * depends on the offset of the following point. A separate function reports moved change points of
 * the time resolution itself.
 */
#include "formats/yaml/yaml_step_grid.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "formats/yaml/yaml_api_helper.h"
#include "formats/yaml/yaml_validation.h"

namespace TarqYaml {

namespace {

using Seconds = std::chrono::seconds;

std::string time_text(TarqTimeDetail::TimePoint start, std::int64_t seconds) {
  return TarqTimeDetail::to_yaml_timeformat(start + Seconds(seconds));
}

// The messages append an "s" to this word, so an empty unit text needs a substitute.
std::string unit_word(tarq_lib_system* handle) {
  const std::string unit = ModelTimeUnitText(handle);
  return unit.empty() ? std::string("second") : unit;
}

void warn(tarq_lib_system* handle, const std::string& text) {
  TARQ_mess_print_mess(handle->core.get(), kMessageWarningText, text.c_str());
}

}  // namespace

StepGridCheck::StepGridCheck(tarq_lib_system* handle, TarqTimeDetail::TimePoint first) : handle_(handle) {
  const TimeResolution* axis = handle->core->time_resolution.get();
  if (axis == nullptr) return;
  model_start_ = TarqTimeDetail::parse_tarq_timeformat(axis->start_time);
  unit_seconds_ = ModelIncrementSeconds(handle);
  // The fitting moves the whole series by the whole units from its first
  // time to the model's start, truncated toward zero.
  shift_ = std::chrono::duration_cast<Seconds>(model_start_ - first).count() / unit_seconds_;
  // Running sums: lengths 1, 1, 2 give 0, 1, 2, 4. The last entry is the end of the horizon, not a
  // step start.
  starts_.push_back(0);
  for (const std::int32_t length : axis->step_lengths) starts_.push_back(starts_.back() + length);
  first_text_ = TarqTimeDetail::to_yaml_timeformat(first);
}

void StepGridCheck::Note(std::size_t index, int offset, std::int64_t seconds, std::string_view text,
                         const YAML::Mark& mark) {
  // Without a time axis nothing is recorded, and starts_.back() below would have no element to
  // read.
  if (starts_.empty()) return;
  const std::int64_t placed = offset - shift_;  // model units from the model's start
  // The series' history and what lies beyond the horizon are no step's value.
  if (placed < 0 || placed >= starts_.back()) return;
  // With a unit of 3600 seconds, a point at 5400 seconds held as offset 1 has moved. The product
  // is taken in 64 bits so that long horizons do not overflow int.
  const bool moved = seconds != std::int64_t{offset} * unit_seconds_;
  const bool on_a_start = std::binary_search(starts_.begin(), starts_.end(), placed);
  if (on_a_start && !moved) return;
  off_grid_.push_back({index, std::string(text), mark, moved});
}

// `offsets` must be indexed as in the Note calls and still be counted from the series' first time,
// since the shift is subtracted here again.
void StepGridCheck::Warn(const std::string& named, const std::vector<int>& offsets) const {
  const auto at_model = [&](std::int64_t units) { return time_text(model_start_, units * unit_seconds_); };
  for (const OffGrid& point : off_grid_) {
    const std::int64_t placed = offsets[point.index] - shift_;
    std::string text =
        fmt::format("The point \"{:s}\" of {:s}{:s}", point.text, named, TarqYamlValidation::PlaceText(point.mark));
    if (point.moved) {
      text += fmt::format(" is not a whole number of {:s}s after the series' first time {:s}, so it is read at {:s}",
                          unit_word(handle_), first_text_, at_model(placed));
    }
    // Note kept only positions from 0 to below the last entry, so `next` is neither the first
    // element nor the end. With starts 0, 1, 2, 4 and position 3, the step runs from 2 to 4.
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), placed);
    const std::int64_t step_start = *std::prev(next);
    // Only a moved point can land on a start; its value counts there, so the message ends.
    if (step_start == placed) {
      warn(handle_, text + ".");
      continue;
    }
    text += point.moved ? ", which" : "";
    text += fmt::format(" is not at the start of a time step (the step from {:s} to {:s}); a step takes the value of "
                        "the last point at or before its start, ",
                        at_model(step_start), at_model(*next));
    // A following point exactly at the next start also replaces this one, as a step takes the last
    // point at or before its start.
    if (point.index + 1 < offsets.size() && offsets[point.index + 1] - shift_ <= *next) {
      // The text of the next point is kept only when it is off the grid too.
      text += fmt::format("and the point at {:s} replaces it before a step starts: its value is not used",
                          at_model(offsets[point.index + 1] - shift_));
    } else if (*next >= starts_.back()) {
      text += "and no step starts after it: its value is not used";
    } else {
      text += fmt::format("so its value counts from the step starting at {:s}", at_model(*next));
    }
    warn(handle_, text + ".");
  }
}

// Silent when `offset` whole units give exactly `seconds`; otherwise names the time that the
// offset stands for.
void WarnChangePointMoved(tarq_lib_system* handle, const std::string& text, const YAML::Mark& mark,
                          TarqTimeDetail::TimePoint start, std::string_view unit, std::int64_t seconds, int offset) {
  const std::int64_t unit_seconds = UnitIncrementSeconds(unit);
  if (seconds == std::int64_t{offset} * unit_seconds) return;
  warn(handle, fmt::format("The change of the step length at \"{:s}\" of \"timeresolution\"{:s} is not a whole "
                           "number of {:s}s after the start, so it is read at {:s}.",
                           text, TarqYamlValidation::PlaceText(mark), unit.empty() ? std::string_view("second") : unit,
                           time_text(start, std::int64_t{offset} * unit_seconds)));
}

}  // namespace TarqYaml
