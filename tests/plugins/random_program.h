// Random small programs for the solver layer's randomized tests: rows of
// every sense, columns of every kind (boxed, one-sided, free, fixed, in no
// row), infinite bounds as +-1e20, values up to 1e7, both senses; many are
// feasible around a random point, some infeasible, some unbounded.
#pragma once

#include <cmath>
#include <random>

#include "tests/plugins/small_lp.h"

namespace tarq_test {

// Programs per randomized test: a tenth under the address sanitizer, whose
// build checks the memory use of the same paths, not more answers, and runs
// many times slower.
inline int sample_size(int full) {
#if defined(__SANITIZE_ADDRESS__)
  return full / 10;
#else
  return full;
#endif
}

enum class ColumnKind { boxed, lower_only, upper_only, free, fixed, empty_boxed, empty_lower_only, empty_free };
constexpr int kColumnKinds = 8;

inline bool is_empty_kind(ColumnKind kind) {
  return kind == ColumnKind::empty_boxed || kind == ColumnKind::empty_lower_only || kind == ColumnKind::empty_free;
}

inline SmallLp random_lp(std::mt19937& random) {
  std::uniform_int_distribution<int> small(-9, 9);
  std::uniform_int_distribution<int> percent(0, 99);
  const int rows = 1 + static_cast<int>(random() % 8);
  const int cols = 1 + static_cast<int>(random() % 8);
  // The size of right-hand sides and bounds: ones, hundreds or millions.
  const double scales[] = {1.0, 100.0, 1e6};
  const double scale = scales[random() % 3];
  SmallLp p;
  p.objsense = percent(random) < 50 ? CPX_MIN : CPX_MAX;
  std::vector<double> point;
  std::vector<ColumnKind> kinds;
  for (int j = 0; j < cols; ++j) {
    const auto kind = static_cast<ColumnKind>(random() % kColumnKinds);
    kinds.push_back(kind);
    const double a = small(random) * scale;
    const double width = (1 + random() % 9) * scale;
    double lower = a, upper = a + width;
    switch (kind) {
      case ColumnKind::lower_only:
      case ColumnKind::empty_lower_only:
        upper = CPX_INFBOUND;
        break;
      case ColumnKind::upper_only:
        lower = -CPX_INFBOUND;
        break;
      case ColumnKind::free:
      case ColumnKind::empty_free:
        lower = -CPX_INFBOUND;
        upper = CPX_INFBOUND;
        break;
      case ColumnKind::fixed:
        upper = lower;
        break;
      default:
        break;
    }
    p.lb.push_back(lower);
    p.ub.push_back(upper);
    p.obj.push_back(percent(random) < 20 ? 0.0 : small(random));
    point.push_back(a + (upper > a ? std::min(width, upper - a) * 0.5 : 0.0));
  }
  for (int i = 0; i < rows; ++i) {
    std::vector<double> row(static_cast<size_t>(cols), 0.0);
    const double row_scale = percent(random) < 10 ? 1e3 : 1.0;  // coefficients up to about 1e4
    for (int j = 0; j < cols; ++j) {
      if (is_empty_kind(kinds[static_cast<size_t>(j)]) || percent(random) < 40) continue;
      row[static_cast<size_t>(j)] = small(random) * row_scale;
    }
    double activity = 0.0;
    for (int j = 0; j < cols; ++j) activity += row[static_cast<size_t>(j)] * point[static_cast<size_t>(j)];
    const char sense = "LGE"[random() % 3];
    // Mostly satisfied at the point; now and then moved past it.
    double offset = (random() % 5) * scale;
    if (percent(random) < 12) offset = -(1 + random() % 5) * scale;
    double rhs = activity;
    if (sense == 'L') rhs = activity + offset;
    if (sense == 'G') rhs = activity - offset;
    if (sense == 'E' && offset < 0) rhs = activity + offset;
    if (percent(random) < 5) rhs = sense == 'G' ? -CPX_INFBOUND : CPX_INFBOUND;
    if (sense == 'E' && std::abs(rhs) >= CPX_INFBOUND) rhs = activity;
    p.rows.push_back(row);
    p.sense += sense;
    p.rhs.push_back(rhs);
  }
  // One program in four gets a row and its contradiction: a x <= b and
  // a x >= b + gap.
  if (percent(random) < 25) {
    const std::vector<double> row = p.rows[random() % p.rows.size()];
    double activity = 0.0;
    for (int j = 0; j < cols; ++j) activity += row[static_cast<size_t>(j)] * point[static_cast<size_t>(j)];
    p.rows.push_back(row);
    p.sense += 'L';
    p.rhs.push_back(activity);
    p.rows.push_back(row);
    p.sense += 'G';
    p.rhs.push_back(activity + (1 + random() % 3) * scale);
  }
  return p;
}

// A pure integer program of up to four columns in [-3, 3], small enough to
// enumerate.
inline SmallLp random_integer_program(std::mt19937& random) {
  std::uniform_int_distribution<int> small(-5, 5);
  const int rows = 1 + static_cast<int>(random() % 4);
  const int cols = 1 + static_cast<int>(random() % 4);
  SmallLp p;
  p.objsense = random() % 2 == 0 ? CPX_MIN : CPX_MAX;
  std::vector<double> point;
  for (int j = 0; j < cols; ++j) {
    const double lower = -static_cast<double>(random() % 4);
    const double upper = static_cast<double>(random() % 4);
    p.lb.push_back(lower);
    p.ub.push_back(upper);
    p.obj.push_back(small(random));
    point.push_back(std::round((lower + upper) / 2));
    p.ctype += random() % 4 == 0 && lower == 0 && upper == 1 ? 'B' : 'I';
  }
  for (int i = 0; i < rows; ++i) {
    std::vector<double> row(static_cast<size_t>(cols));
    double activity = 0.0;
    for (int j = 0; j < cols; ++j) {
      row[static_cast<size_t>(j)] = small(random);
      activity += row[static_cast<size_t>(j)] * point[static_cast<size_t>(j)];
    }
    const char sense = "LGE"[random() % 3];
    // Fractional right-hand sides make the relaxation feasible where the
    // integers are not.
    const double shift = (random() % 7 - 2) * 0.5;
    p.rows.push_back(row);
    p.sense += sense;
    p.rhs.push_back(sense == 'G' ? activity - shift : activity + shift);
  }
  return p;
}

}  // namespace tarq_test
