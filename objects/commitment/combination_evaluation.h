// One evaluation of a plant's unit combination: its operating point at a
// head, with the schedules its generators follow, as a one-point table. The
// plant limits and the operating tables evaluate combinations many times in
// one context; the context carries what stays the same between calls.
#pragma once

#include <memory>

#include "objects/commitment/unit_combination_table.h"
#include "objects/generator/unit_operating_point.h"

class tarq_plant;
class tarq_sys;

struct CombinationContext {
  tarq_sys* system = nullptr;
  tarq_plant* plant = nullptr;
  int t = 0;
  int s = 0;
  double head = 0.0;  // the starting head of every unit
  // Per generator (number - 1): schedule kind (1 production, 2 discharge,
  // else free) and value; null for no schedules.
  const int* schedule_kinds = nullptr;
  const double* schedule_values = nullptr;
};

using OperatingPoint = std::unique_ptr<UnitCombinationTable>;

// The combination's operating point of the kind (unit_operating_point.h;
// kind 0 splits `target`, the total discharge); none when the head falls
// too low.
OperatingPoint TARQ_evaluate_combination(const CombinationContext& context, const UnitCombination& combination,
                                         int point_kind, double target);
