// Internal records of the solver layer: the environment, its channels and the
// problem with the results of its last optimisation.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <ClpSimplex.hpp>
#include <CoinMessageHandler.hpp>

#include "plugins/cplex/layer/cpx_certificate.h"
#include "plugins/cplex/layer/cpx_layer.h"

namespace cpx_layer {

enum class ChannelKind { results, warning, error, log };

// Solver log destinations of one environment: the log file and the screen.
class LogSink {
 public:
  ~LogSink();
  bool open(const std::string& name, const char* mode);
  void close();
  const std::string& name() const { return name_; }
  void set_screen(bool on) { screen_ = on; }
  // True when something would be written anywhere.
  bool active() const { return file_ != nullptr || screen_; }
  void write(const char* text);
  void flush();

 private:
  FILE* file_ = nullptr;
  std::string name_;
  bool screen_ = false;
};

}  // namespace cpx_layer

struct cpxchannel {
  cpxenv* env = nullptr;
  cpx_layer::ChannelKind kind = cpx_layer::ChannelKind::log;
};

struct cpxenv {
  std::map<int, int> int_params;
  std::map<int, double> dbl_params;
  cpxchannel channels[4];
  cpx_layer::LogSink log;
  volatile int* terminate = nullptr;
  int forced_status = 0;  // test hook: status of the next optimisation
  // What the last refused program held (the text of the bad-number error);
  // written by the copy routines, which take the environment as const.
  mutable std::string refused_number;

  int int_param(int id) const;
  double dbl_param(int id) const;
};

namespace cpx_layer {

// One special ordered set of type 1.
struct SosSet {
  std::vector<int> members;
  std::vector<double> weights;
};

// Results of the last optimisation of a problem.
struct SolveResult {
  int status = 0;
  bool has_solution = false;  // primal values (and objective) exist
  bool has_duals = false;     // LP duals and reduced costs exist
  bool has_bound = false;     // MIP best bound exists
  std::vector<double> x;
  std::vector<double> pi;
  std::vector<double> dj;
  std::vector<double> row_activity;
  std::vector<double> farkas;  // row multipliers proving infeasibility
  std::vector<double> ray;     // column direction proving unboundedness
  std::string diagnosis;       // the condition an unproven answer failed
  double objective = 0.0;
  double best_bound = 0.0;
  int iterations = 0;
};

// What the conflict refiner found.
struct ConflictResult {
  bool found = false;
  int status = 0;
  std::vector<int> rows;
  std::vector<int> row_states;
  std::vector<int> columns;
  std::vector<int> column_states;
};

// Passes CLP and CBC messages to the environment's solver log. CBC clones
// handlers, so the only state is the environment pointer.
class LogHandler : public CoinMessageHandler {
 public:
  explicit LogHandler(cpxenv* env);
  CoinMessageHandler* clone() const override { return new LogHandler(*this); }
  int print() override;

 private:
  cpxenv* env_;
};
// Why an optimisation was stopped from outside the solver.
enum class StopReason { none, time_limit, terminate };

// Elapsed-time limit and terminate flag of one optimisation.
class StopWatch {
 public:
  explicit StopWatch(const cpxenv& env);
  // Polled by the solvers (also from CBC's threads): records and returns a
  // reason to stop.
  StopReason poll();
  StopReason reason() const { return reason_.load(); }
  double seconds_left() const;

 private:
  std::chrono::steady_clock::time_point deadline_;
  volatile int* terminate_;
  std::atomic<StopReason> reason_{StopReason::none};
};

// Installs a stop handler on a model for one solve and removes it after.
class StopGuard {
 public:
  StopGuard(ClpSimplex& model, StopWatch& watch);
  ~StopGuard();
  StopGuard(const StopGuard&) = delete;
  StopGuard& operator=(const StopGuard&) = delete;

 private:
  ClpSimplex& model_;
};

// CLP's barrier is never used: Debian's build aborts the process on some
// small infeasible programs and, without crossover, reports wrong optima.
enum class LpMethod { dual, primal };

// Columns in no row of a model, settled for one solve (see
// cpx_empty_columns.cpp): fixed at their best value while the solver runs
// and restored when this goes.
class EmptyColumns {
 public:
  explicit EmptyColumns(ClpSimplex& model);
  ~EmptyColumns();
  EmptyColumns(const EmptyColumns&) = delete;
  EmptyColumns& operator=(const EmptyColumns&) = delete;
  // A column whose lower bound exceeds its upper bound (-1 when none): the
  // program is infeasible without a solve.
  int crossed() const { return crossed_; }
  // Restores the bounds (and a matching basis state) of the fixed columns.
  void restore();
  // Turns an optimal answer into an unbounded one with its ray when a fixed
  // column's cost points at an infinite bound; true when it did.
  bool make_unbounded(SolveResult& result) const;

