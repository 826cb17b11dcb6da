// The gates of a reservoir, of every kind: a spill gate (unlimited, or over
// a crest when the reservoir has a flow description), a bypass gate beside
// the plant with a discharge capacity, or a plain gate with a largest flow;
// each into the next reservoir, or out of the watercourse below the last.
#include <cmath>
#include <string>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {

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
    gate.lines.push_back(line("max_flow", "{\"" + time_text(0) + "\": " + number(capacity) + "}"));
  }
  facts.gates.push_back(name);
  draft.connect(stage.reservoir, name, type);
  if (!below.empty()) draft.connect(name, below);
}

}  // namespace sweeps::gen
