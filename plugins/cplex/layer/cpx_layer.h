// Our solver layer: the small set of CPX routines, types and constants that
// the solver plug-in calls, implemented on COIN-OR CLP (LP) and CBC (MIP).
//
// Conventions of every routine:
// - A null environment or problem gives an error code (never a crash); error
//   codes are above 1000 and CPXgeterrorstring gives their text.
// - Bounds and right-hand sides of magnitude 1e20 or more are infinite.
// - Row duals follow pi_i = d(objective)/d(rhs_i).
// - Every answer is proven from the program's data before it is reported
//   (see cpx_certificate.h); one that fails is solved again with the other
//   simplex and otherwise reported as numerical difficulties (LP status 6,
//   MIP 109 or 110) with its diagnosis. TARQ_LAYER_PARAM_CHECK_ANSWERS 0
//   switches this off.
// - CLP's barrier is never used: the barrier routines run the primal simplex.
// - Built as a static library with hidden symbols: nothing here is exported
//   from the plug-in.
#pragma once

#include <cstdint>

struct cpxenv;
struct cpxlp;
struct cpxchannel;
struct cpxcallbackcontext;

using CPXENVptr = cpxenv*;
using CPXCENVptr = const cpxenv*;
using CPXLPptr = cpxlp*;
using CPXCLPptr = const cpxlp*;
using CPXCHANNELptr = cpxchannel*;
using CPXCALLBACKCONTEXTptr = cpxcallbackcontext*;
using CPXLONG = long long;
using CPXINT = int;
// Callback: (context, context id, user handle) -> 0, or non-zero to stop.
using CPXCALLBACKFUNC = int (*)(CPXCALLBACKCONTEXTptr, CPXLONG, void*);

// ---- Constants ---------------------------------------------------------------

constexpr double CPX_INFBOUND = 1e20;
constexpr int CPX_MIN = 1;
constexpr int CPX_MAX = -1;
constexpr int CPXPROB_LP = 0;
constexpr int CPXPROB_MILP = 1;
constexpr int CPXPROB_FIXEDMILP = 3;

// Basis states of columns and row slacks.
constexpr int CPX_AT_LOWER = 0;
constexpr int CPX_BASIC = 1;
constexpr int CPX_AT_UPPER = 2;
constexpr int CPX_FREE_SUPER = 3;

// Barrier crossover and network methods.
constexpr int CPX_ALG_NONE = 0;
constexpr int CPX_ALG_PRIMAL = 1;
constexpr int CPX_ALG_DUAL = 2;
constexpr int CPX_ALG_AUTOMATIC = 0;
constexpr int CPX_ALG_CONCURRENT = 6;

// Parameters accepted by CPXsetintparam / CPXsetdblparam.
constexpr int CPX_PARAM_ADVIND = 1001;       // int 0/1: use a copied or read basis
constexpr int CPX_PARAM_EPOPT = 1014;        // dbl: optimality tolerance
constexpr int CPX_PARAM_EPRHS = 1016;        // dbl: feasibility tolerance
constexpr int CPX_PARAM_SIMDISPLAY = 1019;   // int 0..2: simplex log detail
constexpr int CPX_PARAM_ITLIM = 1020;        // int: simplex iteration limit
constexpr int CPX_PARAM_SCAIND = 1034;       // int -1..1: scaling off/default/stronger
constexpr int CPX_PARAM_SCRIND = 1035;       // int 0/1: solver log to the screen
constexpr int CPX_PARAM_TILIM = 1039;        // dbl: elapsed seconds per optimisation
constexpr int CPX_PARAM_LPMETHOD = 1062;     // int 0..6: method of CPXlpopt
constexpr int CPX_PARAM_THREADS = 1067;      // int: MIP threads (0 = automatic)
constexpr int CPX_PARAM_PARALLELMODE = 1109; // int: accepted, no effect
constexpr int CPX_PARAM_CLONELOG = 1132;     // int: accepted, no effect
constexpr int CPX_PARAM_EPAGAP = 2008;       // dbl: absolute MIP gap
constexpr int CPX_PARAM_EPGAP = 2009;        // dbl 0..1: relative MIP gap
constexpr int CPX_PARAM_EPINT = 2010;        // dbl 0..0.5: integrality tolerance
constexpr int CPX_PARAM_MIPINTERVAL = 2013;  // int: node log interval
// int 0/1: prove every answer by its certificate before it is reported (1,
// the default) or trust the solver (0, for speed).
constexpr int TARQ_LAYER_PARAM_CHECK_ANSWERS = 9902;

