// The allowed-unit tables of the unit checks: per curve kind the valid x and
// y units, per one-unit value type the valid units, each list in the order in
// which its names are printed.
#pragma once

#include <optional>
#include <span>

struct AllowedUnits {
  std::span<const int> x;
  std::span<const int> y;
};

// The lists of a curve kind 1-174; nothing for a kind outside that range.
std::optional<AllowedUnits> unit_check_curve_kind(int curve_kind);
// The list of a one-unit value type; nothing when the type allows every unit.
std::optional<std::span<const int>> unit_check_value_type(int value_type);
