// Units beyond the generators, from the stream of later draws: pumps and the
// battery that hold the reserve group's reserves (the pumps a group of
// their own where the model has none), the battery's charge and
// discharge limits changing from hour to hour (0 in some: it may not charge
// or discharge there, nor hold reserve by it), and the thermal unit's
// minimum up and down times, its ramping limits and its state before the
// horizon. Each only where the older draws made the object.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {

Object* object_named(Draft& draft, const std::string& name) {
  for (Object& o : draft.objects) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// A power limit per hour: the full power, a share of it or none, changing
// a few times.
std::vector<ScenarioRow> power_limits(Draw& draw, const Draft& draft, double power) {
  const auto pick = [&] {
    const double share = draw.pick(std::vector<double>{0.0, 0.5, 1.0, 1.0});
    return std::round(power * share * 10) / 10;
  };
  std::vector<ScenarioRow> rows{{0, {pick()}}};
  int hour = 0;
  for (int change = draw.whole(1, 4); change > 0 && hour + 1 < draft.axis.hours; --change) {
    hour = draw.whole(hour + 1, draft.axis.hours - 1);
    rows.push_back({hour, {pick()}});
  }
  return rows;
}

void draw_battery(Draw& draw, Draft& draft, const Facts& facts) {
  Object* battery = object_named(draft, facts.battery.name);
  if (battery == nullptr) return;
  if (draw.chance(0.5)) {
    append(*battery, series_lines("max_charge_power_constraint", power_limits(draw, draft, facts.battery.power), 1));
    append(*battery,
           series_lines("max_discharge_power_constraint", power_limits(draw, draft, facts.battery.power), 1));
  }
  if (!facts.reserve_group.empty() && draw.chance(0.6)) draft.connect(battery->name, facts.reserve_group);
}

// The pumps hold the reserve group's reserves, or where the model has none
// a group of their own asks for one kind of reserve (its shortfall paid).
void draw_pump_reserves(Draw& draw, Draft& draft, const Facts& facts) {
  if (facts.pumps.empty()) return;
  std::string group = facts.reserve_group;
  if (group.empty()) {
    if (!draw.chance(0.6)) return;
    static const std::vector<std::pair<const char*, const char*>> kKinds = {
        {"fcr_n_up_obligation", "fcr_n_penalty_cost"}, {"fcr_n_down_obligation", "fcr_n_penalty_cost"},
        {"frr_up_obligation", "frr_penalty_cost"},     {"frr_down_obligation", "frr_penalty_cost"},
        {"rr_up_obligation", "rr_penalty_cost"},       {"rr_down_obligation", "rr_penalty_cost"}};
    const auto& [obligation, cost] = draw.pick(kKinds);
    Object& made = draft.add("reserve_group", "PumpReserves");
    made.lines = {line(obligation, constant(std::max(1.0, std::round(facts.hydro_mw * draw.real(0.02, 0.1))))),
                  line(cost, constant(std::round(draw.real(100, 1000))))};
    group = made.name;
  }
  for (const std::string& pump : facts.pumps) {
    if (draw.chance(0.8)) draft.connect(pump, group);
  }
}

void draw_thermal(Draw& draw, Draft& draft, const Facts& facts) {
  Object* thermal = object_named(draft, facts.thermal.name);
  if (thermal == nullptr || !draw.chance(0.6)) return;
  const int step = draft.axis.step_minutes;
  const auto minutes = [&] { return step * draw.whole(1, std::max(1, 240 / step)); };
  std::vector<std::string>& lines = thermal->lines;
  if (draw.chance(0.7)) lines.push_back(line("min_uptime_minutes", std::to_string(minutes())));
  if (draw.chance(0.7)) lines.push_back(line("min_downtime_minutes", std::to_string(minutes())));
  const double most = facts.thermal.most;
  if (draw.chance(0.7)) lines.push_back(line("max_ramping_up_mw", number(std::max(1.0, std::round(most * draw.real(0.1, 0.6))))));
  if (draw.chance(0.7)) {
    lines.push_back(line("max_ramping_down_mw", number(std::max(1.0, std::round(most * draw.real(0.1, 0.6))))));
  }
  if (draw.chance(0.5)) {
    lines.push_back(line("initial_production_mw", number(std::round(draw.real(std::max(facts.thermal.least, 1.0), most)))));
    lines.push_back(line("minutes_since_startup", std::to_string(minutes())));
  } else {
    lines.push_back(line("minutes_since_stop", std::to_string(minutes())));
  }
}

}  // namespace

void draw_unit_limits(Draw& draw, Draft& draft, const Facts& facts) {
  draw_battery(draw, draft, facts);
  draw_pump_reserves(draw, draft, facts);
  draw_thermal(draw, draft, facts);
}

}  // namespace sweeps::gen
