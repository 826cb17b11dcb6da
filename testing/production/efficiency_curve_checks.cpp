#include "testing/production/efficiency_curve_checks.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/connections/linked_slots.h"
#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/values/not_given.h"
#include "core/values/unfit_numbers.h"
#include "core/values/unit_checks.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/generator/generator.h"
#include "records/junction/junction.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "testing/check_findings.h"
#include "testing/production/needle_comb_passes.h"
#include "testing/waterways/head_loss_estimate.h"

namespace {

constexpr int kTurbineCurve = 4;
constexpr int kGeneratorCurve = 5;
constexpr int kCostCurve = 7;
constexpr int kIncreasing = 0;
constexpr int kDecreasing = 1;

constexpr double kLargeLossShare = 0.3;
constexpr double kGeneratorCurveTolerance = 0.25;
constexpr double kCostDropTolerance = 1e-6;
// A pump's single turbine curve is copied to these two heads.
constexpr double kPumpCurveLowHead = 0.0;
constexpr double kPumpCurveHighHead = 10000.0;
constexpr double kNoLowestLevel = 1e20;

const tarq_reservoir& reservoir_object_of(const ObjectRecord* record) {
  return *static_cast<const tarq_reservoir*>(record->object);
}

struct LevelRange {
  double low;
  double high;
};

LevelRange reservoir_levels(const ObjectRecord* record) {
  return {reservoir_lrl(reservoir_object_of(record)), reservoir_hrl(reservoir_object_of(record))};
}

// The levels of the reservoirs feeding a junction; none when anything but
// reservoirs and plants feeds it.
std::optional<LevelRange> junction_feed_levels(const ObjectRecord* junction) {
  LevelRange range{kNoLowestLevel, 0.0};
  for (const ObjectRecord* input : TARQ_linked_inputs(*junction)) {
    if (is_kind(input, HKW_PLANT)) continue;
    if (!is_kind(input, HKW_RESERVOIR) || input->object == nullptr) return std::nullopt;
    const LevelRange levels = reservoir_levels(input);
    range.high = std::max(range.high, levels.high);
    range.low = std::min(range.low, levels.low);
  }
  return range;
}

// The upstream levels of the plant's head; none when the head is not
// tested. A plant of pumps only pumps up from its outlet, whose levels
// bound the head from above; an outlet that is not a reservoir leaves the
// outlet line.
std::optional<LevelRange> upstream_levels(const tarq_plant& plant, const ObjectRecord* intake,
                                          const ObjectRecord* outlet) {
  if (intake == nullptr || intake->object == nullptr) return std::nullopt;
  if (is_kind(intake, HKW_JUNCTION)) return junction_feed_levels(intake);
  if (!is_kind(intake, HKW_RESERVOIR)) return std::nullopt;
  if (plant.num_gen > 0 || plant.num_pump == 0) return reservoir_levels(intake);
  const double line = plant.outlet_line;
  if (!is_kind(outlet, HKW_RESERVOIR) || outlet->object == nullptr) return LevelRange{line, line};
  const LevelRange below = reservoir_levels(outlet);
  return LevelRange{std::max(line, below.low), std::max(line, below.high)};
}

LevelRange downstream_levels(const tarq_plant& plant, const ObjectRecord* outlet) {
  if (is_kind(outlet, HKW_RESERVOIR) && outlet->object != nullptr) return reservoir_levels(outlet);
  if (is_kind(outlet, HKW_JUNCTION) && outlet->object != nullptr) {
    const double altitude = static_cast<const tarq_junction*>(outlet->object)->altitude;
    return {altitude, altitude};
  }
  return {plant.outlet_line, plant.outlet_line};
}

void report_head_range(CheckFindings& findings, const tarq_plant& plant, const ObjectRecord* intake,
                       const ObjectRecord* outlet, const LevelRange& up, const LevelRange& down) {
  const std::string outlet_part = outlet != nullptr ? fmt::format(" - {:s}", outlet->name) : std::string();
  const double maximum_head = up.high - down.low;
  const double minimum_head = up.low - down.high;
  if (maximum_head < 0.0) {
    findings.report(kMessageNegativeMaximumHead, plant.name.c_str(), intake->name, outlet_part.c_str(), maximum_head);
  }
  if (minimum_head < 0.0) {
    findings.report(kMessageMayHaveNegativeHead, plant.name.c_str(), intake->name, outlet_part.c_str(), minimum_head);
  }
}

const char* curve_kind_name(int kind) { return TARQ_keyword_text(kind, KEYWORD_FUNCTION_TYPES); }

// The curve tests one unit's curves share: units, direction of the x
// values, efficiencies in percent.
class UnitCurves {
 public:
  UnitCurves(CheckFindings& findings, const tarq_plant& plant, HKW_HYDCO kind, int number, const std::string& name)
      : findings_(findings),
        plant_(plant),
        kind_word_(TARQ_check_kind_word(kind)),
        owner_word_(kind == HKW_PUMP ? "pump" : "generator"),
        number_(number),
        name_(name) {}

