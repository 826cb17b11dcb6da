// The time axis and the scenarios: hourly, 30- or 15-minute steps over 12
// to 48 hours (finer steps over shorter horizons, so that every model stays
// small), and one or two scenarios that share their first hours or not.
#include <cmath>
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

// Scenario 1 always plans for itself; each other scenario shares scenario
// 1's plan for its common hours (none, or a part of the horizon) and plans
// alone after. The probabilities add up to 1.
void draw_scenarios(Draw& draw, Draft& draft) {
  draft.scenarios = draw.pick(std::vector<int>{1, 1, 1, 2, 2, 3});
  if (draft.scenarios == 1) return;
  const std::string start = "\"" + time_text(0) + "\"";
  std::vector<double> weights;
  for (int s = 0; s < draft.scenarios; ++s) weights.push_back(draw.whole(1, 4));
  double total = 0;
  for (double w : weights) total += w;
  double given = 0;
  for (int s = 0; s < draft.scenarios; ++s) {
    // The last takes what is left, so that the written figures add up to 1.
    const double probability = s + 1 < draft.scenarios ? std::round(weights[s] / total * 100) / 100 : 1.0 - given;
    given += probability;
    const int common = s == 0 ? 0 : (draw.chance(0.5) ? 0 : draw.whole(1, draft.axis.hours - 1));
    if (s > 0) draft.common_hours.push_back(common);
    Object& scenario = draft.add("scenario", "S" + std::to_string(s + 1));
    if (s > 0) scenario.lines.push_back(line("scenario_id", std::to_string(s + 1)));
    std::string shares = "{" + start + ": " + (common > 0 ? "1" : std::to_string(s + 1));
    if (common > 0) shares += ", \"" + time_text(common * 60) + "\": " + std::to_string(s + 1);
    scenario.lines.push_back(line("probability", "{" + start + ": " + number(probability) + "}"));
    scenario.lines.push_back(line("common_scenario", shares + "}"));
  }
}

}  // namespace

ScenarioRow scenario_row(const Draft& draft, int hour, std::vector<double> values) {
  for (std::size_t s = 1; s < values.size(); ++s) {
    if (hour < draft.common_hours[s]) values[s] = values.front();
  }
  return {hour, std::move(values)};
}

void draw_axis_and_scenarios(Draw& draw, Draft& draft) {
  draw_axis(draw, draft);
  draw_scenarios(draw, draft);
}

}  // namespace sweeps::gen
