// The eight reserve types: one small integer names a reserve product
// everywhere (units, plants, groups, markets, capabilities, LP tuples). Even
// types are up, odd types down; the up and down type of family f are 2f and
// 2f + 1. This header holds the fixed table and what reads only the table,
// so that the LP layer's tuple texts and the object layer share one set of
// names.
#pragma once

#include <array>
#include <string>
#include <string_view>

enum ReserveFamily : int { kFamilyFcrN = 0, kFamilyFcrD = 1, kFamilyFrr = 2, kFamilyRr = 3 };

// The types by name, in the order of the table below.
inline constexpr int kFcrNUp = 0;
inline constexpr int kFcrNDown = 1;
inline constexpr int kFcrDUp = 2;
inline constexpr int kFcrDDown = 3;
inline constexpr int kFrrUp = 4;
inline constexpr int kFrrDown = 5;
inline constexpr int kRrUp = 6;
inline constexpr int kRrDown = 7;
inline constexpr int kReserveTypeCount = 8;
inline constexpr std::string_view kUnknownReserveName = "UNKNOWN_RESERVE";
// The reserve type name a reserve capability holds until its type is given.
inline constexpr std::string_view kReserveTypeNotSet = "not_set";

struct ReserveTypeEntry {
  std::string_view name;
  bool up;
  ReserveFamily family;
};

// clang-format off
inline constexpr std::array<ReserveTypeEntry, kReserveTypeCount> kReserveTypes{{
    {"FCR_N_UP",   true,  kFamilyFcrN},
    {"FCR_N_DOWN", false, kFamilyFcrN},
    {"FCR_D_UP",   true,  kFamilyFcrD},
    {"FCR_D_DOWN", false, kFamilyFcrD},
    {"FRR_UP",     true,  kFamilyFrr},
    {"FRR_DOWN",   false, kFamilyFrr},
    {"RR_UP",      true,  kFamilyRr},
    {"RR_DOWN",    false, kFamilyRr},
}};
// clang-format on
static_assert(kReserveTypes[kFcrNUp].name == "FCR_N_UP" && kReserveTypes[kFcrNDown].name == "FCR_N_DOWN");
static_assert(kReserveTypes[kFcrDUp].name == "FCR_D_UP" && kReserveTypes[kFcrDDown].name == "FCR_D_DOWN");
static_assert(kReserveTypes[kFrrUp].name == "FRR_UP" && kReserveTypes[kFrrDown].name == "FRR_DOWN");
static_assert(kReserveTypes[kRrUp].name == "RR_UP" && kReserveTypes[kRrDown].name == "RR_DOWN");

// The fixed type sets the LP builders iterate over, in their order.
inline constexpr std::array<int, 4> kFcrReserveTypes{kFcrNUp, kFcrNDown, kFcrDUp, kFcrDDown};
inline constexpr std::array<int, 4> kDownReserveTypes{kFcrNDown, kFcrDDown, kFrrDown, kRrDown};
inline constexpr std::array<int, 4> kUpReserveTypes{kFcrNUp, kFcrDUp, kFrrUp, kRrUp};
inline constexpr std::array<int, 3> kSpinningUpReserveTypes{kFcrNUp, kFcrDUp, kFrrUp};
inline constexpr std::array<int, 3> kSpinningDownReserveTypes{kFcrNDown, kFcrDDown, kFrrDown};
inline constexpr std::array<int, 6> kNonRrReserveTypesUpFirst{kFcrNUp, kFcrDUp, kFrrUp, kFcrNDown, kFcrDDown, kFrrDown};
inline constexpr std::array<int, 4> kPlantTotalUpReserveTypes{kFcrNUp, kFcrDUp, kFrrUp, kRrUp};
inline constexpr std::array<int, 4> kPlantTotalDownReserveTypes{kFcrNDown, kFcrDDown, kFrrDown, kRrDown};

constexpr bool reserve_type_valid(int k) { return k >= 0 && k < kReserveTypeCount; }

// Up for 0, 2, 4, 6. The test reads k as unsigned, so every value outside
// 0..7 (negative ones too) counts as up: callers rely on it.
constexpr bool reserve_type_is_up(int k) { return !reserve_type_valid(k) || kReserveTypes[k].up; }

// The name of type k (its length is the view's size); "UNKNOWN_RESERVE"
// outside 0..7.
constexpr std::string_view reserve_type_name(int k) {
  return reserve_type_valid(k) ? kReserveTypes[k].name : kUnknownReserveName;
}

struct ReserveTypeParse {
  int type = -1;    // -1: no reserve type
  bool up = false;  // direction of the type found; false without one
};

// Upper-cases the text (C locale, byte by byte) and compares it exactly with
// the eight names in type order. No match gives -1 and false; nothing is
// reported (a blank or a hyphen makes no match).
inline ReserveTypeParse reserve_type_from_name(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (int k = 0; k < kReserveTypeCount; ++k) {
    if (upper == kReserveTypes[k].name) return {k, kReserveTypes[k].up};
  }
  return {};
}
