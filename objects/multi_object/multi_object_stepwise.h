// Stepwise ramping of a plant member: a ramping restriction whose value is a
// curve of the largest change per hour from each production (or discharge)
// level. Binary step-area columns choose the level interval of a step; the
// restriction's row takes the rate of the chosen interval, and starting or
// stopping plants may be exempted. Used by the multi-object ramping rows and
// their check.
#pragma once

class LpBuilder;
class XY;
class tarq_plant;
class tarq_sys;
struct MultiObjectRestriction;

namespace multi_object {

// Whether step j of the plant gets stepwise terms for a row of this sense:
// never with step method 0; by the plant's state at j and j-1 otherwise.
bool stepwise_step_applies(tarq_sys* sys, const tarq_plant& plant, int j, int s, char sense);

// The restriction's ramping row of step j.
struct StepwiseRow {
  const MultiObjectRestriction* item;
  int row;
  int j;
  int s;
  bool first_pass;     // the area terms of step j-1; else of step j
  bool line_allowed;   // a sequential row: it holds the plant's columns of step j-1
};
// The step-area rows of step j (and step 0 when j is 1), the area or line
// terms of the row, and the start-up or shut-down relaxation.
void stepwise_terms(tarq_sys* sys, LpBuilder& lp, const tarq_plant& plant, const StepwiseRow& row);

// The stepwise limit of step j for the check after the solve, in the curve's
// x unit over step j, from the plant's level `previous` before the step: the
// line (method 2) or the rate of the interval `previous` lies in (1 and 3),
// times the hours of step j; 1e40 when the method gives none.
double stepwise_limit(tarq_sys* sys, const tarq_plant& plant, const XY& curve, int j, int s, double previous);

}  // namespace multi_object