  // "plant unit curve" for turbine and cost curves, "plant unit" for the
  // generator curve.
  std::string curve_name(int j) const { return fmt::format("{:s} {:d} {:d}", plant_.name, number_, j); }
  std::string unit_curve_name() const { return fmt::format("{:s} {:d}", plant_.name, number_); }

  void check_units(const XY& curve, int curve_kind, const std::string& curve_name) {
    if (TARQ_check_xy_units(curve.x_unit(), curve.y_unit(), curve_kind) == 0) return;
    findings_.fold(TARQ_report_wrong_xy_units(findings_.system(), kind_word_, curve_name.c_str(), curve_kind,
                                              curve.x_unit(), curve.y_unit()));
    findings_.add_errors(1);
  }
  void check_increasing(const XY& curve, int curve_kind, const std::string& curve_name) {
    if (const std::optional<int32_t> second = curve.find_not_strictly_increasing(0)) {
      report_direction(curve_kind, curve_name, kIncreasing, *second);
    }
  }
  // A pump's flows run one way: increasing when they are positive, and
  // decreasing (upflow) when they are negative; the second point tells
  // which, or the first when there is only one.
  void check_direction(const XY& curve, int curve_kind, const std::string& curve_name) {
    if (curve.empty()) return;
    const double sign = curve.x()[curve.point_count() > 1 ? 1 : 0];
    const std::optional<int32_t> rise = curve.find_not_strictly_increasing(0);
    if (rise && sign > 0.0) report_direction(curve_kind, curve_name, kIncreasing, *rise);
    const std::optional<int32_t> fall = curve.find_not_strictly_decreasing(0);
    if (fall && sign < 0.0) report_direction(curve_kind, curve_name, kDecreasing, *fall);
  }
  // Every point of an efficiency curve holds a value, and efficiencies of
  // at most 1 were meant as fractions. A curve without points has no
  // efficiencies: it is reported for its points alone.
  void check_efficiencies(const XY& curve, const char* attribute) {
    if (!check_given(curve, attribute)) return;
    if (!curve.empty() && curve.ymax() <= 1.0) findings_.note(kMessageNotPercentage, name_.c_str(), attribute);
  }

 private:
  // A point without value (NaN in the input) is an error naming the unit,
  // the curve and the point: the unit's production would be computed from
  // the marker. False when one is found.
  bool check_given(const XY& curve, const char* attribute) {
    const std::optional<CurvePoint> missing = first_curve_point_where(curve, [](double v) { return !is_given(v); });
    if (!missing) return true;
    findings_.report_text(kMessageDiagnosisErrorText,
                          fmt::format("{:s} {:s}: the attribute {:s} is not given at point {:d} ({:s}); "
                                      "every point of an efficiency curve needs a value.",
                                      owner_word_, name_, attribute, missing->index + 1, missing->axis));
    return false;
  }

  void report_direction(int curve_kind, const std::string& curve_name, int direction, int32_t second) {
    findings_.report(kMessageCurveNotMonotone, kind_word_, curve_name.c_str(), curve_kind_name(curve_kind), "X",
                     TARQ_keyword_text(direction, KEYWORD_MONOTONICITY), second + 1);
  }

