/*
 * Answers, from constant tables alone, which units a curve kind or a one-unit value type allows. A
 * curve kind is looked up first among the rows that carry their own x and y lists, then among
 * groups of kind ranges, which share the time units on x and differ in their y list. A value type
 * is the index into its table. The results are spans onto arrays of static storage, so a caller
 * can keep them without a copy, and an empty optional stands for no restriction to test against.
 */
#include "core/values/unit_check_tables.h"

#include "core/values/unit_codes.h"

namespace {

constexpr int kOnlyMm3[] = {unit::MM3};
constexpr int kOnlyMeter[] = {unit::METER};
constexpr int kOnlyMw[] = {unit::MW};
constexpr int kOnlyM3s[] = {unit::M3S};
constexpr int kOnlyPercent[] = {unit::PERCENT};
constexpr int kOnlyNoUnit[] = {unit::NONE};
constexpr int kOnlyDeltaMeter[] = {unit::DELTA_METER};
constexpr int kOnlyNok[] = {unit::NOK};
constexpr int kOnlyNokMwh[] = {unit::NOK_MWH};
constexpr int kOnlyNokMm3[] = {unit::NOK_MM3};
constexpr int kOnlyNokMm3h[] = {unit::NOK_MM3H};
constexpr int kOnlyNokMw[] = {unit::NOK_MW};
constexpr int kOnlyNokHM3s[] = {unit::NOK_H_M3S};
constexpr int kMm3Percent[] = {unit::MM3, unit::PERCENT};
constexpr int kNokValues[] = {unit::NOK, unit::NOK_MWH, unit::NOK_MM3};
constexpr int kMwM3s[] = {unit::MW, unit::M3S};
constexpr int kMeterDeltaMeter[] = {unit::METER, unit::DELTA_METER};
constexpr int kPercentDeltaMeter[] = {unit::PERCENT, unit::DELTA_METER};
// Holds the same units as kMwM3s in the other order. The test for an allowed unit ignores the
// order, but the printed text follows it: kind 4 lists MW before M3S, kind 15 the reverse.
// kMm3PercentMeter and kMm3MeterPercent are kept apart for the same reason.
constexpr int kM3sMw[] = {unit::M3S, unit::MW};
constexpr int kRampingSteps[] = {unit::M3SEC_HOUR, unit::MW_HOUR};
constexpr int kNokNokMwh[] = {unit::NOK, unit::NOK_MWH};
constexpr int kMm3Meter[] = {unit::MM3, unit::METER};
constexpr int kMm3PercentMeter[] = {unit::MM3, unit::PERCENT, unit::METER};
constexpr int kMm3MeterPercent[] = {unit::MM3, unit::METER, unit::PERCENT};
constexpr int kTimeUnits[] = {unit::MINUTE, unit::HOUR, unit::DAY};

// Curve kinds that are not time series.
struct CurveKindUnits {
  int kind;
  std::span<const int> x;
  std::span<const int> y;
};
// The x and y lists of a row are tested independently, so a row with several units on both axes
// allows every pairing: kind 3 takes PERCENT with NOK_MM3 just as it takes MM3 with NOK.
constexpr CurveKindUnits kCurveKinds[] = {
    {1, kOnlyMm3, kOnlyMeter},           {2, kOnlyMeter, kOnlyM3s},
    {3, kMm3Percent, kNokValues},        {4, kMwM3s, kOnlyPercent},
    {5, kOnlyMw, kOnlyPercent},          {6, kMeterDeltaMeter, kOnlyM3s},
    {7, kOnlyM3s, kOnlyNokHM3s},         {8, kMwM3s, kOnlyNoUnit},
    {9, kOnlyM3s, kOnlyMeter},           {10, kOnlyM3s, kOnlyMeter},
    {11, kOnlyMw, kOnlyNok},             {12, kPercentDeltaMeter, kOnlyM3s},
    {15, kM3sMw, kRampingSteps},         {16, kOnlyMeter, kOnlyM3s},
    {17, kMeterDeltaMeter, kOnlyM3s},    {133, kOnlyMw, kNokNokMwh},
    {142, kOnlyMm3, kOnlyNokMm3},        {166, kOnlyM3s, kOnlyNokHM3s},
};

// Time-series kinds (13-174 but those above): x units MINUTE, HOUR, DAY, and
// the y units of the group that lists the kind.
struct KindRange {
  // Both ends belong to the range. A single kind is written with equal ends, and {48, 54} covers
  // seven kinds.
  int first;
  int last;
};
constexpr KindRange kNoUnitKinds[] = {
    {13, 14},   {19, 19},   {21, 21},   {23, 23},   {25, 25},   {27, 27},   {29, 29},   {32, 32},   {34, 34},
    {36, 36},   {38, 38},   {40, 40},   {42, 42},   {44, 44},   {46, 46},   {48, 54},   {56, 56},   {58, 58},
    {60, 61},   {63, 63},   {65, 65},   {67, 67},   {69, 69},   {71, 71},   {73, 73},   {77, 77},   {79, 79},
    {87, 87},   {90, 90},   {92, 92},   {94, 94},   {96, 96},   {98, 98},   {100, 100}, {102, 102}, {104, 104},
    {106, 106}, {108, 108}, {112, 112}, {114, 114}, {116, 116}, {118, 118}, {120, 120}, {122, 122}, {124, 125},
    {127, 127}, {129, 129}, {132, 132}, {134, 136}, {138, 141}, {153, 159}, {161, 165}, {167, 168}, {170, 170},
};
constexpr KindRange kMm3MeterKinds[] = {{18, 18}, {30, 30}};
constexpr KindRange kMm3PercentMeterKinds[] = {{20, 20}, {22, 22}, {24, 24}, {26, 26}, {28, 28},
                                               {62, 62}, {64, 64}, {66, 66}, {68, 68}};
constexpr KindRange kMm3MeterPercentKinds[] = {{105, 105}};
constexpr KindRange kMwM3sKinds[] = {{31, 31}, {110, 110}};
constexpr KindRange kMwKinds[] = {{33, 33}, {35, 35}, {41, 41}, {45, 45}, {57, 57}, {70, 70},
                                  {80, 84}, {88, 88}, {91, 91}, {93, 93}, {137, 137}, {143, 152}};
constexpr KindRange kM3sKinds[] = {{37, 37}, {39, 39}, {43, 43}, {47, 47}, {59, 59},   {72, 72},  {76, 76},
                                   {78, 78}, {86, 86}, {95, 95}, {97, 97}, {126, 126}, {172, 172}};
constexpr KindRange kPercentKinds[] = {{107, 107}};
constexpr KindRange kDeltaMeterKinds[] = {{55, 55}};
// Kind 85 has time units on both axes: its y list is kTimeUnits, and the lookup gives every series
// kind that same list for x.
constexpr KindRange kTimeUnitKinds[] = {{85, 85}};
constexpr KindRange kMm3Kinds[] = {{171, 171}};
constexpr KindRange kMeterKinds[] = {{174, 174}};
constexpr KindRange kNokKinds[] = {{74, 75}, {130, 131}, {160, 160}};
constexpr KindRange kNokMwhKinds[] = {{89, 89}, {109, 109}, {113, 113}, {115, 115}};
constexpr KindRange kNokMm3Kinds[] = {{101, 101}, {103, 103}, {111, 111}, {117, 117}, {119, 119},
                                      {121, 121}, {123, 123}, {128, 128}, {173, 173}};
constexpr KindRange kNokMm3hKinds[] = {{99, 99}};
constexpr KindRange kNokMwKinds[] = {{169, 169}};

// There is no x list here because unit_check_curve_kind supplies kTimeUnits for every group.
struct SeriesKindUnits {
  std::span<const KindRange> kinds;
  std::span<const int> y;
};
constexpr SeriesKindUnits kSeriesKinds[] = {
    {kNoUnitKinds, kOnlyNoUnit},
    {kMm3MeterKinds, kMm3Meter},
    {kMm3PercentMeterKinds, kMm3PercentMeter},
    {kMm3MeterPercentKinds, kMm3MeterPercent},
    {kMwM3sKinds, kMwM3s},
    {kMwKinds, kOnlyMw},
    {kM3sKinds, kOnlyM3s},
    {kPercentKinds, kOnlyPercent},
    {kDeltaMeterKinds, kOnlyDeltaMeter},
    {kTimeUnitKinds, kTimeUnits},
    {kMm3Kinds, kOnlyMm3},
    {kMeterKinds, kOnlyMeter},
    {kNokKinds, kOnlyNok},
    {kNokMwhKinds, kOnlyNokMwh},
    {kNokMm3Kinds, kOnlyNokMm3},
    {kNokMm3hKinds, kOnlyNokMm3h},
    {kNokMwKinds, kOnlyNokMw},
};

// One-unit value types 0-5; an empty list allows every unit.
constexpr int kCutCorrectionUnits[] = {unit::NOK_MWH, unit::NOK_MM3};
// The position in the array is the value type, so the order of the entries must not change. Type 1
// takes NOK_MWH or NOK_MM3, type 2 takes MW, and types 0, 3, 4 and 5 are unrestricted. The length
// has to agree with kUnitValueTypeCount in unit_checks.h.
constexpr std::span<const int> kValueTypes[] = {{}, kCutCorrectionUnits, kOnlyMw, {}, {}, {}};

bool lists_kind(std::span<const KindRange> ranges, int kind) {
  for (const KindRange& range : ranges) {
    if (kind >= range.first && kind <= range.last) return true;
  }
  return false;
}

}  // namespace

// The first match decides, with the single rows ahead of the series groups. Kind 50 has no row in
// kCurveKinds but lies in {48, 54} of the first group, so it gets MINUTE, HOUR and DAY for x and
// NONE for y.
std::optional<AllowedUnits> unit_check_curve_kind(int curve_kind) {
  for (const CurveKindUnits& row : kCurveKinds) {
    if (row.kind == curve_kind) return AllowedUnits{row.x, row.y};
  }
  for (const SeriesKindUnits& group : kSeriesKinds) {
    if (lists_kind(group.kinds, curve_kind)) return AllowedUnits{kTimeUnits, group.y};
  }
  return std::nullopt;
}

std::optional<std::span<const int>> unit_check_value_type(int value_type) {
  if (value_type < 0 || value_type >= static_cast<int>(std::size(kValueTypes))) return std::nullopt;
  // An empty list must not reach the caller as a list: a membership test on it would refuse every
  // unit, while here it means that every unit is allowed. A type outside the table gives the same
  // empty result.
  if (kValueTypes[value_type].empty()) return std::nullopt;
  return kValueTypes[value_type];
}
