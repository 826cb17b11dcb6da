// The cascade: one to three reservoirs, each over the next, each feeding a
// plant of one or two generators that lets its water out into the next
// reservoir (straight, or through a river with a delay), or out of the
// watercourse below the last; spill gates, some over a crest. The figures
// are chosen so that the plan can always be met: every unit's efficiency
// curves give its p_max at the lowest net head the reservoirs allow and its
// p_min within the curve at the highest, the inflow the plants cannot take
// has a gate to spill through, and the water values lie near what the
// water fetches at the market further down.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {

constexpr double kLossShare = 0.004;           // of the lowest gross head, main and penstock loss each at full flow
constexpr double kMWhPerMm3Metre = 2.725;      // MWh that 1 Mm3 gives per metre of head at full efficiency

double power(double flow, double head, double turbine_pct, double generator_pct) {
  return kPowerPerFlowHead * flow * head * turbine_pct / 100 * generator_pct / 100;
}

}  // namespace

Unit draw_unit(Draw& draw, double low_head, double high_head, double scale) {
  Unit u;
  const double full = std::round(draw.real(8, 80) * scale * 10) / 10;
  u.flows = {std::round(full * 3) / 10, std::round(full * 6.5) / 10, full};
  u.low_eff = {tenth(draw.real(80, 86)), tenth(draw.real(91, 94)), tenth(draw.real(86, 90))};
  const double better = tenth(draw.real(0, 1));
  for (double e : u.low_eff) u.high_eff.push_back(e + better);
  u.low_ref = std::floor(low_head);
  u.high_ref = std::max(std::ceil(high_head), u.low_ref + 1);
  u.gen_eff = {tenth(draw.real(95, 97)), tenth(draw.real(97.5, 98.5))};
  u.p_max = std::floor(0.95 * power(full, low_head, u.low_eff.back(), u.gen_eff.front()) * 10) / 10;
  const double p_min = std::ceil(1.15 * power(u.flows.front(), high_head, u.high_eff.front(), u.gen_eff.back()) * 10) / 10;
  u.p_min = draw.chance(0.15) ? 0 : std::min(p_min, std::floor(u.p_max * 0.8));
  u.least_mw = std::max(u.p_min, p_min);
  u.gen_x = std::ceil(u.p_max * 1.1);
  if (draw.chance(0.5)) {
    // A discharge at which the unit reaches p_max only at the highest head
    // with its best efficiency: it is held by its discharge, not its production.
    const double best = *std::max_element(u.high_eff.begin(), u.high_eff.end());
    u.discharge_limit = std::floor(u.p_max / power(1, high_head, best, u.gen_eff.back()) * 10) / 10;
  }
  if (draw.chance(0.7)) u.start_cost = std::round(draw.real(0, 500));
  return u;
}

