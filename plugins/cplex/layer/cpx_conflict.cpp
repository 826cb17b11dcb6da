// Conflict refiner: an irreducible infeasible subsystem of rows and column
// bounds of an infeasible LP (or of the LP relaxation of a MIP).
//
// The Farkas ray of the infeasible program seeds a small candidate set; a
// deletion filter then drops every member whose removal keeps the candidate
// system infeasible. Each member that stays made the system feasible when it
// was dropped, so dropping it from the final (smaller) system does as well:
// the result is irreducible.
//
// Every verdict of the filter is proven, not taken from the solver: a
// warm-started dual simplex sometimes calls a feasible system infeasible,
// and one wrong verdict drops a needed member. "Infeasible" needs a Farkas
// proof and "feasible" a point that satisfies the system; a verdict without
// its proof is sought again from a cold start, and a member whose removal
// cannot be decided either way leaves no conflict at all (with the reason in
// the solver log) rather than one that may not hold.
#include <algorithm>
#include <cmath>

#include "plugins/cplex/layer/cpx_internal.h"

namespace cpx_layer {

namespace {

bool shows_infeasibility(int status) {
  return status == CPX_STAT_INFEASIBLE || status == CPX_STAT_INForUNBD || status == CPXMIP_INFEASIBLE ||
         status == CPXMIP_INForUNBD;
}

enum class MemberKind { row, lower, upper };

enum class Verdict { infeasible, feasible, unknown };

struct Member {
  MemberKind kind;
  int index;  // row or column of the candidate model
  double saved;
  bool tested = false;
  bool active = true;
};

class Refiner {
 public:
  Refiner(cpxenv& env, const cpxlp& lp) : lp_(lp), quiet_(&env), watch_(env) { quiet_.setLogLevel(0); }

  ConflictResult run() {
    ConflictResult result;
    if (crossed_bounds(result)) return result;
    ClpSimplex whole = relaxation(lp_);
    prepare_feasibility_model(whole);
    StopGuard whole_guard(whole, watch_);
    const Verdict verdict = decide(whole);
    if (verdict != Verdict::infeasible) {
      if (verdict == Verdict::unknown && watch_.reason() == StopReason::none) {
        unproven_ = "the program could not be proven infeasible";
      }
      return result;
    }
    std::vector<int> seed_rows = ray_rows(whole);
    if (!build_candidates(whole, seed_rows) && !build_candidates(whole, all_rows())) {
      if (watch_.reason() == StopReason::none) unproven_ = "no infeasible candidate system was found";
      return result;
    }
    filter();
    if (!unproven_.empty()) return result;
    collect(result);
    return result;
  }

  // Why no conflict was found although the program is infeasible ("" when
  // a conflict was found or the program is not infeasible).
  const std::string& unproven() const { return unproven_; }

 private:
  // A column with crossed bounds is a conflict of its own.
  bool crossed_bounds(ConflictResult& result) const {
    for (int j = 0; j < lp_.num_cols(); ++j) {
      if (lp_.model.columnLower()[j] <= lp_.model.columnUpper()[j]) continue;
      result.found = true;
      result.status = CPX_STAT_CONFLICT_MINIMAL;
      result.columns.push_back(j);
      result.column_states.push_back(CPX_CONFLICT_MEMBER);
      return true;
    }
    return false;
  }

  void prepare_feasibility_model(ClpSimplex& model) {
    model.passInMessageHandler(&quiet_);
    model.setLogLevel(0);
    model.setOptimizationDirection(1.0);
    for (int j = 0; j < model.numberColumns(); ++j) model.setObjectiveCoefficient(j, 0.0);
    model.allSlackBasis(true);
  }

