#include "testing/system/constraint_checks.h"

#include <string>

#include "core/values/time_series.h"

namespace {

constexpr int kCrossedConstraints = 3262;

}  // namespace

double FlaggedInput::at(int t, int s) const { return values->get_value(t, s); }

void TARQ_report_crossed_constraints(CheckFindings& findings, const char* kind_word, const char* name, int t,
                                     double min, double max) {
  if (!(min > max)) return;
  const std::string when = TARQ_check_step_text(findings.system(), t);
  findings.report(kCrossedConstraints, kind_word, name, when.c_str(), min, max);
}
