// One evaluation of a plant's unit combination.
#include "objects/commitment/combination_evaluation.h"

#include "objects/commitment/combination_operating_point.h"

// Unpacks the shared context into one operating-point call, so repeated evaluations vary only the
// combination, point kind and target. The context's plant must be set, because it is dereferenced
// here.
OperatingPoint TARQ_evaluate_combination(const CombinationContext& context, const UnitCombination& combination,
                                         int point_kind, double target) {
  return TARQ_unit_combination_operating_point(context.system, *context.plant, context.t, context.s, combination,
                                               context.schedule_kinds, target, context.head,
                                               context.schedule_values, point_kind);
}
