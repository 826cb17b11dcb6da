// Whether a discharge penalty of a gate applies at point t, scenario s.
// False unless the record is a gate. Kind 1 reads the setting
// "gate_min_q_penalty_flag" and the gate's minimum-discharge penalty flag
// series, kind 2 "gate_max_q_penalty_flag" and the maximum-discharge one;
// any other kind gives false. A setting of 1 gives true, 0 false; otherwise
// the gate's flag series decides together with the condition series (both
// not 0 at (t, s), NaN counting as not 0; a missing condition series counts
// as 0), and a gate without such a flag series gives false. Changes nothing.
// Least form: the gate has no penalty flag series yet, so only the settings
// decide; completed with the gate's attributes.
#pragma once

#include <cstdint>

class tarq_sys;
class TimeSeries;
struct ObjectRecord;

bool TARQ_gate_q_penalty_active(const tarq_sys* system, const ObjectRecord* record, const TimeSeries* condition,
                                int32_t t, int32_t s, int32_t kind);
