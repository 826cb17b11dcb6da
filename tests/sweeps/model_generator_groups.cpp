// Groups over the watercourse's objects, each in a share of the models: a
// reserve group whose obligations the generators serve, a production group
// and a discharge group over the plants (and spill gates) with a soft
// upper limit, and volume constraints on a reservoir. Every limit that the
// plan may not reach has a penalty, so that the program stays feasible.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// A draw of its own for what is added to a model after the draws it was
// first made of: seeded by the text it builds on, so that every other draw
// of the seed stays as it was.
Draw side_draw(const std::vector<std::string>& lines) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const std::string& text : lines) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return Draw(hash);
}

// In some of the models a reserve market for one of the kinds the group
// asks: there the group buys what its members leave short (at a price
// below or above the shortfall's penalty) and, in some, sells what they
// hold beyond the obligation, within limits.
void draw_reserve_market(Draft& draft, const Object& asking) {
  // A copy: adding the market may move the draft's objects.
  const Object group = asking;
  Draw draw = side_draw(group.lines);
  if (!draw.chance(0.4)) return;
  std::vector<const std::string*> asked;
  for (const std::string& text : group.lines) {
    if (text.find("_obligation: ") != std::string::npos) asked.push_back(&text);
  }
  const std::string& obligation = *asked[static_cast<std::size_t>(draw.whole(0, static_cast<int>(asked.size()) - 1))];
  const std::string kind = obligation.substr(0, obligation.find("_obligation"));
  const ReserveKind& costs = *std::find_if(kReserveKinds.begin(), kReserveKinds.end(), [&](const ReserveKind& k) {
    return obligation.rfind(k.obligation, 0) == 0;
  });
  const auto cost_line = std::find_if(group.lines.begin(), group.lines.end(), [&](const std::string& l) {
    return l.rfind(costs.penalty, 0) == 0;
  });
  const std::string cost_text = cost_line->substr(cost_line->rfind(": ") + 2);
  const double penalty = std::strtod(cost_text.c_str(), nullptr);
  const std::string amount_text = obligation.substr(obligation.rfind(": ") + 2);
  const double amount = std::max(std::strtod(amount_text.c_str(), nullptr), 1.0);
  std::string type = kind;
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
  Object& market = draft.add("market", "ReserveMarket1");
  const double buy_price = std::round(penalty * draw.real(0.3, 1.3));
  market.lines = {line("market_type", type), line("buy_price", constant(buy_price)),
                  line("max_buy", constant(std::round(amount * draw.real(0.2, 1.5) * 10) / 10))};
  if (draw.chance(0.6)) {
    market.lines.push_back(line("sale_price", constant(std::round(buy_price * draw.real(0.2, 0.9)))));
    market.lines.push_back(line("max_sale", constant(std::round(amount * draw.real(0.1, 1.0) * 10) / 10)));
  }
  draft.connect(market.name, group.name);
}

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
  draw_reserve_market(draft, group);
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