 private:
  struct Fixed {
    int column;
    double lower;
    double upper;
    double value;
  };
  struct Direction {
    int column;
    double direction;
  };
  ClpSimplex& model_;
  int crossed_ = -1;
  std::vector<Fixed> fixed_;
  std::vector<Direction> unbounded_;
};

}  // namespace cpx_layer

struct cpxcallbackcontext {
  double incumbent = TARQ_LAYER_NO_INCUMBENT;
  double bound = -TARQ_LAYER_NO_INCUMBENT;
};

struct cpxlp {
  explicit cpxlp(cpxenv* env) : log_handler(env) {}
  std::string name;
  cpx_layer::LogHandler log_handler;  // outlives the model that points to it
  ClpSimplex model;                // the program, and the warm state of the simplex
  std::vector<std::string> col_names;  // empty when none were given
  std::vector<std::string> row_names;
  std::vector<char> ctype;         // empty for an LP
  bool is_mip = false;
  bool basis_given = false;        // a basis was copied or read since the last solve
  bool warm = false;               // the model holds the basis of a previous solve
  std::vector<cpx_layer::SosSet> sos;
  CPXCALLBACKFUNC callback = nullptr;
  void* callback_handle = nullptr;
  CPXLONG callback_mask = 0;
  cpx_layer::SolveResult result;
  cpx_layer::ConflictResult conflict;

  int num_cols() const { return model.numberColumns(); }
  int num_rows() const { return model.numberRows(); }
  std::string col_name(int j) const;
  std::string row_name(int i) const;
  // A new program or type invalidates results, basis and conflict.
  void reset_results();
};

namespace cpx_layer {

// The program of a model as the certificate checks read it.
ProgramView view_of(const ClpSimplex& model);
// True unless the environment switched the certificate checks off.
bool checks_answers(const cpxenv& env);
// Looks for a proof that a program is infeasible or unbounded (a primal ray
// into r.ray, else a Farkas proof into r.farkas), on a copy of the model.
void find_dual_infeasibility_certificate(const ClpSimplex& model, SolveResult& r);
// Row multipliers of the program with every row made elastic (two unit-cost
// columns per row): a Farkas proof whenever the program is infeasible;
// empty when that program failed to solve.
std::vector<double> elastic_farkas(const ClpSimplex& model);
// The LP relaxation of a problem: its model with binary columns in [0, 1].
ClpSimplex relaxation(const cpxlp& lp);
// CBC takes an incumbent from its own scaled node solves, and one may miss a
// row by more than the answer check allows (2.3e-5 on a reservoir balance of
// 0.06 whose other columns are near 12). Solves the continuous columns again
// with the integer columns fixed at r.x rounded, and puts that point and its
// objective into r; false, leaving r unchanged, when that solve has no optimum.
bool polish_incumbent(const cpxenv& env, const cpxlp& lp, SolveResult& r);

// The numbers of a program in the CPX column form, as the copy routines get
// them (the arrays have passed the argument checks).
struct ProgramNumbers {
  int numcols;
  int numrows;
  const double* objective;
  const double* rhs;
  const char* sense;
  const int* matbeg;
  const int* matcnt;
  const int* matind;
  const double* matval;
  const double* lb;
  const double* ub;
  const double* rngval;
  const char* const* colname;
  const char* const* rowname;
};
// What makes the program unfit for the solver, naming the row or column and
// the number: a NaN anywhere, an objective or matrix coefficient above
// TARQ_LAYER_LARGEST_COEFFICIENT, a bound or right-hand side at the solver's
// infinity on a side where it is no limit but an impossible one. Empty when
// every number is fit.
std::string unfit_number(const ProgramNumbers& program);

// Converts a bound of the CPX convention (|v| >= 1e20 infinite) to CLP's.
double to_clp_bound(double value);
// Error code when env or lp is null, else 0.
int check(CPXCENVptr env, CPXCLPptr lp);
// Applies the environment's simplex parameters to the problem's model.
void apply_lp_params(const cpxenv& env, ClpSimplex& model);
// Attaches the problem's log handler to a model at the environment's log level.
void attach_log(const cpxenv& env, cpxlp& lp, ClpSimplex& model);
// Runs one LP optimisation and stores its results; 0 when it ran.
int solve_lp(cpxenv& env, cpxlp& lp, LpMethod method);
// CPX status of the model's last CLP run.
int map_clp_status(const ClpSimplex& model, LpMethod method, StopReason reason);
// Runs one MIP optimisation and stores its results; 0 when it ran, else the
// non-zero return of the progress callback.
int solve_mip(cpxenv& env, cpxlp& lp);
// Consumes the one-shot forced status of the test hook (0 when not armed).
int take_forced_status(cpxenv& env);

// LP text writer: rows selected by keep_row (all when empty); column bounds by
// keep_lb/keep_ub (all when empty; a dropped bound is infinite).
struct LpTextSelection {
  std::vector<char> keep_row;
  std::vector<char> keep_lb;
  std::vector<char> keep_ub;
};
int write_lp_text(const cpxlp& lp, const std::string& filename, const LpTextSelection& selection);

}  // namespace cpx_layer
