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

constexpr double kPowerPerFlowHead = 9.81e-3;  // MW per (m3/s x m) at full efficiency
constexpr double kLossShare = 0.004;           // of the lowest gross head, main and penstock loss each at full flow
constexpr double kMWhPerMm3Metre = 2.725;      // MWh that 1 Mm3 gives per metre of head at full efficiency

double power(double flow, double head, double turbine_pct, double generator_pct) {
  return kPowerPerFlowHead * flow * head * turbine_pct / 100 * generator_pct / 100;
}

double tenth(double value) { return std::round(value * 10) / 10; }

struct Level {
  double lrl = 0;
  double hrl = 0;
  double top() const { return hrl + 0.2 * (hrl - lrl); }  // the highest level the volume curve reaches
};

struct Unit {
  std::vector<double> flows;         // the turbine curves' points, m3/s
  std::vector<double> low_eff;       // at the lower reference head, %
  std::vector<double> high_eff;      // at the higher one
  std::vector<double> gen_eff;       // at 0 and at gen_x MW
  double low_ref = 0, high_ref = 0;  // net heads of the two curves
  double gen_x = 0;
  double p_min = 0, p_max = 0;
  double discharge_limit = 0;  // 0 for none
  double start_cost = -1;      // below 0 for none
};

// A unit for net heads in [low_head, high_head].
Unit draw_unit(Draw& draw, double low_head, double high_head) {
  Unit u;
  const double full = std::round(draw.real(8, 80) * 10) / 10;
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

void write_unit(Draft& draft, const std::string& name, const Unit& u) {
  Object& g = draft.add("generator", name);
  g.lines = {line("penstock", "1"), line("p_min", number(u.p_min)), line("p_max", number(u.p_max)),
             line("p_nom", number(u.p_max))};
  if (u.start_cost >= 0) g.lines.push_back(line("startcost_const", number(u.start_cost)));
  if (u.discharge_limit > 0) {
    g.lines.push_back(line("max_q_constr", "{\"" + time_text(0) + "\": " + number(u.discharge_limit) + "}"));
  }
  g.lines.push_back(line("gen_eff_curve", curve(0, {0, u.gen_x}, u.gen_eff)));
  g.lines.push_back("turb_eff_curves:");
  g.lines.push_back("  - " + curve(u.low_ref, u.flows, u.low_eff));
  g.lines.push_back("  - " + curve(u.high_ref, u.flows, u.high_eff));
}

struct Stage {
  std::string reservoir;
  Level level;
  double volume = 0;
  double outlet = 0;       // the plant's outlet line: the next reservoir's hrl, or a level below
  double next_rise = 0;    // how far the next reservoir can rise above its hrl
  double full_flow = 0;    // the plant's units together, m3/s
  double loss = 0;         // main and penstock loss factor each
  std::vector<Unit> units;
  bool gate = false;
};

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

// The units of a stage's plant, their full flow and the plant's losses.
void draw_units(Draw& draw, Stage& stage) {
  const int units = draw.whole(1, 2);
  const double gross_low = stage.level.lrl - stage.outlet - stage.next_rise;
  const double low_head = gross_low * (1 - 2 * kLossShare);
  const double high_head = stage.level.top() - stage.outlet;
  for (int u = 0; u < units; ++u) {
    stage.units.push_back(draw_unit(draw, low_head, high_head));
    stage.full_flow += stage.units.back().flows.back();
  }
  stage.loss = kLossShare * gross_low / (stage.full_flow * stage.full_flow);
}

void write_plant(Draft& draft, const Stage& stage, const std::string& plant) {
  Object& p = draft.add("plant", plant);
  p.lines = {line("outlet_line", number(stage.outlet)), line("main_loss", "[" + number(stage.loss, 9) + "]"),
             line("penstock_loss", "[" + number(stage.loss, 9) + "]")};
  for (std::size_t u = 0; u < stage.units.size(); ++u) {
    const std::string name = plant + "_G" + std::to_string(u + 1);
    write_unit(draft, name, stage.units[u]);
    draft.connect(plant, name);
  }
}

// The local inflow: a share of what the plant takes, rising in a flood
// part way through when the reservoir can spill; the second scenario's
// wetter or drier after the common hours.
std::vector<ScenarioRow> draw_inflow(Draw& draw, const Draft& draft, const Stage& stage, bool first) {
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
  if (stage.gate && draw.chance(0.4)) {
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

void write_reservoir(Draw& draw, Draft& draft, const std::vector<Stage>& stages, std::size_t i,
                     const Watercourse& water) {
  const Stage& s = stages[i];
  const Level& l = s.level;
  Object& r = draft.add("reservoir", s.reservoir);
  r.lines = {line("max_vol", number(s.volume)), line("lrl", number(l.lrl)), line("hrl", number(l.hrl)),
             line("vol_head", curve(0, {0, s.volume, 1.2 * s.volume}, {l.lrl, l.hrl, l.top()})),
             line("start_head", number(std::round(draw.real(l.lrl + 0.2 * (l.hrl - l.lrl), l.hrl - 0.2 * (l.hrl - l.lrl)) * 10) / 10))};
  append(r, series_lines("inflow", draw_inflow(draw, draft, s, i == 0), draft.scenarios));
  const double value = std::round(water.mean_price * energy_per_mm3(stages, i) * draw.real(0.8, 1.15));
  r.lines.push_back("water_value_input:");
  r.lines.push_back("  - " + curve(0, {0, s.volume / 2, s.volume}, {std::round(value * 1.1), value, std::round(value * 0.92)}));
}

}  // namespace

void draw_watercourse(Draw& draw, Draft& draft, const Watercourse& water) {
  std::vector<Stage> stages = draw_levels(draw, draw.whole(1, 3));
  std::vector<std::string> plants;
  for (Stage& stage : stages) {
    plants.push_back("P" + std::to_string(plants.size() + 1));
    draw_units(draw, stage);
    stage.gate = draw.chance(0.8);
  }
  for (std::size_t i = 0; i < stages.size(); ++i) write_reservoir(draw, draft, stages, i, water);
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const Stage& s = stages[i];
    const bool last = i + 1 == stages.size();
    draft.connect(s.reservoir, plants[i]);
    write_plant(draft, s, plants[i]);
    if (!last) {
      if (draw.chance(0.5)) {
        const std::string river = "River" + std::to_string(i + 1);
        Object& r = draft.add("river", river);
        r.lines = {line("upstream_elevation", number(s.outlet)),
                   line("time_delay_const", std::to_string(draw.whole(0, 2)))};
        draft.connect(plants[i], river);
        draft.connect(river, stages[i + 1].reservoir);
      } else {
        draft.connect(plants[i], stages[i + 1].reservoir);
      }
    }
    if (s.gate) {
      const std::string gate = s.reservoir + "_spill";
      draft.add("gate", gate);
      draft.connect(s.reservoir, gate, "connection_spill");
      if (!last) draft.connect(gate, stages[i + 1].reservoir);
    }
  }
}

}  // namespace sweeps::gen
