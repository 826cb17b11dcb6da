/*
 * Tests the operating limits of a plant's units through three entry points that do not depend on
 * each other. The gross-head check runs a table of predicates over the limit series of generators
 * and pumps and counts into the caller's counters. The other two look at generators alone and keep
 * their counts to themselves, so their messages and the returned status are all a caller gets.
 * Each entry point collects what it finds in one CheckFindings object and returns that object's
 * status.
 */
#include "testing/production/head_limit_checks.h"

#include <fmt/core.h>

#include <cstddef>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/generator/unit_limits.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"
#include "records/pump/pump.h"
#include "testing/check_findings.h"
#include "testing/production/needle_comb_passes.h"

namespace {

// The gross-head limit series of one generator or pump at one step.
struct GrossHeadLimits {
  // Borrowed from the unit's own smart pointers, so the struct must not outlive the unit or a
  // replacement of its series.
  const TimeSeries* max;
  const TimeSeries* max_flag;
  const TimeSeries* min;
  const TimeSeries* min_flag;
  const TimeSeries* startup_min;
  const TimeSeries* startup_min_flag;
};

template <typename Unit>
GrossHeadLimits gross_head_limits(const Unit& unit) {
  // The values are matched to the fields by position and all have the same type, so reordering the
  // struct without this list would swap limits unnoticed.
  return {unit.gross_head_max.get(),      unit.gross_head_max_flag.get(),    unit.gross_head_min.get(),
          unit.gross_head_min_flag.get(), unit.startup_gross_head_min.get(), unit.startup_gross_head_min_flag.get()};
}

// The on-test comes first, so a value is read only where the series applies. Zero does not count
// as negative.
bool negative_at(const TimeSeries* series, const TimeSeries* flag, int t, int s) {
  return TARQ_check_series_on(series, flag, t, s) && series->get_value(t, s) < 0.0;
}

// One test of the gross-head limits: whether it fails at (t, s), the text
// after the unit's name and the message that carries it.
struct GrossHeadTest {
  // A plain function pointer, so the lambdas in the table must stay without captures.
  bool (*fails)(const GrossHeadLimits& limits, int t, int s);
  const char* text;
  int message;
};

constexpr GrossHeadTest kGrossHeadTests[] = {
    {[](const GrossHeadLimits& l, int t, int s) { return negative_at(l.max, l.max_flag, t, s); },
     "Negative value for max gross head limit.", kMessageDiagnosisWarningText},
    {[](const GrossHeadLimits& l, int t, int s) { return negative_at(l.min, l.min_flag, t, s); },
     "Negative value for min gross head limit.", kMessageDiagnosisWarningText},
    {[](const GrossHeadLimits& l, int t, int s) {
       // Both limits must be on at the same step to be compared. A minimum of 120 over a maximum
       // of 100 fails, while 100 against 100 passes.
       return TARQ_check_series_on(l.min, l.min_flag, t, s) && TARQ_check_series_on(l.max, l.max_flag, t, s) &&
              l.min->get_value(t, s) > l.max->get_value(t, s);
     },
     "Maximum gross head limit is smaller than minimum gross head limit.", kMessageDiagnosisErrorText},
    {[](const GrossHeadLimits& l, int t, int s) { return negative_at(l.startup_min, l.startup_min_flag, t, s); },
     "Negative value for startup min gross head limit.", kMessageDiagnosisWarningText},
};

// The tests form the outer loop, so one unit can get several findings, in table order rather than
// step order.
void check_unit_gross_heads(CheckFindings& findings, const char* prefix, const std::string& name,
                            const GrossHeadLimits& limits, int s) {
  const int steps = TARQ_check_step_count(findings.system());
  for (const GrossHeadTest& test : kGrossHeadTests) {
    for (int t = 0; t < steps; ++t) {
      if (!test.fails(limits, t, s)) continue;
      findings.report(test.message, fmt::format("{:s} {:s}: {:s}", prefix, name, test.text).c_str());
      // Ends the steps of this test only; the next test starts again from step 0.
      break;
    }
  }
}

// The minimum-discharge curve's points against the maximum-discharge curve
// at their heads; the first fault ends the test.
void check_discharge_curves(CheckFindings& findings, const tarq_plant& plant, const tarq_generator& generator, int i) {
  // Index i picks the needle combination of a Pelton generator; other types are called with 0.
  const XY* low = TARQ_generator_min_discharge_curve(&generator, i);
  const XY* high = TARQ_generator_max_discharge_curve(&generator, i);
  // A curve without points has no discharge to compare.
  if (low == nullptr || high == nullptr || high->empty()) return;
  // A minimum curve without points leaves nothing to test and gives no finding.
  for (int k = 0; k < low->point_count(); ++k) {
    const double q_min = low->y()[static_cast<std::size_t>(k)];
    // The maximum curve is read at the head of the minimum curve's point, so the two need not
    // share heads. A point of 12 at head 50 fails when the maximum curve gives 10 there.
    const double q_max = high->y_at(false, low->x()[static_cast<std::size_t>(k)]);
    if (q_min > q_max) return findings.note(kMessageMinDischargeAboveMax, generator.gen_number, plant.name.c_str());
    // Equality also ends the test, so a worse point further along the curve stays unreported.
    if (q_min == q_max) return findings.note(kMessageMinDischargeEqualsMax, generator.gen_number, plant.name.c_str());
    // Reached only when q_min is below q_max, as with -2 and 5. The pair 3 and -1 has already been
    // reported as a minimum above the maximum.
    if (q_min < 0.0 || q_max < 0.0) {
      return findings.note(kMessageNegativeHeadLimitInput, "discharge limits", "generator", generator.gen_number,
                           plant.name.c_str());
    }
  }
}

// Gives false for a set without curves, so the caller tests for that case separately.
bool has_empty_curve(const XYN& curves) {
  for (int j = 0; j < curves.size(); ++j) {
    if (curves.curve(j).empty()) return true;
  }
  return false;
}

// One pass over the turbine curves the generator holds (its own or a lent
// needle combination's).
void check_limits_at_heads(CheckFindings& findings, tarq_sys* system, const tarq_plant& plant,
                           tarq_generator& generator, int n) {
  const XYN* curves = generator.turb_eff_curves.get();
  if (curves == nullptr || curves->empty()) {
    // A Pelton generator without curves is passed over silently here. The number printed is the
    // generator's position in the plant, counted from 1.
    if (generator.type != kPeltonGeneratorType) findings.note(kMessageGeneratorNoTurbineData, plant.name.c_str(), n);
    return;
  }
  // A curve without points gives no limits; the efficiency-curve check
  // reports it.
  if (has_empty_curve(*curves)) return;
  constexpr int kNoStep = -1;
  for (int j = 0; j < curves->size(); ++j) {
    const double head = curves->curve(j).reference_value();
    const double q_min = TARQ_generator_min_discharge_at_head(&generator, system, kNoStep, 0, true, head);
    const double q_max = TARQ_generator_max_discharge_at_head(&generator, system, kNoStep, 0, true, head);
    const double p_min = TARQ_generator_min_production_at_head(&generator, system, kNoStep, 0, true, head);
    const double p_max = TARQ_generator_max_production_at_head(&generator, system, kNoStep, 0, true, head);
    // One conflict is enough, in discharge or in production. Equal limits still leave a single
    // point, so 20 and 20 pass while 21 and 20 fail.
    if (q_min > q_max || p_min > p_max)
      return findings.note(kMessageNoValidOperatingRange, generator.gen_number, plant.name.c_str());
  }
}

// The findings of a check that reports without counting.
struct UncountedFindings {
  // The counters are declared ahead of the findings that refer to them, so they are initialised
  // first. A copy would still refer to the original's counters.
  explicit UncountedFindings(tarq_sys* system) : findings(system, errors, warnings) {}
  int errors = 0;
  int warnings = 0;
  CheckFindings findings;
};

}  // namespace

