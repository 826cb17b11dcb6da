/*
 * Checks the input of each river in the system and reports what is contradictory, incomplete or
 * going to be ignored. TARQ_check_rivers wraps one river at a time in a RiverCheck, and all of
 * them report into one CheckFindings, from whose counts the status is made. check_river takes the
 * curves first, then walks the time series once over scenarios and steps; the resulting
 * SeriesCounts serve both the series report and the connection checks. Inputs that are not set are
 * mostly skipped, since they are optional. Two steps change the river itself: delay weights are
 * rescaled and the implicit factor is clamped.
 */
#include "testing/waterways/river_checks.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/messages/message_numbers.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_checks.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/river/river_topology.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "testing/check_findings.h"

namespace {

// An absolute tolerance, applied alike to elevations, weights, convexity offsets and the constant
// time delay.
constexpr double kTolerance = 1e-6;
constexpr int kConvexOverX = 1;

// The checks of one river: its findings and name.
class RiverCheck {
 public:
  // Keeps references only, so the findings and the river must outlive the check.
  RiverCheck(CheckFindings& findings, tarq_river& river) : findings_(findings), river_(river) {}

  // The river's name is always put in as the first argument, so each text must open with a
  // placeholder for it and callers pass only what follows. With "RIVER {:s}: ... {:d}" and the
  // argument 2, the name fills the first placeholder and 2 the second. The compiler checks the
  // text against the arguments.
  template <typename... Args>
  void error(fmt::format_string<const std::string&, Args...> text, Args&&... args) {
    findings_.report_text(kMessageDiagnosisErrorText, fmt::format(text, name(), std::forward<Args>(args)...));
  }
  template <typename... Args>
  void warning(fmt::format_string<const std::string&, Args...> text, Args&&... args) {
    findings_.report_text(kMessageDiagnosisWarningText, fmt::format(text, name(), std::forward<Args>(args)...));
  }
  // A note that counts nothing (its kind stays out of the status too).
  template <typename... Args>
  void note(fmt::format_string<const std::string&, Args...> text, Args&&... args) {
    const std::string line = fmt::format(text, name(), std::forward<Args>(args)...);
    TARQ_mess_print_mess(findings_.system(), kMessageDiagnosisWarningText, line.c_str());
  }
  // Message 3436 at the 1-based position of the first point that breaks the
  // shape, when one does.
  void shape(const std::string& curve, const char* axis, const char* property, std::optional<int32_t> breaking) {
    if (!breaking) return;
    findings_.report(kMessageCurveNotMonotone, "RIVER", river_.name.c_str(), curve.c_str(), axis, property,
                     *breaking + 1);
  }
  // Takes the point number as it is to be printed, unlike shape, which adds the 1 itself.
  void convexity(const char* curve, int point, double offset) {
    findings_.report(kMessageConvexityDestroyed, "RIVER", river_.name.c_str(), curve, point, "Y", offset);
  }

  tarq_sys* system() const { return findings_.system(); }
  tarq_river& river() const { return river_; }
  const std::string& name() const { return river_.name; }