  // The verdict of one simplex run on the model, when its proof holds.
  Verdict proven_verdict(ClpSimplex& model, bool cold, bool primal) {
    if (cold) model.allSlackBasis(true);
    if (primal) {
      model.primal();
    } else {
      model.dual();
    }
    if (model.status() == 0) {
      const std::vector<double> x(model.primalColumnSolution(),
                                  model.primalColumnSolution() + model.numberColumns());
      if (check_primal_feasible(view_of(model), x).proven()) return Verdict::feasible;
    }
    if (model.status() == 1) {
      double* ray = model.infeasibilityRay(false);
      std::vector<double> y;
      if (ray != nullptr) y.assign(ray, ray + model.numberRows());
      delete[] ray;
      if (check_farkas(view_of(model), y).proven()) return Verdict::infeasible;
      if (check_farkas(view_of(model), elastic_farkas(model)).proven()) return Verdict::infeasible;
    }
    return Verdict::unknown;
  }

  // Warm dual first; a verdict without proof is sought again cold, by the
  // dual and then the primal simplex.
  Verdict decide(ClpSimplex& model) {
    Verdict verdict = proven_verdict(model, false, false);
    if (verdict == Verdict::unknown && watch_.poll() == StopReason::none) {
      verdict = proven_verdict(model, true, false);
    }
    if (verdict == Verdict::unknown && watch_.poll() == StopReason::none) {
      verdict = proven_verdict(model, true, true);
      // The primal simplex gives no Farkas proof: the dual goes on from it.
      if (model.status() == 1 && verdict == Verdict::unknown) verdict = proven_verdict(model, false, false);
    }
    return verdict;
  }

  std::vector<int> all_rows() const {
    std::vector<int> rows(static_cast<size_t>(lp_.num_rows()));
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
    return rows;
  }

  // Rows with a non-zero multiplier in the Farkas ray of the infeasible model.
  std::vector<int> ray_rows(const ClpSimplex& model) const {
    std::vector<int> rows;
    double* ray = model.infeasibilityRay(false);
    if (ray == nullptr) return all_rows();
    double largest = 0.0;
    for (int i = 0; i < model.numberRows(); ++i) largest = std::max(largest, std::abs(ray[i]));
    for (int i = 0; i < model.numberRows(); ++i) {
      if (std::abs(ray[i]) > 1e-9 * largest) rows.push_back(i);
    }
    delete[] ray;
    return rows.empty() ? all_rows() : rows;
  }

  // Candidate model of the given rows and the columns in them; true when it
  // is infeasible on its own.
  bool build_candidates(const ClpSimplex& whole, const std::vector<int>& rows) {
    std::vector<char> used(static_cast<size_t>(whole.numberColumns()), 0);
    const CoinPackedMatrix& matrix = *whole.matrix();
    const int* start = matrix.getVectorStarts();
    const int* length = matrix.getVectorLengths();
    const int* index = matrix.getIndices();
    std::vector<char> in_rows(static_cast<size_t>(whole.numberRows()), 0);
    for (int i : rows) in_rows[static_cast<size_t>(i)] = 1;
    columns_.clear();
    for (int j = 0; j < whole.numberColumns(); ++j) {
      for (int k = start[j]; k < start[j] + length[j]; ++k) {
        if (in_rows[static_cast<size_t>(index[k])]) {
          columns_.push_back(j);
          break;
        }
      }
    }
    rows_ = rows;
    model_ = std::make_unique<ClpSimplex>(&whole, static_cast<int>(rows_.size()), rows_.data(),
                                          static_cast<int>(columns_.size()), columns_.data());
    model_->passInMessageHandler(&quiet_);
    model_->setLogLevel(0);
    if (solve() != Verdict::infeasible) return false;
    members_.clear();
    for (int i = 0; i < model_->numberRows(); ++i) members_.push_back({MemberKind::row, i, 0.0});
    for (int j = 0; j < model_->numberColumns(); ++j) {
      if (model_->columnLower()[j] > -COIN_DBL_MAX) members_.push_back({MemberKind::lower, j, 0.0});
      if (model_->columnUpper()[j] < COIN_DBL_MAX) members_.push_back({MemberKind::upper, j, 0.0});
    }
    return true;
  }