int TARQ_check_gross_head_limits(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const tarq_plant& plant = plant_of(record);
  for (const tarq_generator* generator : plant.generators) {
    check_unit_gross_heads(findings, "GENERATOR", generator->name, gross_head_limits(*generator), s);
  }
  for (const tarq_pump* pump : plant.pumps) {
    check_unit_gross_heads(findings, "PUMP", pump->name, gross_head_limits(*pump), s);
  }
  return findings.status();
}

int TARQ_check_discharge_limit_curves(tarq_sys* system, ObjectRecord* record) {
  UncountedFindings check(system);
  const tarq_plant& plant = plant_of(record);
  for (const tarq_generator* generator : plant.generators) {
    if (generator->type != kPeltonGeneratorType) {
      check_discharge_curves(check.findings, plant, *generator, 0);
      continue;
    }
    // With a count of 0 the generator is not tested and adds nothing to the status.
    for (int i = 0; i < generator->num_needle_comb; ++i) check_discharge_curves(check.findings, plant, *generator, i);
  }
  return check.findings.status();
}

int TARQ_check_unit_limits_at_heads(tarq_sys* system, ObjectRecord* record) {
  UncountedFindings check(system);
  const tarq_plant& plant = plant_of(record);
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    // Not const, because a pass may lend a needle combination's curves and limits to the
    // generator.
    tarq_generator& generator = *plant.generators[k];
    const int n = static_cast<int>(k) + 1;
    // The combination index is ignored, since the pass reads whatever curves the generator holds
    // at that moment. A conflict ends one pass, and the remaining combinations are still tested.
    TARQ_check_each_curve_pass(generator,
                               [&](int) { check_limits_at_heads(check.findings, system, plant, generator, n); });
  }
  return check.findings.status();
}
