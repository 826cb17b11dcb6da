// What the checks of ramping over past time windows share, for plants
// (discharge) and reservoirs (level): findings printed through the text
// carriers, how far a history series reaches back, the longest window of a
// ramping curve, and the period curves against the time stamps and lengths
// of their start offsets. Each owner kind words its texts itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class SY;
class TimeSeries;
class XYT;
class tarq_sys;

// Findings printed through the carriers 3535 (errors) and 3336 (warnings);
// the status of such a check is the kind of the last one printed, or the
// worst.
struct CarrierFindings {
  tarq_sys* system;
  int& errors;
  int& warnings;
  int last = 0;
  int worst = 0;

  void error(const std::string& text);
  void warning(const std::string& text);
};

// Minutes from the optimisation start back to the first value of the
// history; none, with the error "<kind> <name>: The TXY <attribute> has no
// time values before the optimization start.", for a series without
// history values.
std::optional<int> TARQ_check_history_depth(CarrierFindings& findings, std::string_view kind_word,
                                            const std::string& name, const TimeSeries& history,
                                            std::string_view attribute);

// The longest window (whole minutes) over every point of every curve; an
// XYT without curves, and each curve without points, is an error.
std::int64_t TARQ_check_longest_window(CarrierFindings& findings, std::string_view kind_word,
                                       const std::string& name, const XYT& curves, std::string_view attribute);

// How far a history reaches back (minutes), and whether one is given.
struct WindowHistory {
  bool given = false;
  int depth = 0;
};
// Texts of the window checks of one owner kind: the kind word, and fmt
// formats with the positional arguments
//   not given:   {0} owner name, {1} attribute
//   too shallow: {0} owner name, {1} history depth, {2} longest window,
//                {3} attribute
struct WindowCheckTexts {
  std::string_view kind_word;
  std::string_view not_given;
  std::string_view too_shallow;
};
// The longest window of a ramping curve against the history: a warning
// when no history is given, or when it does not reach back that far.
void TARQ_check_window_against_history(CarrierFindings& findings, const WindowCheckTexts& texts,
                                       const std::string& name, const XYT& curves, std::string_view attribute,
                                       const WindowHistory& history);

// Texts of the offset checks of one owner kind: fmt formats whose
// positional arguments are
//   missing:        {0} owner name, {1} attribute
//   key faults:     {0} owner name, {1} point number, {2} attribute, {3} key
//   point count:    {0} owner name, {1} curve number, {2} attribute,
//                   {3} points of the curve, {4} points of the offsets
//   x mismatch:     {0} owner name, {1} point number, {2} curve number,
//                   {3} attribute, {4} window, {5} offset value
//   period shorter: the same with {5} the minutes from the start to the key
struct OffsetCheckTexts {
  std::string_view missing;
  std::string_view non_numeric;
  std::string_view too_long;
  std::string_view before_start;
  std::string_view point_count;
  std::string_view x_mismatch;
  std::string_view period_shorter;
};

// Minutes from the optimisation start to a time stamp.
double TARQ_check_minutes_from_start(const tarq_sys* system, const std::string& key);

// Every key of the offsets must be a time stamp of at most 17 digits that
// does not lie before the optimisation start; each one that is not is an
// error.
void TARQ_check_offset_keys(CarrierFindings& findings, const OffsetCheckTexts& texts, const std::string& name,
                            const SY& offsets, std::string_view attribute);
// Each curve holds one point per offset; a point's window (x) is the
// offset's period length (its value) and lies beyond the offset's start.
void TARQ_check_curves_against_offsets(CarrierFindings& findings, const OffsetCheckTexts& texts,
                                       const std::string& name, const XYT& curves, const SY& offsets,
                                       std::string_view attribute);
// A period curve with its offsets: a warning without offsets (the periods
// start at the optimisation start), else the keys and the curves against
// them.
void TARQ_check_period_offsets(CarrierFindings& findings, const OffsetCheckTexts& texts, const std::string& name,
                               const XYT& curves, const SY* offsets, std::string_view attribute);
