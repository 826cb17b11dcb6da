// The curves of a reservoir: the level-volume relation, the overflow
// description, the end value and the volume cost curves.
#include <fmt/core.h>
#include <fmt/printf.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/values/unit_checks.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/reservoir/reservoir.h"
#include "testing/check_findings.h"
#include "testing/waterways/reservoir_checks.h"

namespace {

// Curve kinds of the allowed-unit tables and their names in messages.
constexpr int kVolumeHead = 1;
// The number serves twice, as the kind passed to the unit check and as the key for the curve's
// name in messages, so both tables must agree on it.
constexpr int kHeadFlow = 2;
constexpr int kEndpointValue = 3;
// Monotonicity words.
constexpr int kIncreasing = 0;
// These words only choose the text of message 3436; which order is tested depends on the method
// called.
constexpr int kNonIncreasing = 3;
// Convexity tests: y convex over x, x convex over y.
constexpr int kYConvexOverX = 1;
// Used for the level-volume relation, where x is the volume and y the level, so it asks for volume
// convex over level.
constexpr int kXConvexOverY = 2;

constexpr double kVolumeTolerance = 1e-6;
constexpr double kConvexityReported = 1e-6;
// Six points pass and the seventh brings the message.
constexpr int kRecommendedFlowPoints = 6;
constexpr double kCostCurveStartTolerance = 1e-7;

const char* const kReservoir = "Reservoir";

const char* curve_kind_name(int kind) { return TARQ_keyword_text(kind, KEYWORD_FUNCTION_TYPES); }
const char* monotonicity(int word) { return TARQ_keyword_text(word, KEYWORD_MONOTONICITY); }

// A curve given with at least one point.
const XY* with_points(const std::unique_ptr<XY>& curve) {
  // A missing curve and an empty one both give null, so after one null test callers may use
  // `front()` and `back()`. The pointer is borrowed; the reservoir keeps the curve.
  return curve != nullptr && !curve->empty() ? curve.get() : nullptr;
}

// Findings about one reservoir's curves.
class ReservoirCurves {
 public:
  // The object holds references and a pointer into the reservoir's name, so it must not outlive
  // the findings or the reservoir, and the name must not change meanwhile.
  ReservoirCurves(CheckFindings& findings, const tarq_reservoir& reservoir)
      : findings_(findings), reservoir_(reservoir), name_(reservoir.name.c_str()) {}

  // Message 3435 when the curve's units are not allowed for its kind.
  void check_units(const XY& curve, int curve_kind) {
    if (TARQ_check_xy_units(curve.x_unit(), curve.y_unit(), curve_kind) == 0) return;
    // The helper prints the message itself instead of going through `report`, so its kind is
    // folded into the status here and the error is counted separately below.
    findings_.fold(TARQ_report_wrong_xy_units(findings_.system(), kReservoir, name_, curve_kind, curve.x_unit(),
                                              curve.y_unit()));
    findings_.add_errors(1);
  }
  // Message 3436 at the first point that breaks a strict rise of the axis.
  void check_increasing(const XY& curve, const char* curve_name, int axis) {
    // Equal neighbours break the rule as well: volumes 10, 20, 20 fail. Only the first break found
    // on the axis is reported.
    if (const std::optional<int32_t> second = curve.find_not_strictly_increasing(axis)) {
      report_direction(curve_name, axis, kIncreasing, *second);
    }
  }
  // Equal neighbours pass, so 30, 30, 25 is accepted and 30, 31, 25 is not.
  void check_not_increasing(const XY& curve, const char* curve_name, int axis) {
    if (const std::optional<int32_t> second = curve.find_increasing(axis)) {
      report_direction(curve_name, axis, kNonIncreasing, *second);
    }
  }
  // Flat stretches pass, so 0, 5, 5 is accepted and 0, 5, 4 is not.
  void check_not_decreasing(const XY& curve, const char* curve_name, int axis) {
    if (const std::optional<int32_t> second = curve.find_decreasing(axis)) {
      report_direction(curve_name, axis, kIncreasing, *second);
    }
  }
  // Message `number` (3231 or 3469) at the point where the shape stops
  // being convex, unless it is off by less than 1e-6.
  void check_convex(const XY& curve, int test_type, int number, const char* kind_name, const char* axis_word) {
    double off = 0.0;
    const int at = TARQ_xy_convexity_violation(&curve, test_type, off);
    // A result of 0 or less means no violation. The size of `off` is compared but its signed value
    // is printed: with `at` 2, an `off` of -0.0000003 stays silent and one of -0.5 is reported at
    // point 3.
    if (at > 0 && std::fabs(off) >= kConvexityReported) {
      findings_.report(number, kReservoir, name_, kind_name, at + 1, axis_word, off);
    }
  }

  CheckFindings& findings() { return findings_; }
  const tarq_reservoir& reservoir() const { return reservoir_; }
  const char* name() const { return name_; }

