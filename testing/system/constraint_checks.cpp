/*
 * Reads a flagged series and reports crossed limits for the step loop in the header.
 */
#include "testing/system/constraint_checks.h"

#include <string>

#include "core/messages/message_numbers.h"
#include "core/values/time_series.h"

double FlaggedInput::at(int t, int s) const { return values->get_value(t, s); }

void TARQ_report_crossed_constraints(CheckFindings& findings, const char* kind_word, const char* name, int t,
                                     double min, double max) {
  // Written as a negation so that equal limits and a NaN on either side both return here.
  if (!(min > max)) return;
  const std::string when = TARQ_check_step_text(findings.system(), t);
  findings.report(kMessageInvalidConstraints, kind_word, name, when.c_str(), min, max);
}
