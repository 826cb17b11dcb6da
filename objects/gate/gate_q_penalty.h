// Whether a discharge penalty of a gate applies at step t, scenario s: kind
// 1 the minimum, kind 2 the maximum discharge. The setting
// "gate_min_q_penalty_flag" (or "gate_max_q_penalty_flag") decides: 1
// applies it to every gate, 0 to none, and any other value leaves it to the
// gate's own flag series, which applies it where it is given and not 0 at
// (t, s). `flags` is that series; null takes the gate's own
// `min_q_penalty_flag` or `max_q_penalty_flag`. False for a record that is
// no gate and for any other kind. Changes nothing.
#pragma once

#include <cstdint>

class tarq_sys;
class TimeSeries;
struct ObjectRecord;

bool TARQ_gate_q_penalty_active(const tarq_sys* system, const ObjectRecord* record, const TimeSeries* flags,
                                int32_t t, int32_t s, int32_t kind);

// Whether a discharge penalty of a gate applies at (t, s): false without a
// penalty series; else the gate's penalty test (kind 1 minimum, 2 maximum
// discharge, TARQ_gate_q_penalty_active) and a penalty flag series that is
// null or set at (t, s).
bool TARQ_gate_q_penalty_flag_on(const tarq_sys* system, const ObjectRecord* record, const TimeSeries* penalty,
                                 const TimeSeries* penalty_flags, const TimeSeries* condition, int32_t t, int32_t s,
                                 int32_t kind);