 private:
  void report_direction(const char* curve_name, int axis, int word, int32_t second) {
    // Axis 0 is X and any other value Y. Indexes count from 0 and messages from 1, so index 2 is
    // printed as point 3.
    findings_.report(kMessageCurveNotMonotone, kReservoir, name_, curve_name, axis == 0 ? "X" : "Y", monotonicity(word),
                     second + 1);
  }
  CheckFindings& findings_;
  const tarq_reservoir& reservoir_;
  const char* name_;
};

// The overflow description with each level replaced by the volume at it.
XY flow_over_volume(const tarq_reservoir& reservoir, const XY& flows) {
  // The levels are replaced in a copy, because the reservoir's own description must keep them.
  XY copy(flows);
  copy.transform_x(
      [&reservoir](std::size_t, double level) { return reservoir_volume_from_level(reservoir, level, true); });
  return copy;
}

// One volume cost curve of the flood or peak kind.
void check_volume_cost_curve(ReservoirCurves& c, const XY& curve, const char* attribute) {
  CheckFindings& findings = c.findings();
  const std::string curve_name = attribute;
  // An empty curve has no first point to read, so the start tests are skipped for it.
  if (!curve.empty()) {
    const double first_volume = curve.x().front();
    // The start may lie slightly to either side of 0: 0.00000005 passes, 0.001 and -0.001 are
    // reported.
    if (std::fabs(first_volume) > kCostCurveStartTolerance) {
      findings.report(kMessageDescriptionStartNotAt, kReservoir, c.name(), (curve_name + " X-vector").c_str(),
                      first_volume, 0.0);
    }
    const double first_cost = curve.y().front();
    if (first_cost < 0.0) {
      findings.report(kMessageDescriptionStartNotAbove, kReservoir, c.name(), (curve_name + " Y-vector").c_str(),
                      first_cost, 0.0);
    }
  }
  // Volumes must rise strictly, while costs may stay level: the points (0, 0), (10, 5), (20, 5)
  // pass, but a second point at volume 10 would not.
  c.check_increasing(curve, attribute, 0);
  c.check_not_decreasing(curve, attribute, 1);
}

}  // namespace

int TARQ_check_reservoir_vol_head(tarq_sys* system, ObjectRecord* record, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const auto& reservoir = *static_cast<const tarq_reservoir*>(record->object);
  const XY* curve = with_points(reservoir.vol_head);
  // Everything after this reads the first and last points, so a reservoir without a usable
  // relation leaves here with this one finding.
  if (curve == nullptr) {
    findings.report(kMessageNoVolumeHeadDescription, reservoir.name.c_str());
    return findings.status();
  }
  ReservoirCurves c(findings, reservoir);
  const char* kind_name = curve_kind_name(kVolumeHead);
  c.check_units(*curve, kVolumeHead);
  c.check_increasing(*curve, kind_name, 0);
  c.check_increasing(*curve, kind_name, 1);
  const double first_level = curve->y().front();
  // The relation must reach down to the lowest regulated level. The comparison is exact: with
  // `lrl` 90 a start at 90 passes and one at 90.5 is reported.
  if (first_level > reservoir.lrl) {
    findings.report(kMessageDescriptionStartNotBelow, kReservoir, c.name(), kind_name, first_level, reservoir.lrl);
  }
  const double volume_at_hrl = reservoir_volume_from_level(reservoir, reservoir.hrl, true);
  if (std::fabs(volume_at_hrl - reservoir.max_vol) > kVolumeTolerance) {
    findings.report_text(kMessageDiagnosisWarningText,
                         fmt::format("RESERVOIR {:s}: The volume at HRL is {:f} Mm3, which is different "
                                     "from the reservoir's max_vol of {:f} Mm3",
                                     reservoir.name, volume_at_hrl, reservoir.max_vol));
  }
  // The x values of the overflow description are levels, as are the y values here. The relation
  // has to reach the highest of them, since the overflow check turns those levels into volumes.
  // Equal tops pass.
  if (const XY* flows = with_points(reservoir.flow_descr); flows != nullptr && flows->x().back() > curve->y().back()) {
    findings.report(kMessageDescriptionTopTooLow, kReservoir, c.name(), kind_name, curve->y().back(),
                    curve_kind_name(kHeadFlow), flows->x().back());
  }
  // Each further rise in level must add at least as much volume per unit of level: volumes 0, 10,
  // 30 at levels 100, 101, 102 pass (10, then 20), but 0, 20, 30 do not (20, then 10).
  c.check_convex(*curve, kXConvexOverY, kMessageConvexityDestroyed, kind_name, "X");
  return findings.status();
}

