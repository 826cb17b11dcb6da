/*
 * Puts a plant's intake and tailrace loss curves through one common routine, with a small record
 * holding what differs between the sides. Each side is tested for pumps first, then for its
 * reference levels, then for the shape of its curves. A nonzero message status is passed straight
 * up, so the first fault ends the whole check and later ones show only once it is gone. The error
 * counter is only added to, so the caller must give it a starting value.
 */
#include "testing/waterways/head_loss_checks.h"

#include <fmt/core.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/values/xyn.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace {

// What differs between the two kinds of head loss: the curves, the reservoir
// whose levels bound their references, the messages and the texts.
struct HeadLossSide {
  // Borrowed from the plant; null when it has no such curves.
  const XYN* curves;
  const ObjectRecord* neighbour;  // the object directly upstream or downstream
  int below_levels;               // reference below the reservoir's lowest level
  int above_levels;               // reference above its highest level
  const char* name;               // for message 3528
  const char* attribute;          // in the non-increasing text
  bool range_needs_reservoir;     // without one the curves are not checked
};

// Null covers three cases alike: no neighbour, a neighbour of another kind, and a reservoir record
// without an object. The kind must be tested before the cast, which checks nothing itself.
const tarq_reservoir* reservoir_of(const ObjectRecord* record) {
  return record != nullptr && record->kind == HKW_RESERVOIR ? static_cast<const tarq_reservoir*>(record->object)
                                                             : nullptr;
}

// The reference levels of the curves against the reservoir's level range.
int check_reference_range(tarq_sys* system, const tarq_plant& plant, const HeadLossSide& side,
                          const tarq_reservoir& reservoir, int& errors) {
  // Takes the wider of the two level pairs, so a reference is refused only when it lies outside
  // both. With a minimum of 90, an LRL of 92, a maximum of 105 and an HRL of 103, the range is 90
  // to 105 and a reference of 91 passes.
  const double low = std::min(reservoir_min_level(reservoir), reservoir_lrl(reservoir));
  const double high = std::max(reservoir_max_level(reservoir), reservoir_hrl(reservoir));
  // The lowest and highest references bound the others, so two comparisons cover all curves. A
  // reference equal to a limit passes, and when both ends lie outside only the lower is reported.
  if (low > side.curves->min_ref_value()) {
    ++errors;
    return TARQ_mess_print_mess(system, side.below_levels, plant.name.c_str(), side.curves->min_ref_value(),
                                reservoir.name.c_str(), low);
  }
  if (side.curves->max_ref_value() > high) {
    ++errors;
    return TARQ_mess_print_mess(system, side.above_levels, plant.name.c_str(), side.curves->max_ref_value(),
                                reservoir.name.c_str(), high);
  }
  return 0;
}

// Every curve starts at (0, 0) and its discharges increase strictly.
int check_curve_shapes(tarq_sys* system, const tarq_plant& plant, const HeadLossSide& side, int& errors) {
  // Counts from 1 because k is printed in the messages; the curve itself is fetched with k - 1.
  for (int k = 1; k <= side.curves->size(); ++k) {
    const XY& curve = side.curves->curve(k - 1);
    // A first point that is not a number is not (0, 0) either.
    if (curve.empty() || !(curve.x()[0] == 0.0 && curve.y()[0] == 0.0)) {
      ++errors;
      return TARQ_mess_print_mess(system, kMessageCurveNotFromOrigin, side.name, k, plant.name.c_str());
    }
    if (const std::optional<int32_t> second = curve.find_not_strictly_increasing(0)) {
      ++errors;
      // The index found is raised by one to match the count of k: index 2 is printed as point 3.
      const std::string text = fmt::format("XY numer {:d} in the {:s} of plant {:s} has a non-increasing x-vector "
                                           "from point {:d}",
                                           k, side.attribute, plant.name, *second + 1);
      return TARQ_mess_print_mess(system, kMessageDiagnosisErrorText, text.c_str());
    }
  }
  return 0;
}

int check_side(tarq_sys* system, const tarq_plant& plant, const HeadLossSide& side, int& errors) {
  // Comes before the pump test, so a plant with pumps passes as long as it gives no loss curves.
  if (side.curves == nullptr || side.curves->empty()) return 0;
  if (plant.num_pump > 0) {
    ++errors;
    return TARQ_mess_print_mess(system, kMessageHeadLossNotPureGenerating, plant.name.c_str());
  }
  const tarq_reservoir* reservoir = reservoir_of(side.neighbour);
  // With a single curve there is no choice by reference level, so its reference is not held
  // against the reservoir.
  const bool several = side.curves->size() > 1;
  if (reservoir != nullptr && several) {
    if (const int status = check_reference_range(system, plant, side, *reservoir, errors); status != 0) return status;
  } else if (side.range_needs_reservoir) {
    return 0;
  }
  return check_curve_shapes(system, plant, side, errors);
}

}  // namespace

int TARQ_check_plant_head_losses(tarq_sys* system, ObjectRecord* record, int& errors) {
  const auto& plant = *static_cast<const tarq_plant*>(record->object);
  // The count is tested before slot 0 is used, and a plant without a connection gets a null
  // neighbour, which counts as no reservoir.
  const ObjectRecord* upstream = record->n_inputs > 0 ? record->inputs[0] : nullptr;
  const ObjectRecord* downstream = record->n_outputs > 0 ? record->outputs[0] : nullptr;
  // Filled by position: the two message numbers are both int, so swapping them would compile and
  // report the wrong end of the range.
  const HeadLossSide intake{plant.intake_loss.get(),
                            upstream,
                            kMessageIntakeLossRefBelowUpstream,
                            kMessageIntakeLossRefAboveUpstream,
                            "intake loss",
                            "intake_loss",
                            true};
  const HeadLossSide tailrace{plant.tailrace_loss.get(),
                              downstream,
                              kMessageTailraceLossRefBelowDownstream,
                              kMessageTailraceLossRefAboveDownstream,
                              "tailrace loss",
                              "tailrace_loss",
                              false};
  if (const int status = check_side(system, plant, intake, errors); status != 0) return status;
  return check_side(system, plant, tailrace, errors);
}
