// Pieces the constraint checks of plants, units, gates and reservoirs share.
#pragma once

#include "testing/check_findings.h"

class TimeSeries;

// A series and the flag series that switches it on per step.
struct FlaggedInput {
  const TimeSeries* values = nullptr;
  const TimeSeries* flag = nullptr;

  bool given() const { return values != nullptr; }
  bool on(int t, int s) const { return TARQ_check_series_on(values, flag, t, s); }
  // Only where on(t, s) holds.
  double at(int t, int s) const;
};

// Message 3262 for step t when the minimum is above the maximum.
void TARQ_report_crossed_constraints(CheckFindings& findings, const char* kind_word, const char* name, int t,
                                     double min, double max);
// Message 3262 for every step at which both constraints are on and the
// minimum is above the maximum; `each_step(t)` runs after the test of step t.
template <typename EachStep>
void TARQ_check_constraint_pair(CheckFindings& findings, const char* kind_word, const char* name,
                                const FlaggedInput& min, const FlaggedInput& max, int s, EachStep each_step) {
  const int steps = TARQ_check_step_count(findings.system());
  for (int t = 0; t < steps; ++t) {
    if (min.on(t, s) && max.on(t, s)) {
      TARQ_report_crossed_constraints(findings, kind_word, name, t, min.at(t, s), max.at(t, s));
    }
    each_step(t);
  }
}
