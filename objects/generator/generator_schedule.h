// Which schedule binds a generator at a time step: its production schedule,
// its discharge schedule (with markers for the best-efficiency, maximal and
// minimal discharge at the head), or its share of the plant's production
// schedule when that equals the sum of the units' flagged maximum limits.
#pragma once

class tarq_generator;
class tarq_sys;

// Schedule kinds.
inline constexpr int kScheduleNone = 0;
inline constexpr int kScheduleProduction = 1;
inline constexpr int kScheduleDischarge = 2;

// Discharge-schedule markers: the discharge at best efficiency, the maximal
// and the minimal discharge at the current head.
inline constexpr double kBestEfficiencyDischargeMarker = 1e41;
inline constexpr double kMaxDischargeMarker = 1e42;
inline constexpr double kMinDischargeMarker = 1e43;

// The generator's schedule kind and value at (t, s) with gross head H; kind
// and value start at 0.
void TARQ_generator_schedule(tarq_sys* sys, tarq_generator& generator, int t, int s, int* kind, double* value,
                             double gross_head);
