/*
 * Decides whether the minimum or maximum discharge penalty of a gate counts at one step and
 * scenario: the global setting is asked first, a flag series only when the setting leaves the
 * choice open, and the wider test then adds the penalty series and its own flags.
 */
#include "objects/gate/gate_q_penalty.h"

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/gate/gate.h"

namespace {

constexpr int kMinimum = 1;
constexpr int kMaximum = 2;

const TimeSeries* own_flags(const ObjectRecord* record, int32_t kind) {
  const auto* gate = static_cast<const tarq_gate*>(record->object);
  if (gate == nullptr) return nullptr;
  // Every kind other than kMinimum ends up at the maximum flags, so the caller has to turn away
  // unknown kinds first.
  return kind == kMinimum ? gate->min_q_penalty_flag.get() : gate->max_q_penalty_flag.get();
}

}  // namespace

bool TARQ_gate_q_penalty_active(const tarq_sys* system, const ObjectRecord* record, const TimeSeries* flags,
                                int32_t t, int32_t s, int32_t kind) {
  if (system == nullptr || !system->settings || record == nullptr || record->kind != HKW_GATE) return false;
  if (kind != kMinimum && kind != kMaximum) return false;
  const int setting = kind == kMinimum ? system->settings->gate_min_q_penalty_flag
                                       : system->settings->gate_max_q_penalty_flag;
  // A setting of 0 or 1 ends the matter before a series is read; a 2, for example, falls through
  // to the flags below.
  if (setting == 0 || setting == 1) return setting == 1;
  const TimeSeries* gate_flags = flags != nullptr ? flags : own_flags(record, kind);
  return gate_flags != nullptr && get_series_value_raw(gate_flags, t, s) != 0.0;
}

bool TARQ_gate_q_penalty_flag_on(const tarq_sys* system, const ObjectRecord* record, const TimeSeries* penalty,
                                 const TimeSeries* penalty_flags, const TimeSeries* condition, int32_t t, int32_t s,
                                 int32_t kind) {
  if (penalty == nullptr) return false;
  return TARQ_gate_q_penalty_active(system, record, condition, t, s, kind) &&
         (penalty_flags == nullptr || get_series_value_raw(penalty_flags, t, s) != 0.0);
}
