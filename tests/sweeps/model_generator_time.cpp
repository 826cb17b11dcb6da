// The time axis and the scenarios: hourly, 30- or 15-minute steps over 12
// to 48 hours (finer steps over shorter horizons, so that every model stays
// small), and one or two scenarios that share their first hours or not.
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {

struct StepChoice {
  int minutes;
  int longest_hours;
};
const std::vector<StepChoice> kSteps = {{60, 48}, {30, 36}, {15, 24}};

void draw_axis(Draw& draw, Draft& draft) {
  const StepChoice& step = draw.pick(kSteps);
  draft.axis.step_minutes = step.minutes;
  draft.axis.hours = draw.whole(12, step.longest_hours);
  draft.time_lines = {line("starttime", "\"" + time_text(0) + "\""),
                      line("endtime", "\"" + time_text(draft.axis.hours * 60) + "\"")};
  if (step.minutes == 60) {
    draft.time_lines.push_back(line("timeunit", "hour"));
  } else {
    draft.time_lines.push_back(line("timeunit", "minute"));
    draft.time_lines.push_back(
        line("timeresolution", "{\"" + time_text(0) + "\": " + std::to_string(step.minutes) + "}"));
  }
}

// Scenario 1 always shares with itself; scenario 2 shares scenario 1's plan
// for the common hours (none, or a part of the horizon) and plans alone
// after.
void draw_scenarios(Draw& draw, Draft& draft) {
  draft.scenarios = draw.chance(0.4) ? 2 : 1;
  if (draft.scenarios == 1) return;
  draft.common_hours = draw.chance(0.5) ? 0 : draw.whole(1, draft.axis.hours - 1);
  const double first = draw.pick(std::vector<double>{0.3, 0.5, 0.6});
  const std::string start = "\"" + time_text(0) + "\"";
  Object& s1 = draft.add("scenario", "S1");
  s1.lines = {line("probability", "{" + start + ": " + number(first) + "}"),
              line("common_scenario", "{" + start + ": 1}")};
  Object& s2 = draft.add("scenario", "S2");
  std::string common = "{" + start + ": " + (draft.common_hours > 0 ? "1" : "2");
  if (draft.common_hours > 0) common += ", \"" + time_text(draft.common_hours * 60) + "\": 2";
  s2.lines = {line("scenario_id", "2"), line("probability", "{" + start + ": " + number(1.0 - first) + "}"),
              line("common_scenario", common + "}")};
}

}  // namespace

ScenarioRow scenario_row(const Draft& draft, int hour, std::vector<double> values) {
  if (hour < draft.common_hours) {
    for (double& v : values) v = values.front();
  }
  return {hour, std::move(values)};
}

void draw_axis_and_scenarios(Draw& draw, Draft& draft) {
  draw_axis(draw, draft);
  draw_scenarios(draw, draft);
}

}  // namespace sweeps::gen
