// Multi-object restrictions over the plants (and gates), in a share of the
// models: a soft cap on their summed production or discharge per step, or
// a soft limit on a plant's power ramping, some only within an interval.
// Each is soft (a penalty per unit beyond it), so that the program stays
// feasible whatever the plan must do.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {

struct RestrictionKind {
  const char* name;
  const char* unit;
  const char* penalty_unit;
  bool ramping;    // the value is per time unit of the model
  bool discharge;  // in m3/s over plants and gates, else MW over plants
};
const std::vector<RestrictionKind> kRestrictionKinds = {
    {"sum_production_time_step", "MW", "NOK/MWH", false, false},
    {"sum_discharge", "M3/S", "NOK/H/M3/S", false, true},
    {"power_ramping", "MW", "NOK/MWH", true, false},
};

void draw_restriction(Draw& draw, Draft& draft, const Facts& facts, int number_of) {
  const RestrictionKind& kind = draw.pick(kRestrictionKinds);
  std::vector<std::string> members;
  double total = 0;
  for (const Facts::Plant& plant : facts.plants) {
    if (members.empty() && &plant == &facts.plants.back()) {
    } else if (!draw.chance(0.6)) {
      continue;
    }
    members.push_back("{type: plant, name: " + plant.name + "}");
    total += kind.discharge ? plant.flow : plant.mw;
  }
  double value = std::round(total * draw.real(0.3, 0.9));
  if (kind.ramping) {
    // Per time unit: a minute when the model counts in minutes.
    const double per_hour = std::max(1.0, std::round(total * draw.real(0.1, 0.5)));
    value = draft.axis.step_minutes == 60 ? per_hour : std::round(per_hour / 60 * 1000) / 1000;
  }
  std::vector<std::string>& out = draft.restrictions;
  out.push_back("- kind: " + std::string(kind.name));
  out.push_back("  sense: L");
  out.push_back("  name: limit" + std::to_string(number_of));
  out.push_back("  objects:");
  for (const std::string& m : members) out.push_back("    - " + m);
  if (draw.chance(0.3)) {
    const int from = draw.whole(0, draft.axis.hours / 2);
    const int to = draw.whole(from + 1, draft.axis.hours);
    out.push_back("  intervals:");
    out.push_back("    - {start: \"" + time_text(from * 60) + "\", end: \"" + time_text(to * 60) + "\"}");
  }
  out.push_back("  value: {constant: " + number(value) + ", unit: " + kind.unit + "}");
  out.push_back("  penalty:");
  out.push_back("    up: {constant: " + number(std::round(draw.real(100, 2000))) + ", unit: " + kind.penalty_unit + "}");
  out.push_back("    type_up: soft");
}

}  // namespace

void draw_restrictions(Draw& draw, Draft& draft, const Facts& facts) {
  if (!draw.chance(0.3)) return;
  const int count = draw.whole(1, 2);
  for (int r = 1; r <= count; ++r) draw_restriction(draw, draft, facts, r);
}

}  // namespace sweeps::gen
