// The gates of a reservoir, of every kind: a spill gate (unlimited, or over
// a crest when the reservoir has a flow description), a bypass gate beside
// the plant with a discharge capacity, or a plain gate with a largest flow;
// each into the next reservoir, or out of the watercourse below the last.
// Beside them now and then a gate on a discharge schedule.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {

void connect_gate(Draft& draft, const Stage& stage, const std::string& gate, const std::string& type) {
  const bool beside_junction_gate = stage.feed == Feed::junction_gate && type.empty();
  draft.connect(stage.reservoir, gate, beside_junction_gate ? "connection_bypass" : type);
}

void write_gates(Draw& draw, Draft& draft, const Stage& stage, const std::string& below, Facts& facts) {
  std::string type;
  std::string suffix;
  switch (stage.gate) {
    case GateKind::none: return;
    case GateKind::spill:
    case GateKind::crest_spill: type = "connection_spill", suffix = "_spill"; break;
    case GateKind::bypass: type = "connection_bypass", suffix = "_bypass"; break;
    case GateKind::plain: suffix = "_gate"; break;
  }
  const std::string name = stage.reservoir + suffix;
  Object& gate = draft.add("gate", name);
  const double capacity = std::round(stage.full_flow * draw.real(0.2, 1.0));
  if (stage.gate == GateKind::bypass) gate.lines.push_back(line("max_discharge", number(capacity)));
  if (stage.gate == GateKind::plain) {
    gate.lines.push_back(line("max_flow", constant(capacity)));
  }
  facts.gates.push_back(name);
  if (stage.gate == GateKind::bypass || stage.gate == GateKind::plain) facts.held_gates.push_back(name);
  connect_gate(draft, stage, name, type);
  if (!below.empty()) draft.connect(name, below);
}

void write_scheduled_gate(Draw& draw, Draft& draft, const Stage& stage, const std::string& below, Facts& facts) {
  // At most half of the water above the lowest level at the start (a fifth
  // of the volume at least) over the longest horizon, so that the schedule
  // can be kept whatever the plant and the inflow do.
  constexpr double kLongestHours = 48;
  constexpr double kMm3PerM3sHour = 0.0036;
  const double capacity = std::max(0.1, tenth(std::min(0.2 * stage.full_flow, 0.5 * 0.2 * stage.volume / (kLongestHours * kMm3PerM3sHour))));
  const std::string name = stage.reservoir + "_scheduled";
  Object& gate = draft.add("gate", name);
  gate.lines.push_back(line("max_discharge", number(capacity)));
  if (Facts::Reservoir* above = facts.reservoir(stage.reservoir)) above->scheduled_out = capacity;
  std::vector<ScenarioRow> flows{{0, {tenth(capacity * draw.real(0.3, 1.0))}}};
  if (draw.chance(0.5)) flows.push_back({draw.whole(1, draft.axis.hours - 1), {tenth(capacity * draw.real(0, 1.0))}});
  append(gate, series_lines("schedule_m3s", flows, 1));
  // Followed from the start, and now and then left to the plan from an hour on.
  std::vector<ScenarioRow> flags{{0, {1}}};
  if (draw.chance(0.5)) flags.push_back({draw.whole(1, draft.axis.hours - 1), {0}});
  append(gate, series_lines("schedule_flag", flags, 1));
  // Not among the gates that groups and restrictions draw from: a limit
  // on the group could contradict the schedule.
  connect_gate(draft, stage, name);
  if (!below.empty()) draft.connect(name, below);
}

}  // namespace sweeps::gen
