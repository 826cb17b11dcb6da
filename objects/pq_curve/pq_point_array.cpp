/*
 * Lays out and grows the relative positions at which a unit's PQ points lie. A base set comes from
 * two segment counts and a best position; later calls map a discharge onto the range, split the
 * wide gaps around it and insert it. The searches are binary, so each insertion has to keep the
 * positions ascending.
 */
#include "objects/pq_curve/pq_point_array.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRefineGap = 0.01;    // gaps up to this stay as they are
constexpr double kSamePosition = 0.001;
constexpr int32_t kRefinePoints = 4;
constexpr double kQuarter = 0.25;

}  // namespace

PqPointArray* pq_points_new(int32_t n) {
  if (n <= 0) return nullptr;
  auto* array = new PqPointArray;
  array->positions.assign(static_cast<std::size_t>(n), 0.0);
  return array;
}

void pq_points_free(PqPointArray* array) { delete array; }

int pq_points_copy(const PqPointArray* from, PqPointArray* to) {
  if (from == nullptr || to == nullptr) return 0;
  *to = *from;
  return 1;
}

void pq_points_refine(PqPointArray& array, int32_t index, int32_t k) {
  if (index < 1 || index >= array.count() || k <= 0) return;
  const double low = array.positions[index - 1];
  const double gap = array.positions[index] - low;
  if (gap <= kRefineGap) return;
  std::vector<double> inserted(static_cast<std::size_t>(k));
  for (int32_t i = 1; i <= k; ++i) inserted[i - 1] = low + gap * i / (k + 1);
  array.positions.insert(array.positions.begin() + index, inserted.begin(), inserted.end());
}

double pq_points_add(PqPointArray& array, double x) {
  if (array.lo == array.hi) return x;
  const double r = std::clamp((x - array.lo) / (array.hi - array.lo), 0.0, 1.0);
  std::vector<double>& p = array.positions;
  if (p.empty()) {
    p.push_back(r);
    return r;
  }
  const int32_t last = array.count() - 1;
  int32_t f = static_cast<int32_t>(std::upper_bound(p.begin(), p.end(), r) - p.begin());
  if (f > last) f = last;
  if (f >= 1) {
    // Going from the upper gap down keeps f - 1 and f valid, since an insertion moves later
    // entries only. With positions 0, 0.5, 1 and r = 0.45, f is 1 and 0.05 < 0.125: 0.6 to 0.9 go
    // in first, then 0.1 to 0.4, and r lands between 0.4 and 0.5.
    if (f < last && p[f] - r < kQuarter * (p[f] - p[f - 1])) pq_points_refine(array, f + 1, kRefinePoints);
    pq_points_refine(array, f, kRefinePoints);
    if (f >= 2 && r - p[f - 1] < kQuarter * (p[f] - p[f - 1])) pq_points_refine(array, f - 1, kRefinePoints);
  }
  for (const double v : p) {
    if (std::fabs(v - r) < kSamePosition) return r;
  }
  p.insert(std::upper_bound(p.begin(), p.end(), r), r);
  return r;
}

std::vector<double> pq_base_positions(int32_t b, int32_t c, double best) {
  const int32_t h = b + c;
  std::vector<double> positions(static_cast<std::size_t>(h + 1), 0.0);
  if (h == 0) return {1.0};
  positions[h] = 1.0;
  if (b > 0 && b < h) positions[b] = best;
  // b = 2, c = 2 and best = 0.6 give 0, 0.3, 0.6, 0.8, 1. When b equals h, best must be 1 for even
  // spacing.
  for (int32_t i = 1; i < b; ++i) positions[i] = best * i / b;
  for (int32_t i = 1; b + i < h; ++i) positions[b + i] = best + static_cast<double>(i) / c * (1.0 - best);
  return positions;
}