 private:
  CheckFindings& findings_;
  tarq_river& river_;
};

// Equal neighbouring x values are allowed here, but y must rise at each point. Having too few
// points does not end the check; the shapes are still tested. The argument 0 selects the x values
// and 1 the y values.
void check_width_depth_curve(RiverCheck& check) {
  const XY* curve = check.river().width_depth_curve.get();
  if (curve == nullptr) return;
  if (curve->point_count() < 2) check.error("RIVER {:s}: Less than two points on the XY function width_depth_curve.");
  check.shape("width_depth_curve", "X", "non-decreasing", curve->find_decreasing(0));
  check.shape("width_depth_curve", "Y", "increasing", curve->find_not_strictly_increasing(1));
}

void check_gate_opening_curve(RiverCheck& check) {
  const tarq_river& river = check.river();
  const XY* curve = river.gate_opening_curve.get();
  if (curve == nullptr) return;
  if (curve->point_count() < 2) check.error("RIVER {:s}: Less than two points on the XY function gate_opening_curve.");
  check.shape("gate_opening_curve", "X", "increasing", curve->find_not_strictly_increasing(0));
  check.shape("gate_opening_curve", "Y", "increasing", curve->find_not_strictly_increasing(1));
  // An opening of exactly -1.0 is exempt from the comparison. With a curve that starts at 0.5, an
  // opening of 0.2 is an error and -1.0 is not. The test for an empty curve must come before
  // front(), which needs a point.
  if (river.initial_gate_opening != -1.0 && !curve->empty() && river.initial_gate_opening < curve->x().front()) {
    check.error("RIVER {:s}: The initial gate opening for the river is below the first point on the gate_opening_curve.");
  }
  if (river.width_depth_curve == nullptr && river.up_head_flow_curve == nullptr) {
    check.warning(
        "RIVER {:s}: A gate_opening_curve is defined, but no width_depth_curve or up_head_flow_curve exist. The "
        "gate_opening_curve will be unused.");
  }
}

// The series may be left out altogether, but one that is set must hold values from before the
// start.
void check_past_upstream_flow(RiverCheck& check) {
  const TimeSeries* past = check.river().past_upstream_flow.get();
  if (past != nullptr && !past->has_history()) {
    check.error("RIVER {:s}: No historical time values for the TXY past_upstream_flow.");
  }
}

// A cost curve needs a point, increasing x and convex costs.
void check_cost_curve(RiverCheck& check, const XY* curve, const char* name) {
  if (curve == nullptr) return;
  if (curve->empty()) {
    check.error("RIVER {:s}: Less than one point on the XY function {:s}.", std::string(name));
  }
  check.shape(name, "X", "increasing", curve->find_not_strictly_increasing(0));
  double offset = 0.0;
  // The call also fills `offset`, the size of the breach. A breach below the tolerance is passed
  // over as rounding: an offset of 1e-7 is silent, one of -0.02 is reported. The index is raised
  // by 1 for the message.
  const int point = TARQ_xy_convexity_violation(curve, kConvexOverX, offset);
  if (point > 0 && std::fabs(offset) >= kTolerance) check.convexity(name, point + 1, offset);
}

// A curve of a family: at least two points, strictly increasing x and
// non-decreasing y.
void check_flow_curve(RiverCheck& check, const XY& curve, const std::string& text) {
  // The number of points is not tested here; both callers do that and report it in their own
  // words.
  check.shape(text, "X", "increasing", curve.find_not_strictly_increasing(0));
  check.shape(text, "Y", "non-decreasing", curve.find_decreasing(1));
}

// Checks each curve by itself and gathers the largest x value over all of them, which the top
// level of the reservoir above must then cover.
void check_up_head_flow_curve(RiverCheck& check) {
  const tarq_river& river = check.river();
  const XYN* curves = river.up_head_flow_curve.get();
  if (curves == nullptr) return;
  if (curves->size() > 1 && river.gate_opening_curve == nullptr && river.gate_opening_schedule == nullptr) {
    check.warning(
        "RIVER {:s}: The up_head_flow_curve has more than one XY function, but no gate_opening_curve or "
        "gate_opening_schedule is set. Only the first XY function will be used.");
  }
  // Starts at -1e40, below any real level, so the first curve with points replaces it. If all
  // curves are empty it stays there and the range error at the end does not arise.
  double largest = -kValueNotGiven;
  for (int k = 0; k < curves->size(); ++k) {
    const XY& curve = curves->curve(k);
    if (curve.point_count() <= 1) check.error("RIVER {:s}: Less than two points on the XY function up_head_flow_curve.");
    check_flow_curve(check, curve, fmt::format("up_head_flow_curve, curve {:d}", k + 1));
    // A curve without points has no first or largest level to compare.
    if (curve.empty()) continue;
    largest = std::max(largest, curve.xmax());
    // Done for each curve, since all of them are expected to begin at the river's own upstream
    // elevation.
    if (std::fabs(river.upstream_elevation - curve.x().front()) > kTolerance) {
      check.warning(
          "RIVER {:s}: The first x-value of XY number {:d} in the up_head_flow_curve is different from the "
          "upstream_elevation of the river.",
          k + 1);
    }
  }
  const tarq_reservoir* above = river.upstream_reservoir;
  // Without a reservoir there is no top level to compare with. The findings on the curves
  // themselves have been reported by now.
  if (above == nullptr) {
    check.warning("RIVER {:s}: No upstream reservoir is connected to the river, the up_head_flow_curve will be ignored.");
    return;
  }
  const double highest = reservoir_max_level(*above);
  // With a top level of 100 and curves that reach 102, the reservoir cannot supply the levels
  // between the two, hence an error. Equal levels pass.
  if (largest > highest) {
    check.error(
        "RIVER {:s}: The vol_head curve of the upstream reservoir {:s} does not cover the entire range of the "
        "up_head_flow_curve (max levels of {:f} masl and {:f} masl).",
        above->name, highest, largest);
  }
}

void check_delta_head_curves(RiverCheck& check, const XYN* curves, const char* name) {
  if (curves == nullptr) return;
  for (int k = 0; k < curves->size(); ++k) {
    const XY& curve = curves->curve(k);
    if (curve.point_count() <= 1) {
      check.error("RIVER {:s}: Less than two points on XY function number {:d} in the {:s}.", k + 1,
                  std::string(name));
    }
    check_flow_curve(check, curve, fmt::format("{:s}, curve {:d}", name, k + 1));
  }
}

// The weights of one delay curve must sum to 1: they are rescaled when they
// do not (a sum of 0 cannot be, and stays), and the last must be 0.
void check_delay_weights(RiverCheck& check, XY& curve, int k) {
  // `k` arrives counted from 1, so the texts use it unchanged.
  const std::string text = fmt::format("time_delay_curve, curve {:d}", k);
  if (curve.point_count() < 2) {
    check.error("RIVER {:s}: Less than two points on XY function number {:d} in the time_delay_curve.", k);
  }
  check.shape(text, "X", "increasing", curve.find_not_strictly_increasing(0));
  double sum = 0.0;
  for (const double weight : curve.y()) sum += weight;
  // Weights of 1, 2, 1 and 0 sum to 4 and become 0.25, 0.5, 0.25 and 0. A sum within 1e-6 of 1 is
  // left as it is, which spares the weights a needless change and the user a warning.
  if (std::fabs(sum - 1.0) > kTolerance) {
    check.warning(
        "RIVER {:s}: The sum of the volume weights on the {:s} must sum to 1.0, but currently sum to {:f}. The values "
        "will be rescaled.",
        text, sum);
    if (sum != 0.0) {
      // Writes into the river's own curve, so whatever reads the curve afterwards gets the
      // rescaled weights.
      for (double& weight : curve.y_values()) weight /= sum;
    }
  }
  // Must follow the rescaling, as it tests and prints the new value. A last weight of 2 in a sum
  // of 4 is reported as 0.500000, while 5e-6 in a sum of 10 shrinks to 5e-7 and passes.
  if (!curve.empty() && std::fabs(curve.y().back()) >= kTolerance) {
    check.error("RIVER {:s}: The last y value {:.6f} on XY function number {:d} in the time_delay_curve must be zero.",
                curve.y().back(), k);
  }
}

// Every delay curve must have the delays of the first.
void check_delay_points(RiverCheck& check, const XYN& curves) {
  // Needs at least one curve; the caller comes here only with two or more.
  const XY& first = curves.curve(0);
  for (int k = 1; k < curves.size(); ++k) {
    const XY& curve = curves.curve(k);
    if (curve.point_count() != first.point_count()) {
      check.error(
          "RIVER {:s}: The number of points on the XY functions in the time_delay_curve is not identical for all XYs, "
          "curve 1: {:d}, curve {:d}: {:d}",
          first.point_count(), k + 1, curve.point_count());
      // The point-by-point comparison indexes both curves with the same `p`, so with unequal
      // lengths it could read past the end of the first.
      continue;
    }
    for (int p = 0; p < curve.point_count(); ++p) {
      // Compared exactly, without the tolerance used elsewhere, and each differing point is an
      // error of its own.
      if (curve.x()[p] == first.x()[p]) continue;
      check.error(
          "RIVER {:s}: The X values of the XY functions in the time_delay_curve is not identical for point {:d}, curve "
          "1: {:f}, curve {:d}: {:f}",
          p + 1, first.x()[p], k + 1, curve.x()[p]);
    }
  }
}

void check_time_delay_curve(RiverCheck& check) {
  // Not const, because the weights may be rescaled in place.
  XYN* curves = check.river().time_delay_curve.get();
  if (curves == nullptr) return;
  for (int k = 0; k < curves->size(); ++k) check_delay_weights(check, curves->curve(k), k + 1);
  if (curves->size() > 1) check_delay_points(check, *curves);
}

// Forces the factor into the range 0 to 1: -0.2 becomes 0.0 and 1.3 becomes 1.0. The note is
// printed before the assignment so that it shows the value as given. A factor that is not a number
// fails both comparisons and stays.
void clamp_implicit_factor(RiverCheck& check) {
  double& factor = check.river().implicit_factor;
  if (factor < 0.0) {
    check.note("RIVER {:s}: The implicit factor was {:f} but can not be negative, value is set to 0.0.", factor);
    factor = 0.0;
  } else if (factor > 1.0) {
    check.note("RIVER {:s}: The implicit factor was {:f} but can not be above 1, value is set to 1.0.", factor);
    factor = 1.0;
  }
}

// What the per-step series hold over every scenario and step.
struct SeriesCounts {
  // The counts add up over scenarios: three negative steps in each of two scenarios give 6. The
  // two flags below only tell whether a value was given anywhere.
  int negative_inflow = 0;
  int max_below_min = 0;
  int negative_scaling = 0;
  bool flow_schedule = false;
  bool merge_tolerance = false;
};

// Guards each read of a series in the two helpers below: a missing series, or a step beyond its
// points, counts as holding nothing.
bool holds_point(const TimeSeries* series, int t) { return series != nullptr && t < series->point_count(); }

bool negative_at(const TimeSeries* series, int t, int s) { return holds_point(series, t) && series->get_value(t, s) < 0; }

// A value other than exactly 1e40 (not-a-number included).
bool given_at(const TimeSeries* series, int t, int s) {
  return holds_point(series, t) && !(series->get_value(t, s) == kValueNotGiven);
}

bool max_below_min(const tarq_river& river, int t, int s) {
  // The last line of this function dereferences min_flow, so it relies on this test to turn away a
  // river without that series.
  if (!TARQ_check_series_on(river.min_flow.get(), river.min_flow_flag.get(), t, s)) return false;
  // A max_flow series that is set but not in force at this step ends the comparison. A missing one
  // does not: river_max_flow_at is then left to say whether a limit applies.
  if (river.max_flow != nullptr && !TARQ_check_series_on(river.max_flow.get(), river.max_flow_flag.get(), t, s)) {
    return false;
  }
  double max_flow = kValueNotGiven;
  return river_max_flow_at(river, t, s, max_flow) && max_flow < river.min_flow->get_value(t, s);
}

SeriesCounts count_series(const tarq_sys* system, const tarq_river& river) {
  SeriesCounts counts;
  // A system without scenarios is still counted once, as scenario 0.
  const int scenarios = std::max(1, static_cast<int>(system->scenarios.size()));
  const int steps = TARQ_check_step_count(system);
  for (int s = 0; s < scenarios; ++s) {
    for (int t = 0; t < steps; ++t) {
      counts.negative_inflow += negative_at(river.inflow.get(), t, s) ? 1 : 0;
      counts.max_below_min += max_below_min(river, t, s) ? 1 : 0;
      counts.negative_scaling += negative_at(river.cost_curve_scaling.get(), t, s) ? 1 : 0;
      // Once a value has been found the flag stays true and the series is not read again.
      counts.flow_schedule = counts.flow_schedule || given_at(river.flow_schedule.get(), t, s);
      counts.merge_tolerance = counts.merge_tolerance || given_at(river.flow_block_merge_tolerance.get(), t, s);
    }
  }
  return counts;
}

// Gives one message per kind of finding with its count, so a long series with many bad steps does
// not flood the log.
void report_series_counts(RiverCheck& check, const SeriesCounts& counts) {
  if (counts.negative_inflow > 0) {
    check.warning("RIVER {:s}: There are {:d} time steps with negative inflow.", counts.negative_inflow);
  }
  if (counts.max_below_min > 0) {
    check.error("RIVER {:s}: There are {:d} time steps where the input max_flow values are lower than the min_flow values.",
                counts.max_below_min);
  }
  if (counts.negative_scaling > 0) {
    check.warning("RIVER {:s}: There are {:d} time steps with negative values in the cost_curve_scaling time series.",
                  counts.negative_scaling);
  }
}

// The curves that need a reservoir above it, with that reservoir.
void check_fit_with_reservoir_above(RiverCheck& check, const SeriesCounts& counts, bool dh, bool uh) {
  const tarq_river& river = check.river();
  // The caller must have made sure that the river has an upstream reservoir.
  const tarq_reservoir& above = *river.upstream_reservoir;
  const double lrl = reservoir_lrl(above);
  // The river's upstream elevation must lie between the reservoir's lrl and its top level, both
  // ends included. With 90 and 100 as the bounds, 85 and 101 are errors while 90 and 100 pass.
  if (lrl > river.upstream_elevation) {
    check.error("RIVER {:s}: Upstream river elevation of {:.2f} masl is lower than the upstream reservoir lrl of {:.2f} masl.",
                river.upstream_elevation, lrl);
  }
  const double highest = reservoir_max_level(above);
  if (river.upstream_elevation > highest) {
    check.error(
        "RIVER {:s}: Upstream river elevation of {:.2f} masl is higher than the upstream reservoir maximal head of "
        "{:.2f} masl.",
        river.upstream_elevation, highest);
  }
  if (dh && uh) {
    check.warning("RIVER {:s}: The up_head_flow_curve will be ignored in favour of existing delta_head_ref_up/down_flow_curve.");
  }
  // A constant delay up to the tolerance counts as no delay, but a delay curve is refused whatever
  // it holds.
  if (dh && (river.time_delay_const > kTolerance || river.time_delay_curve != nullptr)) {
    check.error("RIVER {:s}: It is not allowed to specify time delay for rivers that use delta_head_ref_up/down_flow_curve.");
  }
  // The rest concerns only rivers whose flow follows from reservoir levels. For others a flow
  // schedule or merge tolerance is ordinary input.
  if (!dh && !uh) return;
  if (counts.flow_schedule) {
    check.warning(
        "RIVER {:s}: There exists an active flow schedule for the river, but the flow will be based on reservoir head "
        "and specified flow curves.");
  }
  if (counts.merge_tolerance) {
    check.warning(
        "RIVER {:s}: There exists an active flow block merge tolerance for the river, but the flow will be based on "
        "reservoir head and specified flow curves.");
  }
}

// Sets the curves that are defined against what the river is connected to. Curves that will merely
// be ignored give a warning, contradictory connections an error.
void check_fit_with_connections(RiverCheck& check, const SeriesCounts& counts) {
  const tarq_river& river = check.river();
  const bool dh = river.delta_head_ref_up_flow_curve != nullptr || river.delta_head_ref_down_flow_curve != nullptr;
  const bool uh = river.up_head_flow_curve != nullptr;
  const bool wd = river.width_depth_curve != nullptr;
  const bool above = river.upstream_reservoir != nullptr;
  const bool below = river.downstream_reservoir != nullptr;
  if (dh && !above) {
    check.warning("RIVER {:s}: The river must be connected to an upstream reservoir to use delta_head_ref_up/down_flow_curve.");
  }
  // Asked only when there is a reservoir above; without one the warning just given already covers
  // these curves.
  if (dh && above && !below) {
    check.error("RIVER {:s}: The river must be connected to a downstream reservoir to use delta_head_ref_up/down_flow_curve.");
  }
  if (uh && !above) {
    check.warning(
        "RIVER {:s}: The river is not connected to an upstream reservoir but has a up_head_flow_curve defined. The "
        "curve will be ignored.");
  }
  if (wd && !above) {
    check.warning(
        "RIVER {:s}: The river is not connected to an upstream reservoir but has a width_depth_curve defined. The "
        "curve will be ignored.");
  }
  if (wd && uh) {
    check.warning(
        "RIVER {:s}: Both a width_depth_curve and a up_head_flow_curve are defined for the river, the width_depth_curve "
        "will be ignored in flow calculations.");
  }
  if (above) check_fit_with_reservoir_above(check, counts, dh, uh);
  // A river may lead to a reservoir or to another river, not both. The condition also ensures that
  // both pointers are set before their names are read.
  if (river.downstream_river != nullptr && below) {
    check.error("RIVER {:s}: There are too many output connections for the river. Both reservoir {:s} and river {:s} are connected.",
                river.downstream_reservoir->name, river.downstream_river->name);
  }
  // Reservoirs, rivers, plants and tunnels all count as connections, so the warning is left for a
  // river that stands wholly alone.
  const bool fed = !river.upstream_rivers.empty() || !river.upstream_plants.empty() || !river.feeding_tunnels.empty();
  if (!above && !below && river.downstream_river == nullptr && !fed) {
    check.warning("RIVER {:s}: There are no upstream or downstream connections to the river");
  }
}

void check_river(RiverCheck& check) {
  tarq_river& river = check.river();
  check_width_depth_curve(check);
  check_gate_opening_curve(check);
  check_past_upstream_flow(check);
  check_cost_curve(check, river.flow_cost_curve.get(), "flow_cost_curve");
  check_cost_curve(check, river.peak_flow_cost_curve.get(), "peak_flow_cost_curve");
  check_up_head_flow_curve(check);
  check_delta_head_curves(check, river.delta_head_ref_up_flow_curve.get(), "delta_head_ref_up_flow_curve");
  check_delta_head_curves(check, river.delta_head_ref_down_flow_curve.get(), "delta_head_ref_down_flow_curve");
  check_time_delay_curve(check);
  clamp_implicit_factor(check);
  // Counted once and handed to both checks below, which saves a second walk over all scenarios and
  // steps.
  const SeriesCounts counts = count_series(check.system(), river);
  report_series_counts(check, counts);
  check_fit_with_connections(check, counts);
  if (river.gate_opening_schedule != nullptr && river.gate_opening_curve == nullptr) {
    check.error("RIVER {:s}: A gate_opening_schedule is defined, but there is no matching gate_opening_curve.");
  }
}

}  // namespace

int TARQ_check_rivers(tarq_sys* system, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  for (const auto& river : system->rivers) {
    RiverCheck check(findings, *river);
    check_river(check);
  }
  // Errors outrank warnings: one error gives 4 however many warnings there are, and three warnings
  // alone give 2. A clamped implicit factor leaves the status as it is, since its note is not
  // counted.
  return errors > 0 ? 4 : warnings > 0 ? 2 : 0;
}