// Solution statuses (CPXgetstat).
constexpr int CPX_STAT_OPTIMAL = 1;
constexpr int CPX_STAT_UNBOUNDED = 2;
constexpr int CPX_STAT_INFEASIBLE = 3;
constexpr int CPX_STAT_INForUNBD = 4;
constexpr int CPX_STAT_OPTIMAL_INFEAS = 5;
constexpr int CPX_STAT_NUM_BEST = 6;
constexpr int CPX_STAT_ABORT_IT_LIM = 10;
constexpr int CPX_STAT_ABORT_TIME_LIM = 11;
constexpr int CPX_STAT_ABORT_OBJ_LIM = 12;
constexpr int CPX_STAT_ABORT_USER = 13;
constexpr int CPXMIP_OPTIMAL = 101;
constexpr int CPXMIP_OPTIMAL_TOL = 102;
constexpr int CPXMIP_INFEASIBLE = 103;
constexpr int CPXMIP_SOL_LIM = 104;
constexpr int CPXMIP_NODE_LIM_FEAS = 105;
constexpr int CPXMIP_NODE_LIM_INFEAS = 106;
constexpr int CPXMIP_TIME_LIM_FEAS = 107;
constexpr int CPXMIP_TIME_LIM_INFEAS = 108;
constexpr int CPXMIP_FAIL_FEAS = 109;
constexpr int CPXMIP_FAIL_INFEAS = 110;
constexpr int CPXMIP_ABORT_FEAS = 113;
constexpr int CPXMIP_ABORT_INFEAS = 114;
constexpr int CPXMIP_INForUNBD = 119;

// Error codes of this layer (CPXgeterrorstring gives their texts).
constexpr int TARQ_LAYER_ERR_NO_ENVIRONMENT = 1201;
constexpr int TARQ_LAYER_ERR_NO_PROBLEM = 1202;
constexpr int TARQ_LAYER_ERR_BAD_ARGUMENT = 1203;
constexpr int TARQ_LAYER_ERR_BAD_PARAM_NUM = 1204;
constexpr int TARQ_LAYER_ERR_PARAM_RANGE = 1205;
constexpr int TARQ_LAYER_ERR_NO_SOLUTION = 1206;
constexpr int TARQ_LAYER_ERR_NO_INCUMBENT = 1207;
constexpr int TARQ_LAYER_ERR_FILE_OPEN = 1208;
constexpr int TARQ_LAYER_ERR_FILE_FORMAT = 1209;
constexpr int TARQ_LAYER_ERR_BAD_CTYPE = 1210;
constexpr int TARQ_LAYER_ERR_NOT_MIP = 1211;
constexpr int TARQ_LAYER_ERR_NO_DUALS = 1212;
constexpr int TARQ_LAYER_ERR_NO_CONFLICT = 1213;
constexpr int TARQ_LAYER_ERR_SOLVER_FAILED = 1214;
constexpr int TARQ_LAYER_ERR_BAD_BASIS = 1215;
constexpr int TARQ_LAYER_ERR_CONFLICT_UNPROVEN = 1216;
constexpr int TARQ_LAYER_ERR_NO_BASIS = 1217;
constexpr int TARQ_LAYER_ERR_BAD_NUMBER = 1218;

// Magnitudes above which an objective or matrix coefficient is refused: the
// solver's own checks stop the process on such numbers (or on NaN), and no
// model of the system needs them.
constexpr double TARQ_LAYER_LARGEST_COEFFICIENT = 1e15;

// Progress callback: context and information ids.
constexpr CPXLONG CPX_CALLBACKCONTEXT_GLOBAL_PROGRESS = 16;
constexpr int CPXCALLBACKINFO_BEST_SOL = 3;
constexpr int CPXCALLBACKINFO_BEST_BND = 4;
// Incumbent value reported while the search has none.
constexpr double TARQ_LAYER_NO_INCUMBENT = 1e75;

// Conflict states of rows and column bounds.
constexpr int CPX_CONFLICT_POSSIBLE_MEMBER = 0;
constexpr int CPX_CONFLICT_POSSIBLE_LB = 1;
constexpr int CPX_CONFLICT_POSSIBLE_UB = 2;
constexpr int CPX_CONFLICT_MEMBER = 3;
constexpr int CPX_CONFLICT_LB = 4;
constexpr int CPX_CONFLICT_UB = 5;
// Conflict result of CPXgetconflict: minimal, or cut short by a limit.
constexpr int CPX_STAT_CONFLICT_MINIMAL = 1;
constexpr int CPX_STAT_CONFLICT_ABORT = 2;

