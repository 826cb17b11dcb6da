// Problem routines of the layer: creating, copying the program in, column
// types, special ordered sets, bases and the problem type.
#include <cmath>

#include "plugins/cplex/layer/cpx_internal.h"

using cpx_layer::check;
using cpx_layer::to_clp_bound;

// Fills a CLP model from a program in the CPX form and keeps beside it what the layer tracks
// itself: names, column types, special ordered sets and basis flags. CPXcreateprob makes the
// problem and CPXcopylpwnames loads the program, clearing what belonged to the one before; types,
// sets and a basis therefore have to be copied in afterwards. These copy routines check their
// arrays before they change the problem. Routines that change the program or its type end with
// reset_results, because earlier results no longer describe it.
std::string cpxlp::col_name(int j) const {
  if (j < static_cast<int>(col_names.size())) return col_names[static_cast<size_t>(j)];
  return "x" + std::to_string(j + 1);
}

// Falls back on a name counted from 1 when no row names were given, so row 0 becomes "c1".
std::string cpxlp::row_name(int i) const {
  if (i < static_cast<int>(row_names.size())) return row_names[static_cast<size_t>(i)];
  return "c" + std::to_string(i + 1);
}

// Assigning fresh objects drops the solution and the conflict together, so neither can outlive the
// program it was computed for. Copying a basis doesn't call this, since the program stays the
// same.
void cpxlp::reset_results() {
  result = cpx_layer::SolveResult{};
  conflict = cpx_layer::ConflictResult{};
}

namespace {

bool valid_sense(char sense) { return sense == 'L' || sense == 'G' || sense == 'E' || sense == 'R'; }

// Row bounds [lower, upper] of a row in the CPX form.
void row_bounds(char sense, double rhs, double range, double& lower, double& upper) {
  switch (sense) {
    case 'L':
      lower = -COIN_DBL_MAX;
      // An 'L' or 'G' row may have an infinite right-hand side on the side that means no limit, so
      // it goes through the bound conversion. 'E' and 'R' rows skip it, because unfit_number has
      // already refused anything but a finite value there.
      upper = to_clp_bound(rhs);
      break;
    case 'G':
      lower = to_clp_bound(rhs);
      upper = COIN_DBL_MAX;
      break;
    case 'E':
      lower = rhs;
      upper = rhs;
      break;
    default:  // 'R': the range runs from rhs to rhs + range
      // A negative range extends downwards, so the ends are swapped to keep lower <= upper: rhs 10
      // with range -4 gives [6, 10], with range 4 it gives [10, 14].
      lower = range >= 0 ? rhs : rhs + range;
      upper = range >= 0 ? rhs + range : rhs;
      break;
  }
}

// Checks only the shape of the arrays: counts, needed pointers, senses and indices. It has to pass
// before unfit_number runs, which follows matbeg, matcnt and matind without checks of its own.
// Null is accepted for the objective and the bounds, as CPXcopylpwnames has defaults for them.
int validate_program(int numcols, int numrows, int objsense, const double* objective, const double* rhs,
                     const char* sense, const int* matbeg, const int* matcnt, const int* matind,
                     const double* matval, const double* lb, const double* ub, const double* rngval) {
  if (numcols < 0 || numrows < 0) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  if (objsense != CPX_MIN && objsense != CPX_MAX) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  if (numrows > 0 && (rhs == nullptr || sense == nullptr)) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  if (numcols > 0 && (matbeg == nullptr || matcnt == nullptr)) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  (void)objective;
  (void)lb;
  (void)ub;
  for (int i = 0; i < numrows; ++i) {
    if (!valid_sense(sense[i])) return TARQ_LAYER_ERR_BAD_ARGUMENT;
    // Ranges are needed only once an 'R' row turns up; a program without one may pass null.
    if (sense[i] == 'R' && rngval == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  }
  for (int j = 0; j < numcols; ++j) {
    if (matbeg[j] < 0 || matcnt[j] < 0) return TARQ_LAYER_ERR_BAD_ARGUMENT;
    if (matcnt[j] > 0 && (matind == nullptr || matval == nullptr)) return TARQ_LAYER_ERR_BAD_ARGUMENT;
    // Each column is located by its own start and count, so columns may lie in any order and leave
    // gaps in matind and matval.
    for (int k = matbeg[j]; k < matbeg[j] + matcnt[j]; ++k) {
      if (matind[k] < 0 || matind[k] >= numrows) return TARQ_LAYER_ERR_BAD_ARGUMENT;
    }
  }
  return 0;
}

// A null array gives an empty vector, which col_name and row_name take as "no names given". A null
// entry becomes an empty string, so the positions still match the column or row numbers.
std::vector<std::string> copy_names(const char* const* names, int count) {
  std::vector<std::string> out;
  if (names == nullptr) return out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.emplace_back(names[i] != nullptr ? names[i] : "");
  return out;
}

// CLP keeps names of its own for the files it writes. A side given names
// hands the layer's copy over as it is; a side given none gets the names
// the layer makes up for it, and without any names CLP keeps its own.
void hand_names_to_clp(cpxlp& lp) {
  // Needs the loaded model and both name vectors, so CPXcopylpwnames calls it after setting them.
  if (lp.col_names.empty() && lp.row_names.empty()) return;
  const auto made_up = [](int count, const auto& name_of) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) names.push_back(name_of(k));
    return names;
  };
  std::vector<std::string> rows;
  std::vector<std::string> cols;
  // copyNames takes both sides at once, so the unnamed side must be filled too: named columns with
  // two unnamed rows send "c1" and "c2" along.
  if (lp.row_names.empty()) rows = made_up(lp.num_rows(), [&lp](int i) { return lp.row_name(i); });
  if (lp.col_names.empty()) cols = made_up(lp.num_cols(), [&lp](int j) { return lp.col_name(j); });
  lp.model.copyNames(lp.row_names.empty() ? rows : lp.row_names, lp.col_names.empty() ? cols : lp.col_names);
}

}  // namespace

