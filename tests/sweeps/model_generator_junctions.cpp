// A plant's intake: straight from its reservoir, or through a junction
// whose second input is a side reservoir at the main one's levels (water
// valued alike) or a creek intake with a capacity, its opening above the
// reservoir's levels; or through a junction gate joining such a side
// reservoir, whose schedule opens one branch, both or neither. The losses
// are small, so that the heads the units were drawn for hold.
#include <cmath>
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {

std::string side_reservoir(Draw& draw, Draft& draft, const Stage& stage, double water_value, Facts& facts) {
  const std::string name = stage.reservoir + "_side";
  const Level& l = stage.level;
  const double volume = std::round(stage.volume * draw.real(0.2, 0.6) * 10) / 10;
  Object& r = draft.add("reservoir", name);
  const double start_head = std::round(draw.real(l.lrl + 0.3 * (l.hrl - l.lrl), l.hrl - 0.3 * (l.hrl - l.lrl)) * 10) / 10;
  const double inflow = tenth(stage.full_flow * draw.real(0.02, 0.15));
  r.lines = {line("max_vol", number(volume)), line("lrl", number(l.lrl)), line("hrl", number(l.hrl)),
             line("vol_head", curve(0, {0, volume, 1.2 * volume}, {l.lrl, l.hrl, l.top()})),
             line("start_head", number(start_head)),
             line("inflow", constant(inflow)),
             "water_value_input:", "  - " + curve(0, {0}, {water_value})};
  facts.reservoirs.push_back({name, volume, l.lrl, l.hrl, inflow, true});
  return name;
}

std::string creek_intake(Draw& draw, Draft& draft, const Stage& stage) {
  const std::string name = stage.reservoir + "_creek";
  Object& c = draft.add("creek_intake", name);
  // The intake's opening is a level, as the reservoir's are: a little above
  // the reservoir's highest regulated level, so that the creek's water runs
  // into the junction at every level the reservoir takes.
  const Level& l = stage.level;
  c.lines = {line("net_head", number(std::round(draw.real(l.hrl + 1.0, l.top() + 2.0)))),
             line("max_inflow", number(std::round(stage.full_flow * draw.real(0.1, 0.4)))),
             line("inflow", constant(tenth(stage.full_flow * draw.real(0.02, 0.3))))};
  return name;
}

// The junction gate's branches by the hours: both open, the reservoir's
// alone, the second reservoir's alone, or now and then neither (the plant
// below stands still then, having no water).
std::vector<ScenarioRow> branch_schedule(Draw& draw, const Draft& draft) {
  const std::vector<double> states{-2, -2, 1, 2, 0};
  std::vector<ScenarioRow> rows{{0, {draw.pick(states)}}};
  const int changes = draw.whole(0, 2);
  int from = 0;
  for (int c = 0; c < changes && from + 1 < draft.axis.hours; ++c) {
    from = draw.whole(from + 1, draft.axis.hours - 1);
    rows.push_back({from, {draw.pick(states)}});
  }
  return rows;
}

// Each input loses at most a metre at the plant's full flow.
std::vector<std::string> loss_factors(Draw& draw, double flow) {
  return {line("loss_factor_1", number(draw.real(0.2, 1.0) / (flow * flow), 9)),
          line("loss_factor_2", number(draw.real(0.2, 1.0) / (flow * flow), 9))};
}

}  // namespace

void write_junction_gate_feed(Draw& draw, Draft& draft, const Stage& stage, const std::string& plant,
                              double water_value, Facts& facts) {
  const std::string second = side_reservoir(draw, draft, stage, water_value, facts);
  const std::string name = plant + "_junction_gate";
  Object& j = draft.add("junction_gate", name);
  j.lines = loss_factors(draw, stage.full_flow);
  j.lines.push_back(line("height_1", number(stage.level.lrl - std::round(draw.real(2, 10)))));
  append(j, series_lines("schedule", branch_schedule(draw, draft), 1));
  draft.connect_ordered(stage.reservoir, name);
  draft.connect_ordered(second, name);
  draft.connect(name, plant);
}

void write_feed(Draw& draw, Draft& draft, const Stage& stage, const std::string& plant, double water_value, Facts& facts) {
  if (stage.feed == Feed::direct) {
    draft.connect(stage.reservoir, plant);
    return;
  }
  const std::string second = stage.feed == Feed::side_reservoir ? side_reservoir(draw, draft, stage, water_value, facts)
                                                                : creek_intake(draw, draft, stage);
  const std::string junction = plant + "_junction";
  Object& j = draft.add("junction", junction);
  j.lines = loss_factors(draw, stage.full_flow);
  draft.connect_ordered(stage.reservoir, junction);
  draft.connect_ordered(second, junction);
  draft.connect(junction, plant);
}

}  // namespace sweeps::gen
