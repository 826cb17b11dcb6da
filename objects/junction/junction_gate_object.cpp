// Creating and releasing junction gates, and their position per step.
#include <cmath>

#include "core/connections/filed_object.h"
#include "lp/lp_build.h"
#include "records/junction/junction_gate.h"

namespace {

constexpr int kBranches = 2;
constexpr double kLargestSchedule = 1e6;  // beyond any position a schedule selects
// Equals neither a tunnel number (0 or 1) nor the closed position -1; a schedule value of -1 also
// ends up here.
constexpr int kNoRoute = -2;

}  // namespace

// The gate owns the temporary junction's record, which is in no table to be released from. Its
// object is null unless the junction still stands in, and deleting null does nothing.
tarq_junction_gate::~tarq_junction_gate() {
  if (temporary_junction_record == nullptr) return;
  delete temporary_junction_record->object;
  TARQ_free_object(temporary_junction_record);
}

ObjectRecord* TARQ_junction_gate_create(tarq_sys& system, std::string_view name) {
  return TARQ_create_filed_object<tarq_junction_gate>(system, HKW_JUNCTION_GATE, name,
                                                      [](tarq_junction_gate& gate, int) { gate.branch_count = kBranches; });
}

int TARQ_junction_gate_release(ObjectRecord* record) { return TARQ_release_filed_object(record); }

int junction_gate_position(const ObjectRecord* record, int t, int s) {
  if (record == nullptr || record->kind != HKW_JUNCTION_GATE || record->object == nullptr) return kNoRoute;
  const auto& gate = *static_cast<const tarq_junction_gate*>(record->object);
  const double value = lp_value_or(gate.schedule.get(), t, s, 0.0);
  // Written as a negation so that NaN, which fails every comparison, also gives no route. The
  // limit keeps the value within int for the cast below: 2.7 becomes 2 and then position 1, while
  // 0 or no value gives -1, closed.
  if (!(std::abs(value) < kLargestSchedule)) return kNoRoute;
  return static_cast<int>(std::trunc(value)) - 1;
}
