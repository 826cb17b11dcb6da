// Multi-object restrictions of every kind, from the stream of later draws:
// sums of production or discharge per step or over a period, the contract
// volume, the reserve kinds, and the ramping of a plant's power or
// discharge, a gate's flow or a reservoir's storage (in Mm3 or metres, step
// by step, over amplitude windows or between a window's ends). Each is
// sense L or G, over the whole horizon or an interval, with a constant or a
// series value. A restriction is hard where its figures can be met whatever
// the plan must do: a cap on what plants and the gates the plan sets alone
// give where every reservoir spills what it cannot hold (everything may
// stand), a limit on a plant's or gate's ramping (a
// unit that stands keeps it), a floor on a reservoir's storage change that
// the flows it cannot hold back stay within, or a ceiling on one that only
// its inflow and pumps reach, above that inflow. Every other one is soft,
// paid for per unit beyond it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {

constexpr double kMm3PerM3sHour = 0.0036;

enum class Family { production, discharge, reserve, power_ramping, discharge_ramping, storage_ramping };

struct Kind {
  const char* name;
  Family family;
  bool period = false;         // a sum over an interval
  bool constant_only = false;  // no series value
  bool series_only = false;
};
const std::vector<Kind> kKinds = {
    {"sum_production_time_step", Family::production},
    {"contract_volume_time_step", Family::production},
    {"sum_production_time_period", Family::production, true},
    {"sum_discharge", Family::discharge},
    {"abs_sum_discharge", Family::discharge},
    {"average_discharge", Family::discharge, true, true},
    {"spinning_reserve", Family::reserve, false, false, true},
    {"total_reserve", Family::reserve, false, false, true},
    {"power_ramping", Family::power_ramping},
    {"discharge_ramping", Family::discharge_ramping},
    {"storage_ramping", Family::storage_ramping},
    {"storage_ramping", Family::storage_ramping},
};

// What a restriction is drawn over and how large its quantity can be.
struct Drawn {
  std::vector<std::string> members;  // YAML entries
  double total = 0;        // the members' largest quantity together (MW, m3/s or Mm3 per hour)
  bool hard_ceiling = false;  // a cap on it can be met by standing still
  std::string unit;        // of the value
  std::string penalty_unit;
  double per_hour = 1;     // the value's unit per unit of `total` (1, or metres per Mm3)
};

std::string entry(const char* type, const std::string& name) {
  return std::string("{type: ") + type + ", name: " + name + "}";
}

// Whether every reservoir lets out what it cannot hold while the plants
// and the gates the plan sets stand: only then can a cap on them always be
// kept (a full reservoir without a spill of its own would have to pass its
// inflow through them).
bool every_reservoir_spills(const Facts& facts) {
  return std::all_of(facts.reservoirs.begin(), facts.reservoirs.end(),
                     [](const Facts::Reservoir& r) { return r.spills_freely; });
}

// Some of the plants, at least one; their MW or m3/s together.
// Some of the plants as members; their sizes summed, and what their units
// give or take at least while they all run (`least`).
double some_plants(Draw& draw, const Facts& facts, double Facts::Plant::*size, double Facts::Plant::*start,
                   std::vector<std::string>& members, double& least) {
  double total = 0;
  least = 0;
  for (const Facts::Plant& plant : facts.plants) {
    if (!(members.empty() && &plant == &facts.plants.back()) && !draw.chance(0.6)) continue;
    members.push_back(entry("plant", plant.name));
    total += plant.*size;
    least += plant.*start;
  }
  return total;
}

// The interval of a restriction, as whole hours [from, to); none for the
// whole horizon.
struct Interval {
  int from = 0;
  int to = 0;
  bool given = false;
  int hours(int horizon) const { return given ? to - from : horizon; }
};

Interval draw_interval(Draw& draw, const Draft& draft, double chance) {
  Interval interval;
  if (!draw.chance(chance)) return interval;
  interval.from = draw.whole(0, draft.axis.hours / 2);
  interval.to = draw.whole(interval.from + 1, draft.axis.hours);
  interval.given = true;
  return interval;
}

