/*
 * Turns solved gate discharges into spill volumes and costs, split by whether the reservoir was
 * full or the intake's flag was set. Both reservoir functions run on one shared walk that hands
 * each gate step to a callback, so they judge fullness and spill by the same tests. The report
 * also relies on the walk's order, because its running count belongs to one reservoir at a time.
 * Creek intakes have their own loop and add to sums the caller has already started.
 */
#include "results/waterways/overflow_report.h"

#include <fmt/core.h>

#include <functional>
#include <string>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/reservoir/reservoir_topology.h"
#include "records/gate/gate.h"
#include "records/junction/creek_intake.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"
#include "results/result_series.h"

namespace {

constexpr double kSpillFlow = 0.001;     // m3/s: smaller flows are not spill
// This limit applies to summed volumes, not to single steps. A flow of 0.002 m3/s for one hour is
// 7.2 m3, or 0.0000072 Mm3, so a step can be reported as spill while the total stays unprinted.
constexpr double kReportedVolume = 0.001;  // Mm3

// One step of one spill gate of a reservoir.
struct Spill {
  const ObjectRecord& reservoir;
  const tarq_gate& gate;
  int t;
  double flow;    // m3/s
  double volume;  // Mm3 over the step
  bool is_spill;  // the flow counts as spill
  bool physical;  // the reservoir is full at the end of the step
  double cost;
};

double step_volume(const tarq_sys& system, int t, double flow) {
  const TimeResolution& axis = *system.time_resolution;
  return flow_to_volume(axis.time_unit, axis.step_lengths[static_cast<std::size_t>(t)], flow);
}

// Calls `visit` for every step of every spill gate of every reservoir, in
// table order, and `after_gate` after the steps of each gate.
void walk_spills(const tarq_sys& system, int s, const std::function<void(const Spill&)>& visit,
                 const std::function<void(const ObjectRecord&)>& after_gate = nullptr) {
  const int steps = result_step_count(system);
  for (const auto& [slot, at, reservoir] : entries_of<const tarq_reservoir>(system.object_tables.reservoirs)) {
    const ObjectRecord& record = *at;
    for (const tarq_gate* gate : reservoir_spill_gates(reservoir)) {
      for (int t = 0; t < steps; ++t) {
        const double q = result_value(gate->discharge, t, s);
        // Storage has one more point than there are steps: point 0 is the start and point t + 1
        // the end of step t, so step 0 is judged by point 1.
        const bool full = result_value(reservoir.storage, t + 1, s) >= reservoir.max_vol;
        visit({record, *gate, t, q, step_volume(system, t, q), q > kSpillFlow, full,
               result_value(gate->spill_penalty, t, s)});
      }
      // Runs after every gate, even one that never spilled, so the callback must decide for itself
      // whether there is anything to tell.
      if (after_gate) after_gate(record);
    }
  }
}

std::string overflow_total_text(double total, double physical, double nonphysical) {
  return fmt::format("Total overflow in model is {:.3f} Mm3 where {:.3f} Mm3 is physical and {:.3f} Mm3 is "
                     "non-physical\n",
                     total, physical, nonphysical);
}

}  // namespace

int TARQ_overflow_report(tarq_sys* system, int s) {
  double total = 0.0;
  double physical = 0.0;
  double nonphysical = 0.0;
  const ObjectRecord* counted = nullptr;  // the reservoir whose count runs
  int count = 0;
  double cost = 0.0;
  int status = 0;
  // Keeps the worst kind seen so far and flushes after each message.
  const auto print = [&](int kind) {
    status = TARQ_worst_status(status, kind);
    TARQ_mess_flush(system);
  };
  walk_spills(
      *system, s,
      [&](const Spill& spill) {
        // Added before the spill test, so the total can exceed the sum of the physical and
        // non-physical parts.
        total += spill.volume;
        if (!spill.is_spill) return;
        if (spill.physical) {
          physical += spill.volume;
          return;
        }
        nonphysical += spill.volume;
        // Compares record addresses, which works because a reservoir's gates are visited one after
        // another. The count therefore carries over between them: two spill steps at the first
        // gate and one at the second give one step message, then totals of 2 and 3.
        if (counted != &spill.reservoir) {
          counted = &spill.reservoir;
          count = 0;
          cost = 0.0;
        }
        if (count == 0) {
          print(TARQ_mess_print_mess(system, kMessageReservoirGateSpillStep, spill.reservoir.name,
                                     result_step_text(*system, spill.t).c_str(), spill.flow, spill.cost));
        }
        ++count;
        cost += spill.cost;
      },
      [&](const ObjectRecord& reservoir) {
        // A reservoir without non-physical spill never becomes the counted one, so it prints no
        // total.
        if (counted == &reservoir && count > 0)
          print(TARQ_mess_print_mess(system, kMessageReservoirGateSpillTotal, reservoir.name, count, cost));
      });
  if (total >= kReportedVolume) {
    const std::string text = overflow_total_text(total, physical, nonphysical);
    print(TARQ_mess_print_mess(
        system, nonphysical < kReportedVolume ? kMessageInformationText : kMessageDiagnosisWarningText, text.c_str()));
  }
  return status;
}

void TARQ_reservoir_overflow_totals(tarq_sys* system, int s, double* physical_cost, double* physical_volume,
                                    double* nonphysical_cost, double* nonphysical_volume) {
  *physical_cost = *physical_volume = *nonphysical_cost = *nonphysical_volume = 0.0;
  walk_spills(*system, s, [&](const Spill& spill) {
    // Tiny flows are left out of cost and volume alike here, unlike in the report's total.
    if (!spill.is_spill) return;
    *(spill.physical ? physical_cost : nonphysical_cost) += spill.cost;
    *(spill.physical ? physical_volume : nonphysical_volume) += spill.volume;
  });
}

void TARQ_creek_intake_overflow_cost(tarq_sys* system, int s, double* physical, double* nonphysical) {
  const ObjectRecordTable& intakes = system->object_tables.creek_intakes;
  const int steps = result_step_count(*system);
  for (const auto& [slot, record, intake] : entries_of<const tarq_creek_intake>(intakes)) {
    const ObjectRecord* gate_record = record->outputs[1];
    // The kind check must come before the cast below; an intake without an overflow gate adds
    // nothing.
    if (gate_record == nullptr || gate_record->kind != HKW_GATE) continue;
    const auto& gate = *static_cast<const tarq_gate*>(gate_record->object);
    for (int t = 0; t < steps; ++t) {
      const double volume = step_volume(*system, t, result_value(gate.discharge, t, s));
      // With a cost of 50, 0.002 Mm3 adds 0.1; with no cost given it adds the bare volume, 0.002.
      const double factor =
          lp_given_value(intake.overflow_cost.get(), t, s, intake.overflow_cost_flag.get()).value_or(1.0);
      *(result_value(intake.non_physical_overflow_flag, t, s) != 0.0 ? nonphysical : physical) += factor * volume;
    }
  }
}
