/*
 * Runs the checks of one plant in a fixed order and gathers their counts and worst status. Three
 * preliminary tests come first, for missing units, Pelton generators without needle combinations
 * and head-loss curves, and a finding in one of them returns at once. The remaining checks go
 * through a CheckSequence, which carries the caller's counters and the status from one to the
 * next.
 */
#include "testing/production/plant_checks.h"

#include <fmt/core.h>

#include <string>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "testing/check_sequence.h"
#include "testing/production/efficiency_curve_checks.h"
#include "testing/production/plant_limit_checks.h"
#include "testing/production/plant_period_checks.h"
#include "testing/waterways/discharge_ramping_checks.h"
#include "testing/waterways/head_loss_checks.h"

namespace {

int report_no_units(tarq_sys* system, const tarq_plant& plant, int& errors) {
  ++errors;
  const std::string text = fmt::format("Plant {:s}: No generators or pumps are connected to the plant.", plant.name);
  return TARQ_mess_print_mess(system, kMessageDiagnosisErrorText, text.c_str());
}

// A Pelton generator takes its limits and turbine curves from its needle
// combinations; without any it has none to run on. Each one is an error
// naming it.
int report_pelton_without_needle_combs(tarq_sys* system, const tarq_plant& plant, int& errors) {
  int status = 0;
  for (const tarq_generator* generator : plant.generators) {
    // Other types pass, and so does a Pelton generator with at least one needle combination.
    if (generator->type != kPeltonGeneratorType || !generator->needle_combs.empty()) continue;
    ++errors;
    const std::string text =
        fmt::format("Plant {:s}: generator {:s} is a Pelton generator (type {:d}) without needle combinations; it "
                    "has no limits or turbine curves to run on.",
                    plant.name, generator->name, kPeltonGeneratorType);
    // The loop goes on after a finding, so one call names every such generator while the status
    // keeps the worst kind.
    status = TARQ_worst_status(status, TARQ_mess_print_mess(system, kMessageDiagnosisErrorText, text.c_str()));
  }
  return status;
}

}  // namespace

int TARQ_check_plant(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  // The cast is unchecked, so the record must hold a plant.
  auto& plant = *static_cast<tarq_plant*>(record->object);
  // Per-unit figures of the efficiency-curve check, one slot more than units.
  std::vector<double> generator_low(static_cast<std::size_t>(plant.num_gen) + 1, 0.0);
  // With three generators there are four slots, and unit number 3 uses the last one.
  std::vector<double> generator_high(generator_low.size(), 0.0);
  std::vector<double> pump_low(static_cast<std::size_t>(plant.num_pump) + 1, 0.0);
  std::vector<double> pump_high(pump_low.size(), 0.0);
  if (plant.num_gen == 0 && plant.num_pump == 0) return report_no_units(system, plant, errors);
  if (const int status = report_pelton_without_needle_combs(system, plant, errors); status != 0) return status;
  if (const int status = TARQ_check_plant_head_losses(system, record, errors); status != 0) return status;

  // Several of these checks set their counters on entry. They therefore get the separate e and w,
  // because passing the caller's counters directly would wipe the counts made so far.
  CheckSequence checks(errors, warnings);
  checks.then([&](int& e, int& w) { return TARQ_check_common_mip_periods(system, record, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_penstocks(system, record, e, w); })
      .then([&](int& e, int& w) {
        // The 0 is the step t0, and the final 1 asks for the plant's head range to be printed.
        return TARQ_check_plant_efficiency_curves(system, record, generator_low, generator_high, pump_low, pump_high,
                                                  e, w, 0, s, 1);
      })
      .then([&](int& e, int& w) { return TARQ_check_plant_schedule_conflicts(system, record, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_plant_min_max_constraints(system, record, s, e, w); });
  // The consumption check counts into the caller's counters itself.
  if (!checks.ended()) checks.fold(TARQ_check_plant_consumption_limits(system, record, s, errors, warnings));
  // The shape-discharge, unit-limit and penalty-cost checks can repair the plant's data, so
  // changing their order changes the values that later checks read.
  checks.then([&](int& e, int& w) { return TARQ_check_constraints_against_schedule(system, record, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_shape_discharge(system, record, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_plant_unit_limits(system, record, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_penalty_costs(system, record, s, e, w); })
      .then_without_stop([&](int& e, int& w) { return TARQ_check_discharge_ramping_curves(system, plant, e, w); });
  return checks.status();
}
