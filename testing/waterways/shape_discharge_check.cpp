// A plant's or gate's discharge shape: weights over equally spaced times in
// the run's time unit, starting at 0, whose step divides the basic time
// interval. Negative weights are set to 0 and weights that do not sum to one
// are rescaled; both repairs stay in the model.
#include <cmath>
#include <numeric>
#include <span>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/xy.h"
#include "records/gate/gate.h"
#include "records/plant/plant.h"
#include "testing/check_findings.h"
#include "testing/production/plant_limit_checks.h"

namespace {

constexpr double kSumTolerance = 1e-5;

XY* shape_of(ObjectRecord* record) {
  if (record->kind == HKW_GATE) return static_cast<tarq_gate*>(record->object)->shape_discharge.get();
  if (record->kind == HKW_PLANT) return static_cast<tarq_plant*>(record->object)->shape_discharge.get();
  return nullptr;
}

struct AxisUnits {
  int time_unit = 0;
  int basic_interval = 0;
};

AxisUnits axis_units(const tarq_sys* system) {
  const TimeResolution* axis = system->time_resolution.get();
  if (axis == nullptr) return {};
  return {axis->time_unit, axis->basic_interval > 0 ? axis->basic_interval : TARQ_time_step_gcd(*axis)};
}

// The times: equally spaced whole steps from 0 that divide the basic
// interval. The step is tested in doubles, so that a step of any size or
// one that is not a number never reaches an integer conversion.
void check_times(CheckFindings& findings, const char* kind, const char* name, const XY& shape, int basic_interval) {
  const std::vector<double>& x = shape.x();
  if (x[0] != 0.0) findings.report(kMessageShapeFirstTimeNotZero, kind, name, x[0]);
  if (x.size() < 2) return;
  const double d = x[1] - x[0];
  const double k = std::trunc(d);
  if (d != k) findings.report(kMessageShapeStepNotInteger, kind, name);
  // A step below 1 (k = 0) divides nothing.
  if (k == 0.0 || std::fmod(static_cast<double>(basic_interval), k) != 0.0) {
    findings.report(kMessageShapeStepNotDividingInterval, kind, name, d, basic_interval);
  }
  for (std::size_t i = 1; i < x.size(); ++i) {
    if (x[i] != x[i - 1] + d) findings.report(kMessageShapeStepsDiffer, kind, name, x[i - 1], x[i]);
  }
}

void repair_weights(CheckFindings& findings, const char* kind, const char* name, XY& shape) {
  std::span<double> weights = shape.y_values();
  for (double& w : weights) {
    if (w < 0.0) {
      findings.report(kMessageNegativeShapeWeights, kind, name, w);
      w = 0.0;
    }
  }
  const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
  if (std::fabs(sum - 1.0) > kSumTolerance && std::fabs(sum) > kSumTolerance) {
    for (double& w : weights) w /= sum;
    findings.report(kMessageShapeWeightsRescaled, kind, name, sum);
  }
  if (sum == 0.0) findings.report(kMessageShapeSumsToZero, kind, name);
}

}  // namespace

int TARQ_check_shape_discharge_curve(tarq_sys* system, ObjectRecord* record, XY& shape, int& errors,
                                     int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const char* kind = TARQ_check_kind_word(record->kind);
  const AxisUnits units = axis_units(system);
  if (shape.x_unit() != units.time_unit) findings.report(kMessageShapeOtherTimeUnit, kind, record->name);
  if (!shape.empty()) check_times(findings, kind, record->name, shape, units.basic_interval);
  repair_weights(findings, kind, record->name, shape);
  return findings.status();
}

int TARQ_check_shape_discharge(tarq_sys* system, ObjectRecord* record, int& errors, int& warnings) {
  XY* shape = shape_of(record);
  if (shape == nullptr) {
    errors = warnings = 0;
    return 0;
  }
  return TARQ_check_shape_discharge_curve(system, record, *shape, errors, warnings);
}
