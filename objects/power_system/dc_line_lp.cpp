// The LP terms of DC lines; see lines_lp.h. A DC line's flows enter the
// power balance of its end busbars directly.
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/power_system/line_flow_lp.h"
#include "objects/power_system/lines_lp.h"
#include "records/power_system/dc_line.h"

namespace {

constexpr LineKinds kDcLine{lp_col::kDcLineSumFlow, lp_col::kDcLineSumLoss, lp_col::kDcLineSegFlow,
                            lp_row::kDcLineSumFlow, lp_row::kDcLineSumLoss, lp_row::kBusbarPowerBalance,
                            true,                   true};

}  // namespace

void dc_line_build_lp(tarq_sys* system, tarq_dc_line& line, int t, int s) {
  LpBuilder lp(*system);
  line_flow_terms(lp, kDcLine, line_view(line), t, s);
}

int TARQ_dc_lines_build_lp(const LpBuildCall& call) {
  for (const auto& line : call.system->dc_lines) {
    if (line->from_busbar != nullptr && line->to_busbar != nullptr) {
      dc_line_build_lp(call.system, *line, call.step, call.scenario);
    }
  }
  return 0;
}
