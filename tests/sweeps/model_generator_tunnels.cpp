// A plant fed through a tunnel from its reservoir: the tunnel starts below
// the reservoir's lowest level, so that it runs full at every level, and
// ends lower down at the plant. It takes half the plant's main loss; a
// gated tunnel, whose schedule opens it fully or half (which doubles its
// loss), takes a quarter, so that the heads the units were drawn for hold.
#include <cmath>
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {

// Gate positions 0, 1 and 2: closed, half and fully open.
const char* const kOpeningCurve = "{ref: 0, x: [0, 1, 2], y: [0, 0.5, 1]}";

std::vector<ScenarioRow> opening_schedule(Draw& draw, const Draft& draft) {
  std::vector<ScenarioRow> rows{{0, {2}}};
  if (draw.chance(0.6)) {
    const int from = draw.whole(1, draft.axis.hours - 1);
    rows.push_back({from, {1}});
    if (from + 1 < draft.axis.hours && draw.chance(0.5)) rows.push_back({draw.whole(from + 1, draft.axis.hours - 1), {2}});
  }
  return rows;
}

}  // namespace

void write_tunnel_feed(Draw& draw, Draft& draft, const Stage& stage, const std::string& plant, Facts& facts) {
  const std::string name = plant + "_tunnel";
  const double start = stage.level.lrl - std::round(draw.real(2, 10));
  const double end = start - std::round(draw.real(5, 40));
  const bool gated = draw.chance(0.5);
  Object& t = draft.add("tunnel", name);
  t.lines = {line("start_height", number(start)), line("end_height", number(end)),
             line("loss_factor", number(stage.loss / (gated ? 4 : 2), 9))};
  if (gated) {
    t.lines.push_back(line("gate_opening_curve", kOpeningCurve));
    append(t, series_lines("gate_opening_schedule", opening_schedule(draw, draft), 1));
  }
  facts.tunnels.push_back(name);
  draft.connect(stage.reservoir, name);
  draft.connect(name, plant);
}

}  // namespace sweeps::gen