int TARQ_check_reservoir_flow_descr(tarq_sys* system, ObjectRecord* record, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const auto& reservoir = *static_cast<const tarq_reservoir*>(record->object);
  // The description is optional. `findings` is built before this return so that the counters are
  // reset even when there is nothing to test.
  if (reservoir.flow_descr == nullptr) return 0;
  const XY& flows = *reservoir.flow_descr;
  ReservoirCurves c(findings, reservoir);
  const char* kind_name = curve_kind_name(kHeadFlow);
  c.check_units(flows, kHeadFlow);
  // An empty description is not turned away earlier, so `front()` needs this guard. The comparison
  // with `hrl` has no tolerance.
  if (!flows.empty() && flows.x().front() != reservoir.hrl) {
    findings.report(kMessageDescriptionStartNotAt, kReservoir, c.name(), kind_name, flows.x().front(), reservoir.hrl);
  }
  if (flows.point_count() > kRecommendedFlowPoints) {
    findings.report(kMessageTooManyFlowPoints, c.name(), flows.point_count(), kRecommendedFlowPoints);
  }
  c.check_increasing(flows, kind_name, 0);
  c.check_increasing(flows, kind_name, 1);
  c.check_convex(flows, kYConvexOverX, kMessageConvexityDestroyed, kind_name, "Y");
  // Levels become volumes through the level-volume relation, or the straight
  // line between the regulated levels without one; a relation without
  // points (an error of its own) turns nothing.
  if (reservoir.vol_head == nullptr || !reservoir.vol_head->empty()) {
    // A curve that is convex over level can fail over volume. Flows 0, 10, 20 at levels 100, 101,
    // 102 rise evenly, but if those levels hold 50, 52 and 56, the slope falls from 5 to 2.5.
    c.check_convex(flow_over_volume(reservoir, flows), kYConvexOverX, kMessageConvexityOverVolumeDestroyed, kind_name,
                   "Y");
  }
  return findings.status();
}

int TARQ_check_water_value_input(tarq_sys* system, ObjectRecord* record, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const auto& reservoir = *static_cast<const tarq_reservoir*>(record->object);
  // With cuts given, neither of the two end value inputs is looked at.
  if (reservoir.cuts != nullptr) return 0;
  if (reservoir.water_value_input == nullptr) {
    // The single energy value matters only when no water value curves exist. Zero is reported as
    // well as a negative value.
    if (reservoir.energy_value_input <= 0.0) {
      findings.report_text(kMessageDiagnosisWarningText,
                           fmt::sprintf("Reservoir %s has a non-positive energy input value of %f.", reservoir.name,
                                        reservoir.energy_value_input));
    }
    return findings.status();
  }
  const XYN& values = *reservoir.water_value_input;
  // The size is tested first because `curve(0)` may only be asked for when there is a curve.
  if (values.size() == 0 || values.curve(0).empty()) {
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::sprintf("Reservoir %s does not have any points on the water_value_input "
                                      "curve.",
                                      reservoir.name));
    return findings.status();
  }
  const XY& curve = values.curve(0);
  ReservoirCurves c(findings, reservoir);
  const char* kind_name = curve_kind_name(kEndpointValue);
  c.check_increasing(curve, kind_name, 0);
  // Stored water may not become worth more as the volume grows, but equal values in a row are
  // accepted.
  c.check_not_increasing(curve, kind_name, 1);
  // A curve of one point ends here; the range and sign tests below run from two points on.
  if (curve.point_count() <= 1) return findings.status();
  if (curve.x().front() < 0.0)
    findings.report(kMessageDescriptionStartNotAbove, kReservoir, c.name(), kind_name, curve.x().front(), 0.0);
  // Comparing just the end points covers the whole curve when its volumes rise, which was tested
  // above. A last volume equal to `max_vol` passes.
  if (curve.x().back() > reservoir.max_vol) {
    findings.report(kMessageDescriptionStartNotBelow, kReservoir, c.name(), kind_name, curve.x().back(),
                    reservoir.max_vol);
  }
  for (int i = 0; i < curve.point_count(); ++i) {
    const double value = curve.y()[static_cast<std::size_t>(i)];
    // The loop goes on after a finding, so each negative value gets its own warning; zero passes
    // here.
    if (value >= 0.0) continue;
    findings.report_text(kMessageDiagnosisWarningText,
                         fmt::sprintf("Reservoir %s has a non-positive input water value of %f for "
                                      "point %i.",
                                      reservoir.name, value, i + 1));
  }
  return findings.status();
}

int TARQ_check_volume_cost_curves(tarq_sys* system, ObjectRecord* record, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const auto& reservoir = *static_cast<const tarq_reservoir*>(record->object);
  ReservoirCurves c(findings, reservoir);
  // Both cost curves are optional and independent of each other; a finding on the first does not
  // keep the second from being tested.
  if (reservoir.flood_volume_cost_curve != nullptr) {
    check_volume_cost_curve(c, *reservoir.flood_volume_cost_curve, "flood_volume_cost_curve");
  }
  if (reservoir.peak_volume_cost_curve != nullptr) {
    check_volume_cost_curve(c, *reservoir.peak_volume_cost_curve, "peak_volume_cost_curve");
  }
  // Every finding is an error here, also those printed as warnings.
  const int found = errors + warnings;
  // With 1 error and 2 warnings the caller gets 3 errors, 0 warnings and the result 4. The sum is
  // taken before either counter is overwritten, and `findings.status()` is not used because it
  // would still reflect the kinds printed.
  errors = found;
  warnings = 0;
  return found > 0 ? 4 : 0;
}
