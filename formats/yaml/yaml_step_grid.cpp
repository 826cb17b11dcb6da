#include "formats/yaml/yaml_step_grid.h"

#include <fmt/format.h>

#include <chrono>
#include <cstddef>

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

std::string unit_word(tarq_lib_system* handle) {
  const std::string unit = ModelTimeUnitText(handle);
  return unit.empty() ? std::string("second") : unit;
}

void warn(tarq_lib_system* handle, const std::string& text) {
  TARQ_mess_print_mess(handle->core.get(), kMessageWarningText, text.c_str());
}

// The step starts of the axis and its end, in model time units.
std::vector<std::int64_t> step_starts(const TimeResolution& axis) {
  std::vector<std::int64_t> starts{0};
  for (const std::int32_t length : axis.step_lengths) starts.push_back(starts.back() + length);
  return starts;
}

}  // namespace

void WarnOffTheStepGrid(tarq_lib_system* handle, const std::string& named, TarqTimeDetail::TimePoint first,
                        const std::vector<DocumentPoint>& points) {
  const TimeResolution* axis = handle->core->time_resolution.get();
  if (axis == nullptr || points.empty()) return;
  const TarqTimeDetail::TimePoint model_start = TarqTimeDetail::parse_tarq_timeformat(axis->start_time);
  const std::int64_t unit = ModelIncrementSeconds(handle);
  // The fitting moves the whole series by the whole units from its first
  // time to the model's start, truncated toward zero.
  const std::int64_t shift = std::chrono::duration_cast<Seconds>(model_start - first).count() / unit;
  const std::vector<std::int64_t> starts = step_starts(*axis);
  const auto at_model = [&](std::int64_t units) { return time_text(model_start, units * unit); };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const DocumentPoint& point = points[i];
    const std::int64_t placed = point.offset - shift;  // model units from the model's start
    if (placed < 0 || placed >= starts.back()) continue;
    const bool moved = point.seconds != std::int64_t{point.offset} * unit;
    std::size_t step = 0;
    while (starts[step + 1] <= placed) ++step;
    const bool on_a_start = starts[step] == placed;
    if (on_a_start && !moved) continue;
    std::string text = fmt::format("The point \"{:s}\" of {:s}{:s}", point.text, named,
                                   TarqYamlValidation::PlaceText(point.mark));
    if (moved) {
      text += fmt::format(" is not a whole number of {:s}s after the series' first time {:s}, so it is read at {:s}",
                          unit_word(handle), points.front().text, at_model(placed));
    }
    if (on_a_start) {
      warn(handle, text + ".");
      continue;
    }
    text += moved ? ", which" : "";
    text += fmt::format(" is not at the start of a time step (the step from {:s} to {:s}); a step takes the value of "
                        "the last point at or before its start, ",
                        at_model(starts[step]), at_model(starts[step + 1]));
    const std::int64_t next_start = starts[step + 1];
    if (i + 1 < points.size() && points[i + 1].offset - shift <= next_start) {
      text += fmt::format("and the point \"{:s}\" replaces it before a step starts: its value is not used",
                          points[i + 1].text);
    } else if (next_start >= starts.back()) {
      text += "and no step starts after it: its value is not used";
    } else {
      text += fmt::format("so its value counts from the step starting at {:s}", at_model(next_start));
    }
    warn(handle, text + ".");
  }
}

void WarnChangePointMoved(tarq_lib_system* handle, const std::string& text, const YAML::Mark& mark,
                          TarqTimeDetail::TimePoint start, std::int64_t seconds, int offset) {
  const std::int64_t unit = ModelIncrementSeconds(handle);
  if (seconds == std::int64_t{offset} * unit) return;
  warn(handle, fmt::format("The change of the step length at \"{:s}\" of \"timeresolution\"{:s} is not a whole "
                           "number of {:s}s after the start, so it is read at {:s}.",
                           text, TarqYamlValidation::PlaceText(mark), unit_word(handle),
                           time_text(start, std::int64_t{offset} * unit)));
}

}  // namespace TarqYaml