CPXLPptr CPXcreateprob(CPXCENVptr env, int* status_p, const char* probname) {
  if (env == nullptr) {
    if (status_p) *status_p = TARQ_LAYER_ERR_NO_ENVIRONMENT;
    return nullptr;
  }
  // The problem keeps a pointer to its environment that isn't const, hence the cast. The caller
  // owns the new object and gives it back through CPXfreeprob.
  auto* lp = new cpxlp(const_cast<cpxenv*>(env));
  lp->name = probname != nullptr ? probname : "";
  if (status_p) *status_p = 0;
  return lp;
}

int CPXfreeprob(CPXCENVptr, CPXLPptr* lp_p) {
  if (lp_p == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  // Deleting null does nothing, and the caller's pointer is cleared afterwards, so freeing the
  // same variable twice is harmless.
  delete *lp_p;
  *lp_p = nullptr;
  return 0;
}

int CPXcopylpwnames(CPXCENVptr env, CPXLPptr lp, int numcols, int numrows, int objsense, const double* objective,
                    const double* rhs, const char* sense, const int* matbeg, const int* matcnt, const int* matind,
                    const double* matval, const double* lb, const double* ub, const double* rngval,
                    const char* const* colname, const char* const* rowname) {
  if (int code = check(env, lp)) return code;
  if (int code = validate_program(numcols, numrows, objsense, objective, rhs, sense, matbeg, matcnt, matind,
                                  matval, lb, ub, rngval)) {
    return code;
  }
  // The text is stored on every call that gets this far, so a program that passes also clears the
  // message of an earlier refusal.
  env->refused_number = cpx_layer::unfit_number(
      {numcols, numrows, objective, rhs, sense, matbeg, matcnt, matind, matval, lb, ub, rngval, colname, rowname});
  if (!env->refused_number.empty()) return TARQ_LAYER_ERR_BAD_NUMBER;
  const auto n = static_cast<size_t>(numcols);
  const auto m = static_cast<size_t>(numrows);
  // These are the values for arrays left null: lower bound 0, no upper bound and cost 0.
  std::vector<double> col_lower(n, 0.0), col_upper(n, COIN_DBL_MAX), cost(n, 0.0);
  for (size_t j = 0; j < n; ++j) {
    if (lb) col_lower[j] = to_clp_bound(lb[j]);
    if (ub) col_upper[j] = to_clp_bound(ub[j]);
    if (objective) cost[j] = objective[j];
  }
  std::vector<double> row_lower(m), row_upper(m);
  for (size_t i = 0; i < m; ++i) {
    row_bounds(sense[i], rhs[i], rngval ? rngval[i] : 0.0, row_lower[i], row_upper[i]);
  }
  // CLP wants non-null matrix arrays even for an empty program.
  const int empty_int = 0;
  const double empty_double = 0.0;
  // Stands in for both the starts and the lengths when there are no columns; the extra element
  // keeps data() non-null even then.
  std::vector<int> zero_starts(n + 1, 0);
  lp->model.loadProblem(numcols, numrows, numcols > 0 ? matbeg : zero_starts.data(),
                        matind ? matind : &empty_int, matval ? matval : &empty_double,
                        numcols > 0 ? matcnt : zero_starts.data(), col_lower.data(), col_upper.data(), cost.data(),
                        row_lower.data(), row_upper.data());
  // CLP takes the direction as a factor, -1 for maximizing, so the costs are loaded with their
  // signs unchanged. The writers read the sense back from this factor.
  lp->model.setOptimizationDirection(objsense == CPX_MAX ? -1.0 : 1.0);
  lp->col_names = copy_names(colname, numcols);
  lp->row_names = copy_names(rowname, numrows);
  hand_names_to_clp(*lp);
  // Types, sets and basis flags refer to columns and rows of the previous program, so they can't
  // be carried over, even when the new one has the same size.
  lp->ctype.clear();
  lp->is_mip = false;
  lp->sos.clear();
  lp->basis_given = false;
  lp->warm = false;
  lp->reset_results();
  return 0;
}

int CPXcopylp(CPXCENVptr env, CPXLPptr lp, int numcols, int numrows, int objsense, const double* objective,
              const double* rhs, const char* sense, const int* matbeg, const int* matcnt, const int* matind,
              const double* matval, const double* lb, const double* ub, const double* rngval) {
  return CPXcopylpwnames(env, lp, numcols, numrows, objsense, objective, rhs, sense, matbeg, matcnt, matind,
                         matval, lb, ub, rngval, nullptr, nullptr);
}

// Replaces all sets at once. They are built in a local vector first, so a fault in a later set
// leaves the old ones in place. Zero sets clear the list but don't turn a mixed integer problem
// back into a linear one.
int CPXcopysos(CPXCENVptr env, CPXLPptr lp, int numsos, int numsosnz, const char* sostype, const int* sosbeg,
               const int* sosind, const double* soswt, const char* const*) {
  if (int code = check(env, lp)) return code;
  if (numsos < 0 || numsosnz < 0) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  if (numsos > 0 && (sostype == nullptr || sosbeg == nullptr || sosind == nullptr)) {
    return TARQ_LAYER_ERR_BAD_ARGUMENT;
  }
  std::vector<cpx_layer::SosSet> sets;
  for (int s = 0; s < numsos; ++s) {
    // Only sets of type 1 are taken; any other type refuses the whole call.
    if (sostype[s] != '1') return TARQ_LAYER_ERR_BAD_ARGUMENT;
    const int begin = sosbeg[s];
    // A set ends where the next begins, and the last one ends at numsosnz: starts {0, 2} with 5
    // entries give the ranges [0, 2) and [2, 5).
    const int end = s + 1 < numsos ? sosbeg[s + 1] : numsosnz;
    if (begin < 0 || end < begin || end > numsosnz) return TARQ_LAYER_ERR_BAD_ARGUMENT;
    cpx_layer::SosSet set;
    for (int k = begin; k < end; ++k) {
      if (sosind[k] < 0 || sosind[k] >= lp->num_cols()) return TARQ_LAYER_ERR_BAD_ARGUMENT;
      set.members.push_back(sosind[k]);
      // Without weights the members are weighted 1, 2, 3 and so on within their set, which keeps
      // the order given.
      set.weights.push_back(soswt ? soswt[k] : static_cast<double>(k - begin + 1));
    }
    sets.push_back(std::move(set));
  }
  lp->sos = std::move(sets);
  if (!lp->sos.empty()) lp->is_mip = true;
  lp->reset_results();
  return 0;
}

int CPXcopyctype(CPXCENVptr env, CPXLPptr lp, const char* xctype) {
  if (int code = check(env, lp)) return code;
  const int n = lp->num_cols();
  if (n > 0 && xctype == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  for (int j = 0; j < n; ++j) {
    if (xctype[j] != 'C' && xctype[j] != 'B' && xctype[j] != 'I') return TARQ_LAYER_ERR_BAD_CTYPE;
  }
  lp->ctype.assign(xctype, xctype + n);
  // Copying types makes the problem mixed integer even if every column is 'C'.
  lp->is_mip = true;
  lp->reset_results();
  return 0;
}

int CPXgetnumbin(CPXCENVptr env, CPXCLPptr lp) {
  // The return value is a count, so an error can't be told apart from having no binaries: both
  // give 0. The same holds for the column and row counts below.
  if (check(env, lp)) return 0;
  int count = 0;
  for (char type : lp->ctype) count += type == 'B' ? 1 : 0;
  return count;
}

int CPXgetnumcols(CPXCENVptr env, CPXCLPptr lp) { return check(env, lp) ? 0 : lp->num_cols(); }

int CPXgetnumrows(CPXCENVptr env, CPXCLPptr lp) { return check(env, lp) ? 0 : lp->num_rows(); }

namespace {

// A bound status is given only where that bound is finite. With bounds (-inf, 4] the state
// CPX_AT_LOWER therefore becomes atUpperBound, and a column without bounds becomes isFree.
ClpSimplex::Status column_status(int cpx_state, double lower, double upper) {
  switch (cpx_state) {
    case CPX_BASIC:
      return ClpSimplex::basic;
    case CPX_AT_UPPER:
      return upper < COIN_DBL_MAX ? ClpSimplex::atUpperBound : ClpSimplex::isFree;
    case CPX_FREE_SUPER:
      return ClpSimplex::superBasic;
    default:
      if (lower > -COIN_DBL_MAX) return ClpSimplex::atLowerBound;
      return upper < COIN_DBL_MAX ? ClpSimplex::atUpperBound : ClpSimplex::isFree;
  }
}

// A row slack "at lower" in the CPX sense leaves an 'L' row at its upper side
// (right-hand side) and a 'G' row at its lower side.
ClpSimplex::Status row_status(int cpx_state, double lower, double upper) {
  if (cpx_state == CPX_BASIC) return ClpSimplex::basic;
  const bool at_rhs = cpx_state != CPX_AT_UPPER;
  // A row with one finite side can rest only there, so the given state matters only for rows with
  // two different finite sides: in [2, 5], CPX_AT_LOWER picks 2 and CPX_AT_UPPER picks 5.
  if (lower <= -COIN_DBL_MAX) return upper < COIN_DBL_MAX ? ClpSimplex::atUpperBound : ClpSimplex::isFree;
  if (upper >= COIN_DBL_MAX) return ClpSimplex::atLowerBound;
  if (lower == upper) return ClpSimplex::isFixed;
  return at_rhs ? ClpSimplex::atLowerBound : ClpSimplex::atUpperBound;
}

}  // namespace

// Either array may be null, which leaves that part of the basis untouched. Both are checked before
// the first status is set, so a bad row state can't leave half a basis behind.
int CPXcopybase(CPXCENVptr env, CPXLPptr lp, const int* cstat, const int* rstat) {
  if (int code = check(env, lp)) return code;
  auto valid = [](const int* states, int count) {
    for (int k = 0; states != nullptr && k < count; ++k) {
      if (states[k] < CPX_AT_LOWER || states[k] > CPX_FREE_SUPER) return false;
    }
    return true;
  };
  if (!valid(cstat, lp->num_cols()) || !valid(rstat, lp->num_rows())) return TARQ_LAYER_ERR_BAD_BASIS;
  ClpSimplex& model = lp->model;
  // The status array must exist before single statuses can be written into it.
  if (model.statusArray() == nullptr) model.createStatus();
  const double* col_lower = model.columnLower();
  const double* col_upper = model.columnUpper();
  const double* row_lower = model.rowLower();
  const double* row_upper = model.rowUpper();
  double* col_value = model.primalColumnSolution();
  for (int j = 0; cstat != nullptr && j < lp->num_cols(); ++j) {
    ClpSimplex::Status status = column_status(cstat[j], col_lower[j], col_upper[j]);
    model.setColumnStatus(j, status);
    // A nonbasic column sits on its bound, so its value is moved there to agree with the new
    // status. Basic, free and superbasic columns keep the value they had.
    if (status == ClpSimplex::atLowerBound) col_value[j] = col_lower[j];
    if (status == ClpSimplex::atUpperBound) col_value[j] = col_upper[j];
  }
  for (int i = 0; rstat != nullptr && i < lp->num_rows(); ++i) {
    model.setRowStatus(i, row_status(rstat[i], row_lower[i], row_upper[i]));
  }
  lp->basis_given = true;
  return 0;
}

int CPXreadcopybase(CPXCENVptr env, CPXLPptr lp, const char* filename) {
  if (int code = check(env, lp)) return code;
  if (filename == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  // Opening the file first separates one that can't be read from one that can be read but holds no
  // usable basis; the two have different error codes.
  if (FILE* probe = std::fopen(filename, "r")) {
    std::fclose(probe);
  } else {
    return TARQ_LAYER_ERR_FILE_OPEN;
  }
  if (lp->model.readBasis(filename) < 0) return TARQ_LAYER_ERR_FILE_FORMAT;
  lp->basis_given = true;
  return 0;
}

int CPXmbasewrite(CPXCENVptr env, CPXCLPptr lp, const char* filename) {
  if (int code = check(env, lp)) return code;
  if (filename == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  // There is something to write only after a basis was given or the warm flag was set; loading a
  // program clears both.
  if (!lp->warm && !lp->basis_given) return TARQ_LAYER_ERR_NO_BASIS;
  // Opening for writing creates or empties the file, so its old contents are gone even if
  // writeBasis fails afterwards.
  if (FILE* probe = std::fopen(filename, "w")) {
    std::fclose(probe);
  } else {
    return TARQ_LAYER_ERR_FILE_OPEN;
  }
  // The arguments ask for a basis without solution values, in CLP's standard number format.
  return lp->model.writeBasis(filename, false, 0) == 0 ? 0 : TARQ_LAYER_ERR_FILE_OPEN;
}

// Going to a linear program drops types and sets but leaves the bounds alone. The fixed type
// writes the incumbent into the model's bounds, and switching back to MILP doesn't bring the old
// bounds back.
int CPXchgprobtype(CPXCENVptr env, CPXLPptr lp, int type) {
  if (int code = check(env, lp)) return code;
  switch (type) {
    case CPXPROB_LP:
      lp->ctype.clear();
      lp->sos.clear();
      lp->is_mip = false;
      break;
    case CPXPROB_MILP:
      // Existing types are kept; only a problem without any gets 'C' for every column, so the
      // switch alone demands no integrality.
      if (lp->ctype.empty()) lp->ctype.assign(static_cast<size_t>(lp->num_cols()), 'C');
      lp->is_mip = true;
      break;
    case CPXPROB_FIXEDMILP: {
      if (!lp->is_mip) return TARQ_LAYER_ERR_NOT_MIP;
      if (!lp->result.has_solution) return TARQ_LAYER_ERR_NO_INCUMBENT;
      for (size_t j = 0; j < lp->ctype.size(); ++j) {
        if (lp->ctype[j] == 'C') continue;
        // A solver returns integers only within a tolerance. Rounding turns 2.9999999 into 3, so
        // the column is fixed at a whole number.
        const double value = std::round(lp->result.x[j]);
        lp->model.setColumnLower(static_cast<int>(j), value);
        lp->model.setColumnUpper(static_cast<int>(j), value);
      }
      // Members of special ordered sets that are zero in the incumbent stay zero.
      for (const cpx_layer::SosSet& set : lp->sos) {
        for (int member : set.members) {
          if (lp->result.x[static_cast<size_t>(member)] == 0.0) {
            lp->model.setColumnLower(member, 0.0);
            lp->model.setColumnUpper(member, 0.0);
          }
        }
      }
      lp->ctype.clear();
      lp->sos.clear();
      lp->is_mip = false;
      lp->warm = false;
      break;
    }
    default:
      return TARQ_LAYER_ERR_BAD_ARGUMENT;
  }
  // Has to come last, since the fixed case reads the incumbent from these results.
  lp->reset_results();
  return 0;
}