  CheckFindings& findings_;
  const tarq_plant& plant_;
  const char* kind_word_;
  const char* owner_word_;  // the attribute owner's word in a value message
  int number_;
  const std::string& name_;
};

void production_range(const XY* curve, double& low, double& high) {
  low = curve != nullptr && !curve->empty() ? curve->xmin() : 0.0;
  high = curve != nullptr && !curve->empty() ? curve->xmax() : 0.0;
}

// Everything one generator check looks at.
struct GeneratorCheck {
  tarq_sys* system;
  tarq_plant& plant;
  tarq_generator& generator;
  int g;  // from 1
  int t0;
  int s;
  CheckFindings& findings;
  UnitCurves curves;
  double top_production = 0.0;  // Pg, kept from pass to pass
};

// The generator's largest production: p_max, lowered by an active
// production constraint at (t0, s).
double largest_production(const tarq_generator& generator, int t0, int s) {
  if (!TARQ_check_series_on(generator.max_p_constr.get(), generator.max_p_constr_flag.get(), t0, s)) {
    return generator.p_max;
  }
  return std::min(generator.p_max, generator.max_p_constr->get_value(t0, s));
}

void check_turbine_curve(GeneratorCheck& c, const XY& curve, int j) {
  const std::string name = c.curves.curve_name(j);
  if (curve.point_count() < 1) c.findings.report(kMessageGeneratorTurbineTooFewPoints, c.plant.name.c_str(), c.g);
  c.curves.check_units(curve, kTurbineCurve, name);
  c.curves.check_increasing(curve, kTurbineCurve, name);
  c.curves.check_efficiencies(curve, "turb_eff_curves");
  const double head = curve.reference_value();
  if (head <= 0.0) return;
  const double loss = TARQ_plant_head_loss_estimate(c.system, c.plant, c.g - 1, c.t0, head, c.s).at_max_discharge;
  if (loss / head > kLargeLossShare) {
    c.findings.report(kMessageLargeHeadLoss, c.plant.name.c_str(), c.g, j, loss, head, 100.0 * loss / head);
  }
}

void check_generator_curve(GeneratorCheck& c) {
  const XY* curve = c.generator.gen_eff_curve.get();
  if (curve == nullptr) return c.findings.report(kMessageGeneratorNoGeneratorData, c.plant.name.c_str(), c.g);
  const std::string name = c.curves.unit_curve_name();
  if (curve->point_count() < 2) c.findings.report(kMessageGeneratorCurveTooFewPoints, c.plant.name.c_str(), c.g);
  c.curves.check_units(*curve, kGeneratorCurve, name);
  c.curves.check_increasing(*curve, kGeneratorCurve, name);
  const double pg = c.top_production;
  // A Pelton generator's largest production is its needle combination's.
  if (pg != 0.0 && !curve->empty() && c.generator.type != kPeltonGeneratorType) {
    const double top = curve->x().back();
    if (std::fabs(top - pg) / pg > kGeneratorCurveTolerance) {
      c.findings.report(kMessageGeneratorCurveMaxDiffers, c.plant.name.c_str(), c.g, top, pg);
    }
  }
  c.curves.check_efficiencies(*curve, "gen_eff_curve");
}

// One pass over the curves the generator holds: its own, or those of needle
// combination `needle` (from 0; -1 for its own).
void check_generator_pass(GeneratorCheck& c, int needle) {
  const XYN* turbine = c.generator.turb_eff_curves.get();
  if (turbine != nullptr && !turbine->empty()) {
    c.top_production = largest_production(c.generator, c.t0, c.s);
    for (int j = 1; j <= turbine->size(); ++j) check_turbine_curve(c, turbine->curve(j - 1), j);
  } else if (c.generator.type == kPeltonGeneratorType) {
    c.findings.report(kMessageNeedleCombinationNoTurbineData, c.plant.name.c_str(), c.g, needle + 1);
  } else {
    c.findings.report(kMessageGeneratorNoTurbineData, c.plant.name.c_str(), c.g);
  }
  check_generator_curve(c);
}

void check_cost_curve(GeneratorCheck& c) {
  const XY* curve = c.generator.discharge_cost_curve.get();
  if (curve == nullptr) return;
  if (curve->point_count() < 2) {
    c.findings.report(kMessageCostCurveTooFewPoints, c.plant.name.c_str(), c.g);
  } else {
    const std::vector<double>& y = curve->y();
    const auto drop = std::adjacent_find(y.begin(), y.end(), [](double a, double b) { return b < a; });
    if (drop != y.end() && *drop - *(drop + 1) >= kCostDropTolerance) {
      const int i = static_cast<int>(drop - y.begin()) + 1;
      c.findings.report(kMessageConvexityDestroyed, "Plant", c.plant.name.c_str(), curve_kind_name(kCostCurve), i + 1,
                        "Y", *(drop + 1) - *drop);
    }
  }
  const std::string name = c.curves.curve_name(1);
  c.curves.check_units(*curve, kCostCurve, name);
  c.curves.check_increasing(*curve, kCostCurve, name);
}

void check_pump_turbine_curves(CheckFindings& findings, UnitCurves& curves, const tarq_plant& plant, int p,
                               const XYN* turbine) {
  if (turbine == nullptr || turbine->empty()) return findings.report(kMessagePumpNoTurbineData, plant.name.c_str(), p);
  for (int j = 1; j <= turbine->size(); ++j) {
    const XY& curve = turbine->curve(j - 1);
    const std::string name = curves.curve_name(j);
    if (curve.point_count() < 1) findings.report(kMessagePumpTurbineTooFewPoints, plant.name.c_str(), p);
    curves.check_units(curve, kTurbineCurve, name);
    curves.check_direction(curve, kTurbineCurve, name);
    curves.check_efficiencies(curve, "turb_eff_curves");
  }
}

// A single turbine curve holds at every head: at head 0 and, as a copy, at
// head 10000, so that the head interpolation always finds two curves.
void double_single_pump_curve(tarq_pump& pump) {
  if (pump.turb_eff_curves == nullptr || pump.turb_eff_curves->size() != 1) return;
  XY& only = pump.turb_eff_curves->curve(0);
  only.set_reference_value(kPumpCurveLowHead);
  auto copy = std::make_unique<XY>(only);
  copy->set_reference_value(kPumpCurveHighHead);
  pump.turb_eff_curves->add(std::move(copy));
}

void check_pump_generator_curve(CheckFindings& findings, UnitCurves& curves, const tarq_plant& plant, int p,
                                const XY* curve) {
  if (curve == nullptr) return findings.report(kMessagePumpNoGeneratorData, plant.name.c_str(), p);
  if (curve->point_count() < 2) findings.report(kMessagePumpCurveTooFewPoints, plant.name.c_str(), p);
  const std::string name = curves.unit_curve_name();
  curves.check_units(*curve, kGeneratorCurve, name);
  curves.check_direction(*curve, kGeneratorCurve, name);
  curves.check_efficiencies(*curve, "gen_eff_curve");
}

// The caller's slot of unit `number`, made when the caller gave too few.
double& slot(std::vector<double>& values, int number) {
  const auto index = static_cast<std::size_t>(number);
  if (values.size() <= index) values.resize(index + 1, 0.0);
  return values[index];
}

}  // namespace