  Verdict solve() {
    StopGuard guard(*model_, watch_);
    return decide(*model_);
  }

  void drop(Member& member) {
    switch (member.kind) {
      case MemberKind::row:
        row_saved_ = {model_->rowLower()[member.index], model_->rowUpper()[member.index]};
        model_->setRowBounds(member.index, -COIN_DBL_MAX, COIN_DBL_MAX);
        break;
      case MemberKind::lower:
        member.saved = model_->columnLower()[member.index];
        model_->setColumnLower(member.index, -COIN_DBL_MAX);
        break;
      case MemberKind::upper:
        member.saved = model_->columnUpper()[member.index];
        model_->setColumnUpper(member.index, COIN_DBL_MAX);
        break;
    }
  }

  void restore(const Member& member) {
    switch (member.kind) {
      case MemberKind::row:
        model_->setRowBounds(member.index, row_saved_.first, row_saved_.second);
        break;
      case MemberKind::lower:
        model_->setColumnLower(member.index, member.saved);
        break;
      case MemberKind::upper:
        model_->setColumnUpper(member.index, member.saved);
        break;
    }
  }

  void filter() {
    for (Member& member : members_) {
      if (watch_.poll() != StopReason::none) {
        aborted_ = true;
        return;
      }
      drop(member);
      const Verdict verdict = solve();
      if (verdict != Verdict::infeasible && watch_.reason() != StopReason::none) {
        restore(member);
        aborted_ = true;
        return;
      }
      if (verdict == Verdict::unknown) {
        restore(member);
        unproven_ = "whether a member is needed could not be proven";
        return;
      }
      member.tested = true;
      if (verdict == Verdict::infeasible) {
        member.active = false;
      } else {
        restore(member);
      }
    }
  }

  void collect(ConflictResult& result) const {
    result.found = true;
    result.status = aborted_ ? CPX_STAT_CONFLICT_ABORT : CPX_STAT_CONFLICT_MINIMAL;
    std::map<int, int> column_state;
    for (const Member& member : members_) {
      if (!member.active) continue;
      if (member.kind == MemberKind::row) {
        result.rows.push_back(rows_[static_cast<size_t>(member.index)]);
        result.row_states.push_back(member.tested ? CPX_CONFLICT_MEMBER : CPX_CONFLICT_POSSIBLE_MEMBER);
        continue;
      }
      const int column = columns_[static_cast<size_t>(member.index)];
      const bool lower = member.kind == MemberKind::lower;
      int state = member.tested ? (lower ? CPX_CONFLICT_LB : CPX_CONFLICT_UB)
                                : (lower ? CPX_CONFLICT_POSSIBLE_LB : CPX_CONFLICT_POSSIBLE_UB);
      auto found = column_state.find(column);
      if (found != column_state.end()) {
        // Both bounds of a column belong to the conflict.
        const bool both_tested = member.tested && found->second >= CPX_CONFLICT_MEMBER;
        state = both_tested ? CPX_CONFLICT_MEMBER : CPX_CONFLICT_POSSIBLE_MEMBER;
      }
      column_state[column] = state;
    }
    std::vector<std::pair<int, int>> rows;
    for (size_t k = 0; k < result.rows.size(); ++k) rows.emplace_back(result.rows[k], result.row_states[k]);
    std::sort(rows.begin(), rows.end());
    result.rows.clear();
    result.row_states.clear();
    for (const auto& [row, state] : rows) {
      result.rows.push_back(row);
      result.row_states.push_back(state);
    }
    for (const auto& [column, state] : column_state) {
      result.columns.push_back(column);
      result.column_states.push_back(state);
    }
  }

