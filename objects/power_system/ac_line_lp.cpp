// The LP terms of AC lines; see lines_lp.h. An AC line's flows enter the AC
// balance of its end busbars, and its PTDF row makes the flow forward less
// the flow backward equal the sum of the busbars' factors for the line
// times their net injections. The injections already carry each end's half
// of the losses (the power balance takes both the injection and the loss
// half), so the row takes no loss terms: counting them again would hold a
// lossy line at zero flow.
#include <span>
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
  for (const auto& busbar : system.busbars) {
    if (busbar->ptdf == nullptr) continue;
    const std::vector<std::string>& keys = busbar->ptdf->keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto found = line_of.find(keys[i]);
      if (found == line_of.end() || found->second < 0 || found->second >= static_cast<int>(table.size())) continue;
      const auto l = static_cast<std::size_t>(found->second);
      if (last_busbar[l] == busbar.get()) continue;  // a repeated key: the first counts
      last_busbar[l] = busbar.get();
      const double value = busbar->ptdf->values()[i];
      if (value != 0.0) table[l].push_back({busbar.get(), value});
    }
  }
  return table;
}

void ptdf_row(LpBuilder& lp, const tarq_ac_line& line, std::span<const PtdfFactor> factors, int t, int s) {
  const int l = line.index;
  const int row = lp.find_or_add(lp_row::kAcLinePtdf, t, s, l);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 0.0);
  lp.add_element(row, lp.find(lp_col::kAcLineSumFlow, t, s, l, kLpUp), -1.0);
  lp.add_element(row, lp.find(lp_col::kAcLineSumFlow, t, s, l, kLpDown), 1.0);
  for (const PtdfFactor& factor : factors) {
    const int injection = lp.find(lp_col::kBusbarPowerBalance, t, s, factor.busbar->index);
    if (injection < 0) {
      throw TarqCoreException("Busbar {:s} has a ptdf factor for the AC line {:s} but no AC line of its own",
                              factor.busbar->name, line.name);
    }
    lp.add_element(row, injection, factor.value);
  }
}

bool both_ends(const tarq_ac_line& line) { return line.from_busbar != nullptr && line.to_busbar != nullptr; }

void build_line(LpBuilder& lp, tarq_ac_line& line, std::span<const PtdfFactor> factors, int t, int s) {
  line_flow_terms(lp, kAcLine, line_view(line), t, s);
  ptdf_row(lp, line, factors, t, s);
}

std::span<const PtdfFactor> factors_of(const PtdfTable& table, const tarq_ac_line& line) {
  const auto l = static_cast<std::size_t>(line.index);
  return l < table.size() ? std::span<const PtdfFactor>(table[l]) : std::span<const PtdfFactor>();
}

}  // namespace

void ac_line_build_lp(tarq_sys* system, tarq_ac_line& line, int t, int s) {
  LpBuilder lp(*system);
  build_line(lp, line, factors_of(ptdf_table(*system), line), t, s);
}

int TARQ_ac_lines_build_lp(const LpBuildCall& call) {
  tarq_sys& system = *call.system;
  if (system.ac_lines.empty()) return 0;
  LpBuilder lp(system);
  const PtdfTable table = ptdf_table(system);
  for (const auto& line : system.ac_lines) {
    if (both_ends(*line)) build_line(lp, *line, factors_of(table, *line), call.step, call.scenario);
  }
  return 0;
}