int TARQ_check_generator_efficiency_curves(tarq_sys* system, ObjectRecord* record, int g, double& low, double& high,
                                           int& errors, int& warnings, int t0, int s) {
  CheckFindings findings(system, errors, warnings);
  tarq_plant& plant = plant_of(record);
  if (g < 1 || static_cast<std::size_t>(g) > plant.generators.size()) return 0;
  tarq_generator& generator = *plant.generators[static_cast<std::size_t>(g) - 1];
  GeneratorCheck check{system, plant, generator, g,
                       t0,     s,     findings,  UnitCurves(findings, plant, HKW_GENERATOR, g, generator.name)};
  TARQ_check_each_curve_pass(generator, [&](int needle) { check_generator_pass(check, needle); });
  check_cost_curve(check);
  production_range(generator.gen_eff_curve.get(), low, high);
  return findings.status();
}

int TARQ_check_pump_efficiency_curves(tarq_sys* system, ObjectRecord* record, int p, double& low, double& high,
                                      int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  tarq_plant& plant = plant_of(record);
  if (p < 1 || static_cast<std::size_t>(p) > plant.pumps.size()) return 0;
  tarq_pump& pump = *plant.pumps[static_cast<std::size_t>(p) - 1];
  UnitCurves curves(findings, plant, HKW_PUMP, p, pump.name);
  check_pump_turbine_curves(findings, curves, plant, p, pump.turb_eff_curves.get());
  double_single_pump_curve(pump);
  check_pump_generator_curve(findings, curves, plant, p, pump.gen_eff_curve.get());
  production_range(pump.gen_eff_curve.get(), low, high);
  return findings.status();
}

int TARQ_check_plant_efficiency_curves(tarq_sys* system, ObjectRecord* record, std::vector<double>& generator_low,
                                       std::vector<double>& generator_high, std::vector<double>& pump_low,
                                       std::vector<double>& pump_high, int& errors, int& warnings, int t0, int s,
                                       int report) {
  CheckFindings findings(system, errors, warnings);
  const tarq_plant& plant = plant_of(record);
  const ObjectRecord* intake = record->n_inputs > 0 ? record->inputs[0] : nullptr;
  const ObjectRecord* outlet = record->n_outputs > 0 ? record->outputs[0] : nullptr;
  const std::optional<LevelRange> up = upstream_levels(plant, intake, outlet);
  if (!up) return 0;
  if (report != 0) report_head_range(findings, plant, intake, outlet, *up, downstream_levels(plant, outlet));

  // Every unit is checked and counted whatever an earlier unit found: a
  // note of status 3 must not leave later units, and their pump-curve
  // repair, unchecked.
  auto take_in = [&](int status, int e, int w) {
    errors += e;
    warnings += w;
    findings.fold(status);
  };
  for (int g = 1; g <= static_cast<int>(plant.generators.size()); ++g) {
    int e = 0;
    int w = 0;
    const int status = TARQ_check_generator_efficiency_curves(system, record, g, slot(generator_low, g),
                                                              slot(generator_high, g), e, w, t0, s);
    take_in(status, e, w);
  }
  for (int p = 1; p <= static_cast<int>(plant.pumps.size()); ++p) {
    int e = 0;
    int w = 0;
    const int status =
        TARQ_check_pump_efficiency_curves(system, record, p, slot(pump_low, p), slot(pump_high, p), e, w);
    take_in(status, e, w);
  }
  return findings.status();
}
