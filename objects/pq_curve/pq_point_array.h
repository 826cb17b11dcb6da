// PQ point positions along a unit's discharge range: ascending positions in
// [0, 1], 0 the range's minimum and 1 its maximum, with the discharges `lo`
// and `hi` of positions 0 and 1 (position v is discharge lo + v (hi - lo)).
// Arrays grow as points are added; refining fills wide gaps with evenly
// spaced positions so that points gather where the last solution ran.
#pragma once

#include <cstdint>
#include <vector>

struct PqPointArray {
  std::vector<double> positions;  // ascending; its length is the count
  double lo = -1e20;
  double hi = 1e20;

  int32_t count() const { return static_cast<int32_t>(positions.size()); }
  double discharge_at(double position) const { return lo + position * (hi - lo); }
};

// A new array with n zero positions; null for n of 0 or less.
PqPointArray* pq_points_new(int32_t n);
// Frees the array (null is left alone).
void pq_points_free(PqPointArray* array);
// The target takes the source's positions, lo and hi; 1, or 0 when either is
// missing.
int pq_points_copy(const PqPointArray* from, PqPointArray* to);
// When the gap between positions index-1 and index exceeds 0.01, inserts k
// evenly spaced positions into it.
void pq_points_refine(PqPointArray& array, int32_t index, int32_t k);
// The position of discharge x (clamped to [0, 1]), inserted unless a
// position lies within 0.001 of it; the gaps around it are refined first.
// With lo equal to hi, x itself and nothing changes.
double pq_points_add(PqPointArray& array, double x);

// The base positions of a unit's PQ points: b segments between the minimum
// and the best-efficiency position `best`, c between it and the maximum;
// b + c + 1 positions, 0 first and 1 last.
std::vector<double> pq_base_positions(int32_t b, int32_t c, double best);
