#include "results/production/pq_upload_check.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "results/solution_reader.h"

namespace {

constexpr double kUnbounded = 1e20;
constexpr double kLargeBound = 10000.0;  // an upper bound above this counts as unbounded
constexpr double kUnboundedReach = 100.0;  // an unbounded segment counts as reaching this far
constexpr double kFull = 0.99;
constexpr double kUsed = 0.01;
constexpr double kSlopeTolerance = 1e-4;

// How full a segment is (0 empty, 1 full), or none for an empty segment
// whose bounds leave it no room.
std::optional<double> fill_fraction(double lb, double ub, double value) {
  const double v = std::min(ub, std::max(lb, value));
  if (ub > kLargeBound && v < kLargeBound) {
    const double room = kUnboundedReach - lb;
    if (room <= 0.0) return v > lb ? 1.0 : 0.0;
    return 1.0 - (kUnboundedReach - v) / room;
  }
  if (ub > lb) return 1.0 - (ub - v) / (ub - lb);
  if (ub > kLargeBound) return 0.0;
  return std::nullopt;
}

}  // namespace

int TARQ_generator_segment_faults(const SolutionReader& read, int p, int u, int t, int s) {
  const LpBuilder& lp = read.lp();
  const int row = lp.find(lp_row::kPQRelation, t, s, p, u);
  double previous_fill = kUnbounded;
  double previous_slope = kUnbounded;
  int faults = 0;
  for (const auto record : lp.query(lp_col::kGeneratorDischargeSegment, t, s, p, u, kLpAny)) {
    const int c = record.number;
    const double slope = row >= 0 ? lp.find_element(row, c) : previous_slope;
    const std::optional<double> fill = fill_fraction(lp.get_lb(c), lp.get_ub(c), read.at(c));
    bool candidate = false;
    if (!fill || *fill < 0.0) {
      previous_fill = 0.0;
    } else if (*fill > 1.0) {
      candidate = previous_fill < kFull;
      previous_fill = 1.0;
    } else {
      candidate = previous_fill < kFull && *fill > kUsed;
      previous_fill = *fill;
    }
    if (candidate && std::fabs(previous_slope - slope) > kSlopeTolerance) ++faults;
    previous_slope = slope;
  }
  return faults;
}
