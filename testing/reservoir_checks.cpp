/*
 * Refuses a reservoir whose maximum or minimum side has a tactical cost without a limit or a limit
 * without a cost, and otherwise reports nothing. Only the presence of the series counts; their
 * values are not read.
 */
#include "testing/reservoir_checks.h"

#include "core/object_record.h"
#include "objects/waterways/reservoir.h"
#include "testing/check_sequence.h"

namespace {

// A tactical cost needs one of its side's limits, and a limit needs the cost.
bool tactical_side_unpaired(const TimeSeries* cost, const TimeSeries* volume_limit, const TimeSeries* level_limit) {
  // Either kind of limit is enough, and both may be given together.
  const bool limit = volume_limit != nullptr || level_limit != nullptr;
  return (cost != nullptr) != limit;
}

}  // namespace

int TARQ_check_reservoir(tarq_sys* /*system*/, ObjectRecord* record, int /*s*/, int& errors, int& warnings) {
  // The cast is unchecked: the record must hold a reservoir.
  const auto& reservoir = *static_cast<const tarq_reservoir*>(record->object);
  if (tactical_side_unpaired(reservoir.tactical_cost_max.get(), reservoir.tactical_limit_max.get(),
                             reservoir.tactical_level_limit_max.get()) ||
      tactical_side_unpaired(reservoir.tactical_cost_min.get(), reservoir.tactical_limit_min.get(),
                             reservoir.tactical_level_limit_min.get())) {
    TARQ_refuse_unrepaired_input("TARQ_check_tactical_limits", "reservoir", reservoir.name,
                                 "a tactical cost or limit without its partner");
  }
  // Reached only when both sides are paired.
  errors = warnings = 0;
  return 0;
}