// Text buffer size for CPXgeterrorstring.
constexpr int CPXMESSAGEBUFSIZE = 1024;

// ---- Environment, channels and log -------------------------------------------

// Opens an environment; *status_p 0 on success.
CPXENVptr CPXopenCPLEX(int* status_p);
// Closes the environment (and its log file) and nulls *env_p.
int CPXcloseCPLEX(CPXENVptr* env_p);
// The four message channels: results, warning, error, log.
int CPXgetchannels(CPXCENVptr env, CPXCHANNELptr* results, CPXCHANNELptr* warning,
                   CPXCHANNELptr* error, CPXCHANNELptr* log);
// Writes the text of an error code into buffer (CPXMESSAGEBUFSIZE bytes);
// returns buffer, or null for a code without text.
const char* CPXgeterrorstring(CPXCENVptr env, int code, char* buffer);
// printf-style message on a channel: to the log file when one is open, and
// to the screen when CPX_PARAM_SCRIND is 1.
int CPXmsg(CPXCHANNELptr channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
int CPXflushchannel(CPXCENVptr env, CPXCHANNELptr channel);
// Opens the log file with the mode ("w" or "a"); a null or empty name closes it.
int CPXsetlogfilename(CPXCENVptr env, const char* filename, const char* mode);
// Current log file name ("" when none); *surplus_p < 0 when the buffer is short.
int CPXgetlogfilename(CPXCENVptr env, char* buf, int bufspace, int* surplus_p);

// ---- Parameters ----------------------------------------------------------------

int CPXsetintparam(CPXENVptr env, int whichparam, CPXINT newvalue);
int CPXsetdblparam(CPXENVptr env, int whichparam, double newvalue);
int CPXgetintparam(CPXCENVptr env, int whichparam, CPXINT* value_p);
int CPXgetdblparam(CPXCENVptr env, int whichparam, double* value_p);
int CPXinfointparam(CPXCENVptr env, int whichparam, CPXINT* defvalue_p, CPXINT* minvalue_p,
                    CPXINT* maxvalue_p);
// The solver polls *terminate_p; non-zero stops an optimisation (status 13,
// 113 or 114). Null switches polling off.
int CPXsetterminate(CPXENVptr env, volatile int* terminate_p);

// ---- Problem -------------------------------------------------------------------

CPXLPptr CPXcreateprob(CPXCENVptr env, int* status_p, const char* probname);
// Frees the problem and nulls *lp_p; a null problem is accepted.
int CPXfreeprob(CPXCENVptr env, CPXLPptr* lp_p);
// Copies a program in column form: column j has matcnt[j] elements starting at
// matbeg[j] in matind/matval; row senses 'L', 'G', 'E' or 'R' (rngval, may be
// null without 'R' rows).
int CPXcopylp(CPXCENVptr env, CPXLPptr lp, int numcols, int numrows, int objsense,
              const double* objective, const double* rhs, const char* sense, const int* matbeg,
              const int* matcnt, const int* matind, const double* matval, const double* lb,
              const double* ub, const double* rngval);
// As CPXcopylp, with column and row names (either may be null).
int CPXcopylpwnames(CPXCENVptr env, CPXLPptr lp, int numcols, int numrows, int objsense,
                    const double* objective, const double* rhs, const char* sense,
                    const int* matbeg, const int* matcnt, const int* matind, const double* matval,
                    const double* lb, const double* ub, const double* rngval,
                    const char* const* colname, const char* const* rowname);
// Special ordered sets of type '1' (at most one member non-zero).
int CPXcopysos(CPXCENVptr env, CPXLPptr lp, int numsos, int numsosnz, const char* sostype,
               const int* sosbeg, const int* sosind, const double* soswt,
               const char* const* sosname);
// Column types 'C', 'B' or 'I'; makes the problem a MIP.
int CPXcopyctype(CPXCENVptr env, CPXLPptr lp, const char* xctype);
int CPXgetnumbin(CPXCENVptr env, CPXCLPptr lp);
int CPXgetnumcols(CPXCENVptr env, CPXCLPptr lp);
int CPXgetnumrows(CPXCENVptr env, CPXCLPptr lp);
// Starting basis (either array may be null): used by the next simplex solve.
int CPXcopybase(CPXCENVptr env, CPXLPptr lp, const int* cstat, const int* rstat);
// Reads / writes a basis file in MPS basis format.
int CPXreadcopybase(CPXCENVptr env, CPXLPptr lp, const char* filename);
int CPXmbasewrite(CPXCENVptr env, CPXCLPptr lp, const char* filename);
// Writes the program; format from filetype ("LP", "MPS") or from the name's
// extension (".lp", ".mps").
int CPXwriteprob(CPXCENVptr env, CPXCLPptr lp, const char* filename, const char* filetype);
// Type CPXPROB_FIXEDMILP: integer columns fixed at the incumbent, LP after.
int CPXchgprobtype(CPXCENVptr env, CPXLPptr lp, int type);

// ---- Optimisation and results --------------------------------------------------

int CPXmipopt(CPXCENVptr env, CPXLPptr lp);
int CPXlpopt(CPXCENVptr env, CPXLPptr lp);
int CPXdualopt(CPXCENVptr env, CPXLPptr lp);
int CPXprimopt(CPXCENVptr env, CPXLPptr lp);
int CPXhybbaropt(CPXCENVptr env, CPXLPptr lp, int method);
int CPXhybnetopt(CPXCENVptr env, CPXLPptr lp, int method);
// Status of the last optimisation (0 before any).
int CPXgetstat(CPXCENVptr env, CPXCLPptr lp);
// Results of the last optimisation; any output may be null. Duals and reduced
// costs exist for LPs only.
int CPXsolution(CPXCENVptr env, CPXCLPptr lp, int* lpstat_p, double* objval_p, double* x,
                double* pi, double* slack, double* dj);
int CPXgetobjval(CPXCENVptr env, CPXCLPptr lp, double* objval_p);
int CPXgetbestobjval(CPXCENVptr env, CPXCLPptr lp, double* objval_p);
int CPXgetitcnt(CPXCENVptr env, CPXCLPptr lp);

// ---- Progress callback ---------------------------------------------------------

// Registers cb for the contexts in contextmask (only the global progress of a
// MIP search); it is called on the caller's thread only.
int CPXcallbacksetfunc(CPXENVptr env, CPXLPptr lp, CPXLONG contextmask, CPXCALLBACKFUNC cb,
                       void* userhandle);
int CPXcallbackgetinfodbl(CPXCALLBACKCONTEXTptr context, int what, double* data_p);

// ---- Conflict refiner ----------------------------------------------------------

// Finds an irreducible infeasible subsystem of rows and column bounds when the
// last optimisation ended infeasible (groups are not supported: every row and
// bound is a candidate).
int CPXrefineconflictext(CPXCENVptr env, CPXLPptr lp, CPXLONG grpcnt, CPXLONG concnt,
                         const double* grppref, const CPXLONG* grpbeg, const int* grpind,
                         const char* grptype);
// Number of groups of the last conflict: 0 when none was found.
int CPXgetconflictnumgroups(CPXCENVptr env, CPXCLPptr lp);
// Writes the conflict as LP text.
int CPXclpwrite(CPXCENVptr env, CPXCLPptr lp, const char* filename);
// The conflict in ascending order; any output may be null.
int CPXgetconflict(CPXCENVptr env, CPXCLPptr lp, int* confstat_p, int* rowind, int* rowbdstat,
                   int* confnumrows_p, int* colind, int* colbdstat, int* confnumcols_p);

// ---- Certificates and diagnosis (this layer's own) ------------------------------

// Why the last answer could not be proven ("" when it was, or was not
// checked): the failed condition, e.g. "dual feasibility".
const char* tarq_layer_diagnosis(CPXCENVptr env, CPXCLPptr lp);
// Farkas multipliers of the last infeasible LP answer, one per row, in the
// sense of the duals (they prove infeasibility); an error code when none.
int tarq_layer_farkas(CPXCENVptr env, CPXCLPptr lp, double* y);
// A primal direction of the last unbounded LP answer, one value per column;
// an error code when none.
int tarq_layer_primal_ray(CPXCENVptr env, CPXCLPptr lp, double* direction);

// ---- Test hook -----------------------------------------------------------------

// The next optimisation of any problem of env reports `status` after it ran
// (0 = off). Only tests call this: no parameter or file input reaches it.
int tarq_layer_force_next_status(CPXENVptr env, int status);
