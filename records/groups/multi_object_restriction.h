// MultiObjectRestriction: a limit on a quantity summed over the objects of a
// named object list (production, discharge, contract volume, ramping), with
// its value, time intervals, penalties that make it soft and the LP rows
// built for it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/values/time_series.h"
#include "core/values/xy.h"

// Value types of a restriction's value.
enum MultiObjectValueType : int {
  kMultiObjectNoValue = 0,
  kMultiObjectSeriesValue = 1,
  kMultiObjectConstantValue = 2,
  kMultiObjectCurveValue = 3,
};

// A restriction's value: a flagged series, a constant with its unit (1e40:
// not given) or a per-step curve.
struct MultiObjectValue {
  int type = kMultiObjectNoValue;
  std::unique_ptr<FlaggedSeries> series;
  int unit = 0;
  double constant = 0.0;
  std::unique_ptr<XY> curve;
};

// Slots of a penalty record.
enum MultiObjectPenaltySlot : int { kPenaltyUp = 0, kPenaltyDown = 1, kCapacityUp = 2, kCapacityDown = 3 };

// Penalty costs and capacities of a soft restriction; the two types (1 hard,
// 0 soft) are kept as read.
struct MultiObjectPenalty {
  std::array<MultiObjectValue, 4> slots;
  int type_up = 1;
  int type_down = 1;
};

// Periods in which a restriction applies: pairs of 17-digit time texts.
struct TimeIntervalList {
  std::vector<std::string> starts;
  std::vector<std::string> ends;
  int count() const { return static_cast<int>(starts.size()); }
};

// Ramping modes.
inline constexpr int kRampingSequential = 8;
inline constexpr int kRampingAmplitude = 9;
inline constexpr int kRampingNonSequential = 10;

struct MultiObjectRestriction {
  int index = 0;  // position in the system's list when added; kept when earlier ones go
  std::string name;
  char sense = 0;       // 'L', 'G' or 'E'
  int object_list = 0;  // 0-based position of its named object list
  std::unique_ptr<TimeIntervalList> intervals;
  int kind = 0;
  int ramping_mode = 0;  // 0 counts as sequential
  MultiObjectValue value;
  std::unique_ptr<MultiObjectPenalty> penalty;  // null: a hard restriction
  std::unique_ptr<TimeSeries> penalty_up_result;
  std::unique_ptr<TimeSeries> penalty_down_result;
  std::vector<std::pair<int, int>> rows;  // (LP row, restriction row number) of the current LP
  bool built_in_run = false;              // ramping rows were built for it in a program of this run
  // Refused by the last model test: the run builds nothing for it, and the
  // input keeps it, so that the next test judges it again.
  bool left_out = false;
  int object_flag = 0;                    // 1: made from one object's own data
  std::unique_ptr<MultiObjectValue> initial_accumulated;
};