  const cpxlp& lp_;
  LogHandler quiet_;
  StopWatch watch_;
  std::vector<int> rows_;
  std::vector<int> columns_;
  std::unique_ptr<ClpSimplex> model_;
  std::vector<Member> members_;
  std::pair<double, double> row_saved_;
  bool aborted_ = false;
  std::string unproven_;
};

}  // namespace

}  // namespace cpx_layer

int CPXrefineconflictext(CPXCENVptr env, CPXLPptr lp, CPXLONG grpcnt, CPXLONG, const double*, const CPXLONG*,
                         const int*, const char*) {
  if (int code = cpx_layer::check(env, lp)) return code;
  lp->conflict = cpx_layer::ConflictResult{};
  if (grpcnt != 0) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  if (!cpx_layer::shows_infeasibility(lp->result.status)) return 0;
  cpx_layer::Refiner refiner(*const_cast<cpxenv*>(env), *lp);
  lp->conflict = refiner.run();
  if (refiner.unproven().empty()) return 0;
  const_cast<cpxenv*>(env)->log.write(("No conflict: " + refiner.unproven() + ".\n").c_str());
  return TARQ_LAYER_ERR_CONFLICT_UNPROVEN;
}

int CPXgetconflictnumgroups(CPXCENVptr env, CPXCLPptr lp) {
  if (cpx_layer::check(env, lp) || !lp->conflict.found) return 0;
  return static_cast<int>(lp->conflict.rows.size() + lp->conflict.columns.size());
}

int CPXclpwrite(CPXCENVptr env, CPXCLPptr lp, const char* filename) {
  if (int code = cpx_layer::check(env, lp)) return code;
  if (filename == nullptr || filename[0] == '\0') return TARQ_LAYER_ERR_BAD_ARGUMENT;
  if (!lp->conflict.found) return TARQ_LAYER_ERR_NO_CONFLICT;
  cpx_layer::LpTextSelection selection;
  selection.keep_row.assign(static_cast<size_t>(lp->num_rows()), 0);
  selection.keep_lb.assign(static_cast<size_t>(lp->num_cols()), 0);
  selection.keep_ub.assign(static_cast<size_t>(lp->num_cols()), 0);
  const cpx_layer::ConflictResult& c = lp->conflict;
  for (int row : c.rows) selection.keep_row[static_cast<size_t>(row)] = 1;
  for (size_t k = 0; k < c.columns.size(); ++k) {
    const auto column = static_cast<size_t>(c.columns[k]);
    const int state = c.column_states[k];
    const bool lower = state == CPX_CONFLICT_LB || state == CPX_CONFLICT_POSSIBLE_LB;
    const bool upper = state == CPX_CONFLICT_UB || state == CPX_CONFLICT_POSSIBLE_UB;
    const bool both = !lower && !upper;
    selection.keep_lb[column] = lower || both;
    selection.keep_ub[column] = upper || both;
  }
  return cpx_layer::write_lp_text(*lp, filename, selection);
}

int CPXgetconflict(CPXCENVptr env, CPXCLPptr lp, int* confstat_p, int* rowind, int* rowbdstat, int* confnumrows_p,
                   int* colind, int* colbdstat, int* confnumcols_p) {
  if (int code = cpx_layer::check(env, lp)) return code;
  const cpx_layer::ConflictResult& c = lp->conflict;
  if (!c.found) return TARQ_LAYER_ERR_NO_CONFLICT;
  if (confstat_p) *confstat_p = c.status;
  if (confnumrows_p) *confnumrows_p = static_cast<int>(c.rows.size());
  if (confnumcols_p) *confnumcols_p = static_cast<int>(c.columns.size());
  if (rowind) std::copy(c.rows.begin(), c.rows.end(), rowind);
  if (rowbdstat) std::copy(c.row_states.begin(), c.row_states.end(), rowbdstat);
  if (colind) std::copy(c.columns.begin(), c.columns.end(), colind);
  if (colbdstat) std::copy(c.column_states.begin(), c.column_states.end(), colbdstat);
  return 0;
}
