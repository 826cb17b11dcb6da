// The LP terms of AC lines; see lines_lp.h. An AC line's flows enter the AC
// balance of its end busbars, and its PTDF row makes the flow forward less
// the flow backward equal the sum of the busbars' factors for the line
// times their net injections. The injections already carry each end's half
// of the losses (the power balance takes both the injection and the loss
// half), so the row takes no loss terms: counting them again would hold a
// lossy line at zero flow.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/sy.h"
#include "lp/lp_build.h"
#include "objects/power_system/line_flow_lp.h"
#include "objects/power_system/lines_lp.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/busbar.h"

namespace {

constexpr LineKinds kAcLine{lp_col::kAcLineSumFlow, lp_col::kAcLineSumLoss, lp_col::kAcLineSegFlow,
                            lp_row::kAcLineSumFlow, lp_row::kAcLineSumLoss, lp_row::kBusbarAcBalance,
                            false,                  false};

struct PtdfFactor {
  const tarq_busbar* busbar;
  std::size_t position;  // of the busbar in the busbar list
  double value;
};

// The non-zero factors of every AC line (by line index), busbars in list
// order. A busbar's factor for a line is the first entry with the line's
// name in its "ptdf"; an absent key counts 0.
using PtdfTable = std::vector<std::vector<PtdfFactor>>;

PtdfTable ptdf_table(const tarq_sys& system) {
  std::unordered_map<std::string_view, int> line_of;
  for (const auto& line : system.ac_lines) line_of.emplace(line->name, line->index);
  PtdfTable table(system.ac_lines.size());
  std::vector<const tarq_busbar*> last_busbar(system.ac_lines.size(), nullptr);
  for (std::size_t b = 0; b < system.busbars.size(); ++b) {
    const tarq_busbar* busbar = system.busbars[b].get();
    if (busbar->ptdf == nullptr) continue;
    const std::vector<std::string>& keys = busbar->ptdf->keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto found = line_of.find(keys[i]);
      if (found == line_of.end() || found->second < 0 || found->second >= static_cast<int>(table.size())) continue;
      const auto l = static_cast<std::size_t>(found->second);
      if (last_busbar[l] == busbar) continue;  // a repeated key: the first counts
      last_busbar[l] = busbar;
      const double value = busbar->ptdf->values()[i];
      if (value != 0.0) table[l].push_back({busbar, b, value});
    }
  }
  return table;
}

// What every AC line of a step reads, found once for all of them: the
// factors, and each busbar's net-injection column (-1 for a busbar off the
// AC network), by the busbar's list position.
struct AcStep {
  PtdfTable factors;
  std::vector<int> injections;
  int t;
  int s;
};

AcStep ac_step(const LpBuilder& lp, const tarq_sys& system, int t, int s) {
  AcStep step{ptdf_table(system), {}, t, s};
  step.injections.reserve(system.busbars.size());
  for (const auto& busbar : system.busbars) {
    step.injections.push_back(lp.find(lp_col::kBusbarPowerBalance, t, s, busbar->index));
  }
  return step;
}

void ptdf_row(LpBuilder& lp, const tarq_ac_line& line, const AcStep& step) {
  const int l = line.index;
  const int row = lp.find_or_add(lp_row::kAcLinePtdf, step.t, step.s, l);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 0.0);
  lp.add_element(row, lp.find(lp_col::kAcLineSumFlow, step.t, step.s, l, kLpUp), -1.0);
  lp.add_element(row, lp.find(lp_col::kAcLineSumFlow, step.t, step.s, l, kLpDown), 1.0);
  const auto l_index = static_cast<std::size_t>(l);
  if (l_index >= step.factors.size()) return;
  for (const PtdfFactor& factor : step.factors[l_index]) {
    const int injection = step.injections[factor.position];
    if (injection < 0) {
      throw TarqCoreException("Busbar {:s} has a ptdf factor for the AC line {:s} but no AC line of its own",
                              factor.busbar->name, line.name);
    }
    lp.add_element(row, injection, factor.value);
  }
}

bool both_ends(const tarq_ac_line& line) { return line.from_busbar != nullptr && line.to_busbar != nullptr; }

void build_line(LpBuilder& lp, tarq_ac_line& line, const AcStep& step) {
  line_flow_terms(lp, kAcLine, line_view(line), step.t, step.s);
  ptdf_row(lp, line, step);
}

}  // namespace

void ac_line_build_lp(tarq_sys* system, tarq_ac_line& line, int t, int s) {
  LpBuilder lp(*system);
  build_line(lp, line, ac_step(lp, *system, t, s));
}

int TARQ_ac_lines_build_lp(const LpBuildCall& call) {
  tarq_sys& system = *call.system;
  if (system.ac_lines.empty()) return 0;
  LpBuilder lp(system);
  const AcStep step = ac_step(lp, system, call.step, call.scenario);
  for (const auto& line : system.ac_lines) {
    if (both_ends(*line)) build_line(lp, *line, step);
  }
  return 0;
}
