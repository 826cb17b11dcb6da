// Columns in no row, settled before an LP solve. CLP answers wrongly on
// them: a column whose cost points at an infinite bound makes the program
// unbounded, but the dual simplex calls it infeasible and the primal one
// optimal at 0. Such a column cannot interact with any other, so its best
// value is known beforehand.
#include <cmath>

#include "plugins/cplex/layer/cpx_internal.h"

namespace cpx_layer {

namespace {

bool has_coefficients(const CoinPackedMatrix& matrix, int column) {
  const CoinBigIndex start = matrix.getVectorStarts()[column];
  const double* value = matrix.getElements();
  for (CoinBigIndex k = start; k < start + matrix.getVectorLengths()[column]; ++k) {
    if (value[k] != 0.0) return true;
  }
  return false;
}

}  // namespace

EmptyColumns::EmptyColumns(ClpSimplex& model) : model_(model) {
  const int n = model.numberColumns();
  const double* lower = model.columnLower();
  const double* upper = model.columnUpper();
  for (int j = 0; j < n; ++j) {
    if (lower[j] > upper[j] && crossed_ < 0) crossed_ = j;
  }
  if (crossed_ >= 0) return;
  const CoinPackedMatrix& matrix = *model.matrix();
  for (int j = 0; j < n; ++j) {
    if (has_coefficients(matrix, j)) continue;
    // Cost of the minimising form: positive pulls the column down.
    const double cost = model.optimizationDirection() * model.objective()[j];
    const bool lower_finite = lower[j] > -COIN_DBL_MAX;
    const bool upper_finite = upper[j] < COIN_DBL_MAX;
    double value = lower_finite ? lower[j] : (upper_finite ? upper[j] : 0.0);
    if (cost > 0.0 && !lower_finite) unbounded_.push_back({j, -1.0});
    if (cost < 0.0) {
      if (upper_finite) value = upper[j];
      else unbounded_.push_back({j, 1.0});
    }
    fixed_.push_back({j, lower[j], upper[j], value});
  }
  for (const Fixed& f : fixed_) model.setColumnBounds(f.column, f.value, f.value);
}

EmptyColumns::~EmptyColumns() { restore(); }

void EmptyColumns::restore() {
  for (const Fixed& f : fixed_) {
    model_.setColumnBounds(f.column, f.lower, f.upper);
    if (model_.statusArray() == nullptr) continue;
    ClpSimplex::Status state = ClpSimplex::isFree;
    if (f.value == f.lower) state = ClpSimplex::atLowerBound;
    else if (f.value == f.upper) state = ClpSimplex::atUpperBound;
    model_.setColumnStatus(f.column, state);
  }
  fixed_.clear();
}

bool EmptyColumns::make_unbounded(SolveResult& result) const {
  if (unbounded_.empty()) return false;
  if (result.status != CPX_STAT_OPTIMAL && result.status != CPX_STAT_OPTIMAL_INFEAS) return false;
  result.status = CPX_STAT_UNBOUNDED;
  result.ray.assign(static_cast<size_t>(model_.numberColumns()), 0.0);
  result.ray[static_cast<size_t>(unbounded_.front().column)] = unbounded_.front().direction;
  return true;
}

}  // namespace cpx_layer
