// The named costs, incomes and penalties an objective object splits the
// solved program into, as data: the 18 economic terms, the 33 major and the
// 37 minor penalties, each with where its figure comes from. The three
// tables follow the order of the objective's component values, so row k of
// a table is component (first of the group) + k.
#pragma once

#include <array>
#include <cstddef>
#include <span>

// Where the figure of a term comes from.
enum class ObjectiveSource {
  kLpSum,      // w(s) x sum of cost x value over the scenario's columns of the kinds
  kQuerySum,   // the same over the registry's columns of the kinds with the scenario fixed
  kComputed,   // computed from result series or a special rule of the accounting
  kZero,       // written as 0 on every scenario objective
  kCoupling,   // 0 on scenario objectives; on the average a sum over all columns of the kind
};

inline constexpr std::size_t kObjectiveTermMaxKinds = 6;

struct ObjectiveTerm {
  const char* attribute;
  ObjectiveSource source;
  int kind_count;
  std::array<int, kObjectiveTermMaxKinds> kinds;  // LP column kinds
  bool ramping;                                   // part of "sum_ramping_penalty"
};

// Positions of the three groups among the objective's component values.
inline constexpr std::size_t kEconomicFirst = 0;
inline constexpr std::size_t kEconomicCount = 18;
inline constexpr std::size_t kMajorFirst = kEconomicFirst + kEconomicCount;
inline constexpr std::size_t kMajorCount = 33;
inline constexpr std::size_t kMinorFirst = kMajorFirst + kMajorCount;
inline constexpr std::size_t kMinorCount = 37;
inline constexpr std::size_t kAccountedCount = kMinorFirst + kMinorCount;

std::span<const ObjectiveTerm> TARQ_economic_terms();
std::span<const ObjectiveTerm> TARQ_major_terms();
std::span<const ObjectiveTerm> TARQ_minor_terms();
// All three tables in component order (kAccountedCount rows).
std::span<const ObjectiveTerm> TARQ_objective_terms();