// A value line: a constant, or a series per time unit of the model for a
// ramping kind (the constant is per hour), changing at a few hours.
std::string value_line(Draw& draw, const Draft& draft, double value, const std::string& unit, bool series,
                       bool ramping) {
  const auto written = [&](double v) {
    return ramping && draft.axis.step_minutes != 60 ? number(v / 60.0, 6) : number(v);
  };
  if (!series) return "  value: {constant: " + number(value) + ", unit: " + unit + "}";
  std::string text = "  value: {series: {\"" + time_text(0) + "\": " + written(value);
  int hour = 0;
  for (int change = draw.whole(0, 3); change > 0 && hour + 1 < draft.axis.hours; --change) {
    hour = draw.whole(hour + 1, draft.axis.hours - 1);
    text += ", \"" + time_text(hour * 60) + "\": " + written(value * draw.real(0.5, 1.5));
  }
  return text + "}, unit: " + unit + "}";
}

// The ramping limit per hour of one of the plants: a share of its size, and
// at least what its units take to start or stop together in one step (the
// floor), so that a hard limit lets them: the full description may plan a
// start through fractions of a unit, which the incremental one, holding
// the units' states, then has to keep.
void plant_ramping(Draw& draw, const Facts& facts, double Facts::Plant::*size, double Facts::Plant::*start,
                   double step_hours, Drawn& drawn, double& per_hour, double& floor) {
  const Facts::Plant& plant = draw.pick(facts.plants);
  drawn.members.push_back(entry("plant", plant.name));
  per_hour = std::max(1.0, std::round(plant.*size * draw.real(0.1, 0.6)));
  floor = plant.*start / step_hours;
  per_hour = std::max(per_hour, std::ceil(1.1 * floor));
}

void write(Draft& draft, const std::string& kind, char sense, const std::string& name, const Drawn& drawn,
           const Interval& interval, const std::string& value, int mode, bool soft, double penalty) {
  std::vector<std::string>& out = draft.restrictions;
  out.push_back("- kind: " + kind);
  out.push_back(std::string("  sense: ") + sense);
  out.push_back("  name: " + name);
  out.push_back("  objects:");
  for (const std::string& m : drawn.members) out.push_back("    - " + m);
  if (interval.given) {
    out.push_back("  intervals:");
    out.push_back("    - {start: \"" + time_text(interval.from * 60) + "\", end: \"" + time_text(interval.to * 60) +
                  "\"}");
  }
  out.push_back(value);
  if (mode > 0) out.push_back("  ramping_mode: " + std::to_string(mode));
  if (!soft) return;
  out.push_back("  penalty:");
  const char* side = sense == 'L' ? "up" : "down";
  out.push_back(std::string("    ") + side + ": {constant: " + number(penalty) + ", unit: " + drawn.penalty_unit + "}");
  out.push_back(std::string("    type_") + side + ": soft");
}