namespace {

// A Pelton unit: two needle combinations, the second taking more water.
Unit draw_pelton(Draw& draw, double low_head, double high_head) {
  Unit u;
  const double share = draw.real(0.4, 0.7);
  u.needles = {draw_unit(draw, low_head, high_head, share), draw_unit(draw, low_head, high_head)};
  u.gen_eff = {tenth(draw.real(95, 97)), tenth(draw.real(97.5, 98.5))};
  for (const Unit& n : u.needles) {
    u.p_max = std::max(u.p_max, n.p_max);
    u.flows = n.flows.size() > u.flows.size() || n.flows.back() > u.flows.back() ? n.flows : u.flows;
  }
  u.gen_x = std::ceil(u.p_max * 1.1);
  return u;
}

void write_curves(Object& o, const Unit& u) {
  o.lines.push_back("turb_eff_curves:");
  o.lines.push_back("  - " + curve(u.low_ref, u.flows, u.low_eff));
  o.lines.push_back("  - " + curve(u.high_ref, u.flows, u.high_eff));
}

void write_pelton(Draft& draft, const std::string& name, const Unit& u) {
  Object& g = draft.add("generator", name);
  // A Pelton unit is made by its needle combinations; its "type" is a
  // result, which a model does not give.
  g.lines = {line("penstock", "1"), line("gen_eff_curve", curve(0, {0, u.gen_x}, u.gen_eff))};
  for (std::size_t n = 0; n < u.needles.size(); ++n) {
    const Unit& needle = u.needles[n];
    Object& o = draft.add("needle_combination", name + "_N" + std::to_string(n + 1));
    o.lines = {line("p_min", number(needle.p_min)), line("p_max", number(needle.p_max)),
               line("p_nom", number(needle.p_max))};
    write_curves(o, needle);
    draft.connect(name, o.name);
  }
}

void write_unit(Draft& draft, const std::string& name, const Unit& u) {
  if (!u.needles.empty()) return write_pelton(draft, name, u);
  Object& g = draft.add("generator", name);
  g.lines = {line("penstock", "1"), line("p_min", number(u.p_min)), line("p_max", number(u.p_max)),
             line("p_nom", number(u.p_max))};
  if (u.start_cost >= 0) g.lines.push_back(line("startcost_const", number(u.start_cost)));
  if (u.discharge_limit > 0) {
    g.lines.push_back(line("max_q_constr", constant(u.discharge_limit)));
  }
  g.lines.push_back(line("gen_eff_curve", curve(0, {0, u.gen_x}, u.gen_eff)));
  write_curves(g, u);
}

std::vector<Stage> draw_levels(Draw& draw, int count) {
  std::vector<Stage> stages(count);
  double hrl = std::round(draw.real(700, 1000));
  for (int i = 0; i < count; ++i) {
    Stage& s = stages[i];
    s.reservoir = "R" + std::to_string(i + 1);
    s.level.hrl = hrl;
    s.level.lrl = hrl - std::round(draw.real(5, 20));
    s.volume = std::round(draw.real(2, 40) * 10) / 10;
    s.outlet = s.level.lrl - std::round(draw.real(60, 200));
    hrl = s.outlet;  // the next reservoir's hrl is this plant's outlet line
  }
  for (int i = 0; i + 1 < count; ++i) stages[i].next_rise = stages[i + 1].level.top() - stages[i + 1].level.hrl;
  return stages;
}

// The units of a stage's plant (one to three, a Pelton one now and then),
// their full flow and the plant's losses.
void draw_units(Draw& draw, Stage& stage) {
  const int units = draw.pick(std::vector<int>{1, 1, 2, 2, 3});
  const double gross_low = stage.level.lrl - stage.outlet - stage.next_rise;
  const double low_head = gross_low * (1 - 2 * kLossShare);
  const double high_head = stage.level.top() - stage.outlet;
  for (int u = 0; u < units; ++u) {
    stage.units.push_back(draw.chance(0.08) ? draw_pelton(draw, low_head, high_head) : draw_unit(draw, low_head, high_head));
    stage.full_flow += stage.units.back().flows.back();
  }
  stage.loss = kLossShare * gross_low / (stage.full_flow * stage.full_flow);
}

void write_plant(Draft& draft, const Stage& stage, const std::string& plant, Facts& facts) {
  Object& p = draft.add("plant", plant);
  facts.plants.push_back({plant, 0, stage.full_flow});
  p.lines = {line("outlet_line", number(stage.outlet)), line("main_loss", "[" + number(main_loss(stage), 9) + "]"),
             line("penstock_loss", "[" + number(stage.loss, 9) + "]")};
  for (std::size_t u = 0; u < stage.units.size(); ++u) {
    const std::string name = plant + "_G" + std::to_string(u + 1);
    write_unit(draft, name, stage.units[u]);
    facts.power_units.push_back(name);
    facts.generators.push_back(name);
    facts.hydro_mw += stage.units[u].p_max;
    facts.plants.back().mw += stage.units[u].p_max;
    const std::vector<Unit> own{stage.units[u]};
    double least_mw = 0;
    double least_flow = 0;
    for (const Unit& turbine : stage.units[u].needles.empty() ? own : stage.units[u].needles) {
      least_mw = std::max(least_mw, turbine.least_mw);
      least_flow = std::max(least_flow, 2 * turbine.flows.front());
    }
    facts.plants.back().start_mw += least_mw;
    facts.plants.back().start_flow += least_flow;
    draft.connect(plant, name);
  }
}

// The local inflow: a share of what the plant takes, rising in a flood
// part way through when the reservoir and every one below can spill; the
// other scenarios' wetter or drier after their common hours.
std::vector<ScenarioRow> draw_inflow(Draw& draw, const Draft& draft, const Stage& stage, bool first, bool may_flood) {
  const double share = first ? draw.real(0.1, 0.6) : draw.real(0.02, 0.3);
  const double base = share * stage.full_flow;
  std::vector<double> factor{1.0};
  for (int s = 1; s < draft.scenarios; ++s) factor.push_back(draw.real(0.5, 1.6));
  auto values = [&](double flow) {
    std::vector<double> v;
    for (double f : factor) v.push_back(std::round(flow * f * 10) / 10);
    return v;
  };
  std::vector<ScenarioRow> rows{scenario_row(draft, 0, values(base))};
  if (may_flood && draw.chance(0.4)) {
    const int from = draw.whole(1, draft.axis.hours - 1);
    rows.push_back(scenario_row(draft, from, values(base * draw.real(1.5, 2.5))));
  } else if (draw.chance(0.4)) {
    const int from = draw.whole(1, draft.axis.hours - 1);
    rows.push_back(scenario_row(draft, from, values(base * draw.real(0.3, 1.0))));
  }
  return rows;
}

// Energy that 1 Mm3 of this reservoir gives on its way down the plants below.
double energy_per_mm3(const std::vector<Stage>& stages, std::size_t from) {
  double head = 0;
  for (std::size_t i = from; i < stages.size(); ++i) head += 0.5 * (stages[i].level.lrl + stages[i].level.hrl) - stages[i].outlet;
  return kMWhPerMm3Metre * 0.85 * head;
}

// Writes the reservoir and answers its water value at half volume.
double write_reservoir(Draw& draw, Draft& draft, const std::vector<Stage>& stages, std::size_t i, Facts& facts) {
  const Stage& s = stages[i];
  const Level& l = s.level;
  Object& r = draft.add("reservoir", s.reservoir);
  facts.reservoirs.push_back({s.reservoir, s.volume, l.lrl, l.hrl});
  facts.reservoirs.back().fed_only_by_inflow = i == 0;
  facts.reservoirs.back().crest_spill = s.gate == GateKind::crest_spill;
  facts.reservoirs.back().spills_freely = s.gate == GateKind::spill || s.gate == GateKind::crest_spill;
  facts.reservoirs.back().plain_outlets = s.feed == Feed::direct;
  r.lines = {line("max_vol", number(s.volume)), line("lrl", number(l.lrl)), line("hrl", number(l.hrl)),
             line("vol_head", curve(0, {0, s.volume, 1.2 * s.volume}, {l.lrl, l.hrl, l.top()})),
             line("start_head", number(std::round(draw.real(l.lrl + 0.2 * (l.hrl - l.lrl), l.hrl - 0.2 * (l.hrl - l.lrl)) * 10) / 10))};
  bool may_flood = true;
  for (std::size_t below = i; below < stages.size(); ++below) may_flood = may_flood && stages[below].spills();
  const std::vector<ScenarioRow> inflow = draw_inflow(draw, draft, s, i == 0, may_flood);
  for (const ScenarioRow& row : inflow) {
    for (double v : row.values) facts.reservoirs.back().most_inflow = std::max(facts.reservoirs.back().most_inflow, v);
  }
  append(r, series_lines("inflow", inflow, draft.scenarios));
  if (s.gate == GateKind::crest_spill) {
    // Water over the crest at hrl spills, the more the higher: far more at
    // a metre above than every plant above can send.
    double upstream = 0;
    for (std::size_t above = 0; above <= i; ++above) upstream += stages[above].full_flow;
    r.lines.push_back(line("flow_descr", curve(0, {l.hrl, l.hrl + 1}, {0, std::round(4 * upstream + 50)})));
  }
  const double value = std::round(facts.mean_price * energy_per_mm3(stages, i) * draw.real(0.8, 1.15));
  r.lines.push_back("water_value_input:");
  r.lines.push_back("  - " + curve(0, {0, s.volume / 2, s.volume}, {std::round(value * 1.1), value, std::round(value * 0.92)}));
  return value;
}

// The stages fed straight from their reservoir and without a pump, from
// which a tunnel or junction gate may take one.
std::vector<Stage*> plain_feeds(std::vector<Stage>& stages) {
  std::vector<Stage*> found;
  for (Stage& s : stages) {
    if (s.feed == Feed::direct && s.pump.mw == 0) found.push_back(&s);
  }
  return found;
}

// The objects of the second stream: on about a fifth of the models each, a
// tunnel into one plant, a junction gate into another, and a gate on a
// schedule beside one plant.
void draw_extras(Draw& extra, std::vector<Stage>& stages) {
  for (const Feed feed : {Feed::tunnel, Feed::junction_gate}) {
    const bool wanted = extra.chance(0.2);
    const std::vector<Stage*> free = plain_feeds(stages);
    if (wanted && !free.empty()) extra.pick(free)->feed = feed;
  }
  if (extra.chance(0.2)) stages[static_cast<std::size_t>(extra.whole(0, static_cast<int>(stages.size()) - 1))].scheduled_gate = true;
}

}  // namespace

