/*
 * Solves the split in closed form. The term q|q| is a different quadratic for each pair of flow
 * signs, so TARQ_split_junction_flow sets up one case per pair with Q - q1 in place of q2. root_of
 * solves a case and keeps a root only if its signs are those the case assumed, and the first such
 * root is written.
 */
#include "objects/junction/junction_split.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// One sign case of the split: the signs q1 and q2 must have (zero counts as
// either), and the quadratic in q1 it reduces to.
struct SignCase {
  int sign_1;
  int sign_2;
  double a;
  double b;
  double c;
};

bool has_sign(double q, int sign) { return sign > 0 ? q >= 0.0 : q <= 0.0; }

bool accepted(const SignCase& sign_case, double q1, double Q) {
  return has_sign(q1, sign_case.sign_1) && has_sign(Q - q1, sign_case.sign_2);
}

std::optional<double> root_of(const SignCase& sign_case, double Q) {
  const double a = sign_case.a;
  const double b = sign_case.b;
  const double c = sign_case.c;
  if (a != 0.0) {
    const double d = b * b - 4.0 * a * c;
    if (d < 0.0) return std::nullopt;
    for (const double root : {(-b + std::sqrt(d)) / (2.0 * a), (-b - std::sqrt(d)) / (2.0 * a)}) {
      if (accepted(sign_case, root, Q)) return root;
    }
    return std::nullopt;
  }
  // With equal loss factors the square term drops out of the cases with like signs, leaving a
  // linear equation.
  if (b != 0.0) {
    const double root = -c / b;
    return accepted(sign_case, root, Q) ? std::optional<double>(root) : std::nullopt;
  }
  return 0.0;
}

void write(double* q1, double* q2, double flow_1, double Q) {
  if (q1 != nullptr) *q1 = flow_1;
  if (q2 != nullptr) *q2 = Q - flow_1;
}

}  // namespace

void TARQ_split_junction_flow(double* q1, double* q2, double dH, double Q, double k1, double k2) {
  if (k1 == 0.0 && k2 == 0.0) {
    write(q1, q2, Q / 2.0, Q);
    return;
  }
  // For dH = 0, Q = 10 and k1 = k2 = 1 the first two cases have a negative discriminant (400 -
  // 800); the third is 20 q1 - 100 = 0, so both flows are 5.
  const std::array<SignCase, 4> cases = {{
      {+1, -1, k1 + k2, -2.0 * k2 * Q, k2 * Q * Q - dH},
      {-1, +1, k1 + k2, -2.0 * k2 * Q, k2 * Q * Q + dH},
      {+1, +1, k1 - k2, 2.0 * k2 * Q, -k2 * Q * Q - dH},
      {-1, -1, k1 - k2, 2.0 * k2 * Q, -k2 * Q * Q + dH},
  }};
  for (const SignCase& sign_case : cases) {
    if (const std::optional<double> root = root_of(sign_case, Q)) {
      // A = B = 0 accepts q1 = 0 and q2 = 0 together.
      if (sign_case.a == 0.0 && sign_case.b == 0.0) {
        if (q1 != nullptr) *q1 = 0.0;
        if (q2 != nullptr) *q2 = 0.0;
        return;
      }
      write(q1, q2, *root, Q);
      return;
    }
  }
  std::fputs("Warning! No q1 solution found for junction in simulation! Returning random flow...", stdout);
}