void draw_one(Draw& draw, Draft& draft, const Facts& facts, int number_of) {
  const Kind& kind = draw.pick(kKinds);
  const char sense = draw.chance(0.5) ? 'L' : 'G';
  Drawn drawn;
  int mode = 0;
  Interval interval = draw_interval(draw, draft, kind.family == Family::storage_ramping ? 0.5 : 0.3);
  const double hours = interval.hours(draft.axis.hours);
  const double step_hours = draft.axis.step_minutes / 60.0;
  // Ramping limits are per hour; `floor` is the least that keeps a hard one
  // feasible (per hour too). For a cap on production or discharge it is
  // what the members' units give or take while they all run: the
  // incremental description keeps the units the full one started, through
  // fractions of them, running.
  double per_hour = 0;
  double floor = 0;
  bool hard_possible = false;
  switch (kind.family) {
    case Family::production:
    case Family::reserve:
      drawn.total = some_plants(draw, facts, &Facts::Plant::mw, &Facts::Plant::start_mw, drawn.members, floor);
      drawn.unit = kind.period || kind.family == Family::reserve ? (draw.chance(0.5) ? "MWH" : "MW") : "MW";
      drawn.penalty_unit = "NOK/MWH";
      hard_possible = sense == 'L' && kind.family == Family::production && every_reservoir_spills(facts);
      break;
    case Family::discharge: {
      drawn.total = some_plants(draw, facts, &Facts::Plant::flow, &Facts::Plant::start_flow, drawn.members, floor);
      bool spill_gate = false;
      for (const std::string& gate : facts.gates) {
        if (!draw.chance(0.3)) continue;
        drawn.members.push_back(entry("gate", gate));
        spill_gate = spill_gate || std::find(facts.held_gates.begin(), facts.held_gates.end(), gate) == facts.held_gates.end();
      }
      drawn.unit = kind.period && draw.chance(0.5) ? "MM3" : "M3/S";
      drawn.penalty_unit = "NOK/H/M3/S";
      hard_possible = sense == 'L' && !spill_gate && every_reservoir_spills(facts);
      break;
    }
    case Family::power_ramping:
      plant_ramping(draw, facts, &Facts::Plant::mw, &Facts::Plant::start_mw, step_hours, drawn, per_hour, floor);
      hard_possible = true;
      drawn.unit = "MW";
      drawn.penalty_unit = "NOK/MWH";
      break;
    case Family::discharge_ramping:
      if (!facts.held_gates.empty() && draw.chance(0.3)) {
        drawn.members.push_back(entry("gate", draw.pick(facts.held_gates)));
        per_hour = std::max(1.0, std::round(facts.plants.front().flow * draw.real(0.05, 0.3)));
      } else {
        plant_ramping(draw, facts, &Facts::Plant::flow, &Facts::Plant::start_flow, step_hours, drawn, per_hour,
                      floor);
      }
      hard_possible = true;
      drawn.unit = "M3/S";
      drawn.penalty_unit = "NOK/H/M3/S";
      break;
    case Family::storage_ramping: {
      const Facts::Reservoir& r = draw.pick(facts.reservoirs);
      drawn.members.push_back(entry("reservoir", r.name));
      mode = draw.pick(std::vector<int>{0, 8, 9, 10});
      // A window's limit holds over the whole window, each row's the hours
      // of its own step: a hard one must cover what flows over the window.
      const double window = mode == 9 || mode == 10 ? hours / step_hours : 1.0;
      const double inflow = r.most_inflow * kMm3PerM3sHour;
      per_hour = std::max(0.01, inflow * draw.real(0.3, 1.5));
      if (sense == 'G') {
        floor = r.crest_spill ? -1 : 1.2 * r.scheduled_out * kMm3PerM3sHour * window;
      } else {
        floor = r.fed_only_by_inflow ? 1.2 * inflow * window : -1;
      }
      hard_possible = floor >= 0 && r.plain_outlets;
      if (hard_possible) per_hour = std::max(per_hour, floor + 0.001);
      drawn.penalty_unit = "NOK/MM3";
      drawn.unit = "MM3";
      if (draw.chance(0.4)) {
        // Metres: the volume curve is one line, so that a level change is
        // its volume change times the slope.
        drawn.unit = "METER";
        drawn.per_hour = (r.hrl - r.lrl) / r.volume;
      }
      break;
    }
  }
  const bool ramping = kind.family == Family::power_ramping || kind.family == Family::discharge_ramping ||
                       kind.family == Family::storage_ramping;
  const bool series = !kind.constant_only && (kind.series_only || draw.chance(0.4));
  double value = 0;
  if (ramping) {
    value = per_hour * drawn.per_hour;
    value = std::round(value * 1e4) / 1e4;
    // Rounding must keep a hard floor; a series varies within half and
    // half again of it, so a hard one holds it at half.
    if (hard_possible && series) value = std::max(value, 2.0 * floor * drawn.per_hour);
    value = std::max(value, 0.0001);
  } else {
    const double share = sense == 'L' ? draw.real(0.3, 0.9) : draw.real(0.1, 0.5);
    value = drawn.total * share;
    if (drawn.unit == "MWH") value *= hours;
    if (drawn.unit == "MM3") value *= hours * kMm3PerM3sHour;
    value = std::max(1.0, std::round(value));
  }
  // A hard limit that rounding might have moved below its floor stays soft;
  // a series varies down to half of its first value.
  double per_hour_value = value / drawn.per_hour;
  if (drawn.unit == "MWH") per_hour_value = value / hours;
  if (drawn.unit == "MM3") per_hour_value = value / (hours * kMm3PerM3sHour);
  const bool soft = !hard_possible || draw.chance(0.4) ||
                    (floor > 0 && per_hour_value < floor * (series ? 2.0 : 1.0) - 1e-9);
  const double penalty =
      kind.family == Family::storage_ramping ? std::round(draw.real(5000, 50000)) : std::round(draw.real(100, 2000));
  write(draft, kind.name, sense, "kind" + std::to_string(number_of), drawn, interval,
        value_line(draw, draft, value, drawn.unit, series, ramping), mode, soft, penalty);
}

}  // namespace

void draw_restriction_kinds(Draw& draw, Draft& draft, const Facts& facts) {
  if (!draw.chance(0.35) || facts.plants.empty()) return;
  const int count = draw.whole(1, 3);
  for (int r = 1; r <= count; ++r) draw_one(draw, draft, facts, r);
}

}  // namespace sweeps::gen
