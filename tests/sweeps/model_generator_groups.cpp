// Groups over the watercourse's objects, each in a share of the models: a
// reserve group whose obligations the generators serve, a production group
// and a discharge group over the plants (and spill gates) with a soft
// upper limit, and volume constraints on a reservoir. Every limit that the
// plan may not reach has a penalty, so that the program stays feasible.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {

// The reserve kinds a group may ask for, with the cost key they share.
struct ReserveKind {
  const char* obligation;
  const char* penalty;
};
const std::vector<ReserveKind> kReserveKinds = {
    {"fcr_n_up_obligation", "fcr_n_penalty_cost"}, {"fcr_n_down_obligation", "fcr_n_penalty_cost"},
    {"fcr_d_up_obligation", "fcr_d_penalty_cost"}, {"fcr_d_down_obligation", "fcr_d_penalty_cost"},
    {"frr_up_obligation", "frr_penalty_cost"},     {"frr_down_obligation", "frr_penalty_cost"},
    {"rr_up_obligation", "rr_penalty_cost"},       {"rr_down_obligation", "rr_penalty_cost"},
};

void draw_reserve_group(Draw& draw, Draft& draft, Facts& facts) {
  Object& group = draft.add("reserve_group", "Reserves1");
  facts.reserve_group = group.name;
  std::vector<std::string> costs;
  const int kinds = draw.whole(1, 3);
  for (int k = 0; k < kinds; ++k) {
    const ReserveKind& kind = draw.pick(kReserveKinds);
    if (std::any_of(group.lines.begin(), group.lines.end(),
                    [&](const std::string& l) { return l.rfind(kind.obligation, 0) == 0; })) {
      continue;
    }
    group.lines.push_back(line(kind.obligation, constant(std::round(facts.hydro_mw * draw.real(0.02, 0.15) * 10) / 10)));
    if (std::find(costs.begin(), costs.end(), kind.penalty) == costs.end()) costs.push_back(kind.penalty);
  }
  for (const std::string& cost : costs) group.lines.push_back(line(cost, constant(std::round(draw.real(100, 1000)))));
  for (const std::string& generator : facts.generators) {
    if (generator == facts.generators.front() || draw.chance(0.6)) draft.connect(generator, group.name);
  }
}

// Some of the plants, at least one.
std::vector<Facts::Plant> some_plants(Draw& draw, const Facts& facts) {
  std::vector<Facts::Plant> chosen;
  for (const Facts::Plant& plant : facts.plants) {
    if (chosen.empty() && &plant == &facts.plants.back()) chosen.push_back(plant);
    else if (draw.chance(0.6)) chosen.push_back(plant);
  }
  return chosen;
}

// A group over some of the plants with a soft upper limit on what they
// give together (`size` of each: MW or m3/s), and, for a discharge group,
// some of the gates.
void draw_plant_group(Draw& draw, Draft& draft, const Facts& facts, const char* kind, const char* name,
                      double Facts::Plant::*size, const char* limit_key, const char* cost_key) {
  Object& group = draft.add(kind, name);
  double total = 0;
  for (const Facts::Plant& plant : some_plants(draw, facts)) {
    total += plant.*size;
    draft.connect(plant.name, group.name);
  }
  if (std::string(kind) == "discharge_group") {
    for (const std::string& gate : facts.gates) {
      if (draw.chance(0.3)) draft.connect(gate, group.name);
    }
  }
  const double limit = std::round(total * draw.real(0.4, 0.9));
  const double cost = std::round(draw.real(100, 2000));
  group.lines = {line(limit_key, constant(limit)), line(cost_key, constant(cost))};
  if (std::string(kind) == "discharge_group") {
    // An average limit over the whole horizon below the per-step one, at the
    // same cost: made of what is drawn already, so that the seed's other
    // draws stay as they were.
    const int minutes = draft.axis.hours * 60;
    group.lines.push_back(line("max_average_discharge", "[{time: \"" + time_text(0) + "\", x: [" +
                                                            std::to_string(minutes) + "], y: [" +
                                                            number(std::round(limit * 0.8)) + "]}]"));
    group.lines.push_back(line("max_average_discharge_penalty_cost", number(cost)));
  }
}

void draw_volume_constraint(Draw& draw, Draft& draft, const Facts& facts) {
  const Facts::Reservoir& reservoir = draw.pick(facts.reservoirs);
  Object& constraint = draft.add("volume_constraint", "Volume1");
  const double v = reservoir.volume;
  constraint.lines = {line("min_vol", constant(std::round(v * draw.real(0.05, 0.3) * 100) / 100)),
                      line("max_vol", constant(std::round(v * draw.real(0.75, 0.98) * 100) / 100)),
                      line("min_vol_penalty", constant(std::round(draw.real(20000, 100000)))),
                      line("max_vol_penalty", constant(std::round(draw.real(20000, 100000))))};
  draft.connect(reservoir.name, constraint.name);
}

}  // namespace

void draw_groups(Draw& draw, Draft& draft, Facts& facts) {
  if (draw.chance(0.3)) draw_reserve_group(draw, draft, facts);
  if (draw.chance(0.25)) {
    draw_plant_group(draw, draft, facts, "production_group", "Production1", &Facts::Plant::mw, "max_p_limit",
                     "max_p_penalty_cost");
  }
  if (draw.chance(0.25)) {
    draw_plant_group(draw, draft, facts, "discharge_group", "Discharge1", &Facts::Plant::flow, "max_discharge_m3s",
                     "max_discharge_penalty_cost");
  }
  if (draw.chance(0.25)) draw_volume_constraint(draw, draft, facts);
}

}  // namespace sweeps::gen
