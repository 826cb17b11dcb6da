// A pump in a plant that lets out straight into the next reservoir: it
// lifts water back at a fixed consumption, its curves at the lowest and
// highest gross heads between the two reservoirs, each covering the flow
// that consumption gives at its head.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {


std::vector<double> flows_around(double mw, double head, double efficiency_pct) {
  const double flow = mw * efficiency_pct / 100 * 0.975 / (kPowerPerFlowHead * head);
  return {tenth(flow * 0.8), tenth(flow * 1.25)};
}

}  // namespace

Pump draw_pump(Draw& draw, const Stage& stage) {
  Pump p;
  p.mw = std::max(5.0, std::round(stage.units.front().p_max * draw.real(0.4, 1.0)));
  p.low_ref = std::floor(stage.level.lrl - stage.next->top());
  p.high_ref = std::ceil((stage.level.top() - stage.next->lrl) * 1.02);
  p.eff = {tenth(draw.real(86, 89)), tenth(draw.real(89, 91))};
  p.low_flows = flows_around(p.mw, p.low_ref, p.eff.front());
  p.high_flows = flows_around(p.mw, p.high_ref, p.eff.front());
  return p;
}

void write_pump(Draft& draft, const Stage& stage, const std::string& plant, Facts& facts) {
  const Pump& p = stage.pump;
  if (p.mw <= 0) return;
  const std::string name = plant + "_P1";
  Object& o = draft.add("pump", name);
  o.lines = {line("penstock", "1"),
             line("p_min", number(p.mw)),
             line("p_max", number(p.mw)),
             line("p_nom", number(p.mw)),
             line("gen_eff_curve", curve(0, {0, std::ceil(p.mw * 1.1)}, {97, 98})),
             "turb_eff_curves:",
             "  - " + curve(p.low_ref, p.low_flows, p.eff),
             "  - " + curve(p.high_ref, p.high_flows, p.eff)};
  draft.connect(plant, name);
  facts.power_units.push_back(name);
  facts.pumps.push_back(name);
}

}  // namespace sweeps::gen
