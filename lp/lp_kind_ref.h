// A column or row kind as a builder names it: the kind number with the
// length of its index tuple in the type, so that the builder interface can
// refuse a tuple of the wrong length at compile time. The named constants of
// every kind are in lp/lp_kind_names.h.
#pragma once

inline constexpr int kLpLongestTuple = 10;

template <int N>
struct LpColumnKind {
  static_assert(N >= 1 && N <= kLpLongestTuple, "an LP index tuple holds 1 to 10 values");
  static constexpr int length = N;
  int number;
};

template <int N>
struct LpRowKind {
  static_assert(N >= 1 && N <= kLpLongestTuple, "an LP index tuple holds 1 to 10 values");
  static constexpr int length = N;
  int number;
};

// One named constant as the kind tables check it: its number and length.
struct LpKindName {
  int number;
  int length;
};