double main_loss(const Stage& stage) { return stage.feed == Feed::tunnel ? stage.loss / 2 : stage.loss; }

void draw_watercourse(Draw& draw, Draw& extra, Draft& draft, Facts& facts) {
  std::vector<Stage> stages = draw_levels(draw, draw.whole(1, 3));
  std::vector<std::string> plants;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    Stage& stage = stages[i];
    plants.push_back("P" + std::to_string(i + 1));
    if (i + 1 < stages.size()) {
      stage.next = &stages[i + 1].level;
      if (draw.chance(0.5)) stage.river_delay = draw.whole(0, 2);
    }
    draw_units(draw, stage);
    stage.gate = draw.pick(std::vector<GateKind>{GateKind::none, GateKind::spill, GateKind::spill, GateKind::crest_spill,
                                                 GateKind::bypass, GateKind::plain});
    // A pump lifts water back from the next reservoir straight below.
    if (stage.next != nullptr && stage.river_delay < 0 && draw.chance(0.3)) {
      stage.pump = draw_pump(draw, stage);
    } else {
      stage.feed = draw.pick(std::vector<Feed>{Feed::direct, Feed::direct, Feed::direct, Feed::direct, Feed::direct, Feed::direct, Feed::side_reservoir, Feed::creek});
    }
  }
  draw_extras(extra, stages);
  std::vector<double> water_values;
  for (std::size_t i = 0; i < stages.size(); ++i) water_values.push_back(write_reservoir(draw, draft, stages, i, facts));
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const Stage& s = stages[i];
    const std::string below = s.next != nullptr ? stages[i + 1].reservoir : "";
    if (s.feed == Feed::tunnel) {
      write_tunnel_feed(extra, draft, s, plants[i], facts);
    } else if (s.feed == Feed::junction_gate) {
      write_junction_gate_feed(extra, draft, s, plants[i], water_values[i], facts);
    } else {
      write_feed(draw, draft, s, plants[i], water_values[i], facts);
    }
    write_plant(draft, s, plants[i], facts);
    write_pump(draft, s, plants[i], facts);
    if (s.river_delay >= 0) {
      const std::string river = "River" + std::to_string(i + 1);
      Object& r = draft.add("river", river);
      r.lines = {line("upstream_elevation", number(s.outlet)), line("time_delay_const", std::to_string(s.river_delay))};
      draft.connect(plants[i], river);
      draft.connect(river, below);
    } else if (!below.empty()) {
      draft.connect(plants[i], below);
    }
    write_gates(draw, draft, s, below, facts);
    // Scheduled water lands in the next reservoir only where that one can
    // spill what its plant cannot take.
    if (s.scheduled_gate) write_scheduled_gate(extra, draft, s, s.next != nullptr && stages[i + 1].spills() ? below : "", facts);
  }
}

}  // namespace sweeps::gen
