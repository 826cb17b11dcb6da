#include "objects/waterways/gate_q_penalty.h"

#include "core/global_settings.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"

bool TARQ_gate_q_penalty_active(const tarq_sys* system, const ObjectRecord* record, const TimeSeries* /*condition*/,
                                int32_t /*t*/, int32_t /*s*/, int32_t kind) {
  if (system == nullptr || !system->settings || record == nullptr || record->kind != HKW_GATE) return false;
  int setting = 0;
  if (kind == 1) {
    setting = system->settings->gate_min_q_penalty_flag;
  } else if (kind == 2) {
    setting = system->settings->gate_max_q_penalty_flag;
  } else {
    return false;
  }
  // Any other setting leaves it to the gate's own flag series, which the
  // gate does not hold yet.
  return setting == 1;
}
