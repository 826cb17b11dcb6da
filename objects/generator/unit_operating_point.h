// The operating point of one unit of a plant (a generator, with the needle
// combination its caller has lent it, or a pump) at a time step: a given
// discharge, its maximum, its minimum or its best efficiency. The head the
// unit sees depends on the flows of every unit of the plant (shared
// waterways lose head with flow), so the point is found by iterating the
// heads until the evaluated unit's head settles.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

class tarq_plant;
class tarq_sys;
class TimeSeries;
struct UnitCombinationTable;

// Operating-point kinds.
inline constexpr int kPointGiven = 0;
inline constexpr int kPointMaximum = 1;
inline constexpr int kPointMinimum = 2;
inline constexpr int kPointBestEfficiency = 3;

// Unit kinds of an operating point.
inline constexpr int kPointGenerator = 7;
inline constexpr int kPointPump = 10;

// The head of a point that is not computed yet.
inline constexpr double kUnknownPointHead = -1e20;

// A unit's operating point: discharge (upflow for a pump) in m3/s,
// production (consumption for a pump) in MW, head in m and efficiency as a
// fraction.
struct UnitPoint {
  double discharge = 0.0;
  double production = 0.0;
  double head = kUnknownPointHead;
  double efficiency = 0.0;
  bool known() const { return head != kUnknownPointHead; }
};

// Throws TarqCoreException unless the plant has a generator (kind 7) or a
// pump (kind 10) with the 0-based index `unit`.
void TARQ_check_plant_unit(const tarq_plant& plant, int32_t kind, int32_t unit);

// A unit's result series (discharge, upflow, a flag) at (t, s); 0 when the
// unit has none.
double TARQ_unit_result_at(const std::unique_ptr<TimeSeries>& series, int32_t t, int32_t s);

// The plant's "gross_head" at (t, s); a plant without it throws
// TarqCoreException.
double TARQ_plant_gross_head_at(const tarq_plant& plant, int32_t t, int32_t s);

// The head of every generator and pump of the plant for the generators'
// discharges and the pumps' upflows (plant order), from the gross head.
void TARQ_unit_heads_from_flows(tarq_sys* system, const tarq_plant& plant, int32_t t, int32_t s,
                                std::span<const double> generator_flows, std::span<const double> pump_flows,
                                double gross_head, std::span<double> generator_heads, std::span<double> pump_heads);

// The point of the plant's generator number `unit` (0-based, kind 7) or pump
// (kind 10) of the given point kind; q_given is the discharge of kind 0.
// With use_limits the maximum and minimum are those at (t, s), else the
// static ones; with follow_schedule a schedule of the unit decides every
// kind but 0. A head below 0.101 m gives a zero point at that head (message
// 1249 for a negative one, once per system).
UnitPoint TARQ_unit_point(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s, int32_t unit, int32_t kind,
                          double q_given, int32_t point_kind, bool use_limits, bool follow_schedule);

// The same point written as point 0 of `table`; without a table a new
// one-point table named after the plant with the gross head at (t, s) as its
// reference head is made (the caller frees it). Returns the table.
UnitCombinationTable* TARQ_unit_operating_point(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s,
                                                int32_t unit, int32_t kind, double q_given, int32_t point_kind,
                                                UnitCombinationTable* table, bool use_limits, bool follow_schedule);
