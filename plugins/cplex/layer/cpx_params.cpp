// Parameter table of the solver layer and the parameter routines.
#include <climits>

#include "plugins/cplex/layer/cpx_internal.h"

namespace {

// Holds the solver parameters as one fixed table plus the values set per environment. The setters
// look a parameter up in the table, check its kind and range, and store only the changed value in
// the environment's int_params or dbl_params. Reads try that map first and fall back on the
// table's default, so a fresh environment needs no filling in. The last routines keep a terminate
// pointer and a one-time forced status in the same environment.
struct ParamInfo {
  int id;
  // Decides which of the two maps holds the value and which family of routines accepts the
  // parameter; the other family answers TARQ_LAYER_ERR_BAD_PARAM_NUM.
  bool is_int;
  // Integer parameters share these double fields: a double holds every 32-bit int exactly, so
  // INT_MAX survives the cast back.
  double default_value;
  double min_value;
  double max_value;
};

// clang-format off
constexpr ParamInfo kParams[] = {
    // id                              int    default     min        max
    {CPX_PARAM_ADVIND,                 true,  1,          0,         2},
    {CPX_PARAM_EPOPT,                  false, 1e-6,       1e-9,      1e-1},
    {CPX_PARAM_EPRHS,                  false, 1e-6,       1e-9,      1e-1},
    {CPX_PARAM_SIMDISPLAY,             true,  1,          0,         2},
    {CPX_PARAM_ITLIM,                  true,  INT_MAX,    0,         INT_MAX},
    {CPX_PARAM_SCAIND,                 true,  0,          -1,        1},
    {CPX_PARAM_SCRIND,                 true,  0,          0,         1},
    {CPX_PARAM_TILIM,                  false, 1e75,       0,         1e75},
    {CPX_PARAM_LPMETHOD,               true,  0,          0,         6},
    {CPX_PARAM_THREADS,                true,  0,          0,         1024},
    {CPX_PARAM_PARALLELMODE,           true,  0,          -1,        1},
    {CPX_PARAM_CLONELOG,               true,  0,          -1,        1},
    {CPX_PARAM_EPAGAP,                 false, 1e-6,       0,         1e75},
    {CPX_PARAM_EPGAP,                  false, 1e-4,       0,         1},
    {CPX_PARAM_EPINT,                  false, 1e-5,       0,         0.5},
    {CPX_PARAM_MIPINTERVAL,            true,  0,          INT_MIN,   INT_MAX},
    {TARQ_LAYER_PARAM_CHECK_ANSWERS,   true,  1,          0,         1},
};
// clang-format on

const ParamInfo* find_param(int id) {
  // Linear search over a short table. The pointer refers to static data, so it stays valid for the
  // whole run.
  for (const ParamInfo& p : kParams) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

}  // namespace

// Expects the number of an integer parameter, which CPXgetintparam checks beforehand. An unset
// CPX_PARAM_ITLIM gives INT_MAX from the table; an unknown number gives 0.
int cpxenv::int_param(int id) const {
  auto it = int_params.find(id);
  if (it != int_params.end()) return it->second;
  const ParamInfo* info = find_param(id);
  return info ? static_cast<int>(info->default_value) : 0;
}

double cpxenv::dbl_param(int id) const {
  auto it = dbl_params.find(id);
  if (it != dbl_params.end()) return it->second;
  const ParamInfo* info = find_param(id);
  return info ? info->default_value : 0.0;
}

int CPXsetintparam(CPXENVptr env, int whichparam, CPXINT newvalue) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  const ParamInfo* info = find_param(whichparam);
  if (info == nullptr || !info->is_int) return TARQ_LAYER_ERR_BAD_PARAM_NUM;
  // Both limits are allowed values: CPX_PARAM_LPMETHOD takes 0 and 6 but refuses 7.
  if (newvalue < info->min_value || newvalue > info->max_value) return TARQ_LAYER_ERR_PARAM_RANGE;
  env->int_params[whichparam] = newvalue;
  // The log keeps its own screen switch, so it has to follow the stored parameter at once.
  if (whichparam == CPX_PARAM_SCRIND) env->log.set_screen(newvalue != 0);
  return 0;
}

int CPXsetdblparam(CPXENVptr env, int whichparam, double newvalue) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  const ParamInfo* info = find_param(whichparam);
  if (info == nullptr || info->is_int) return TARQ_LAYER_ERR_BAD_PARAM_NUM;
  // Written as a negated "inside the range" because every comparison with NaN is false; this form
  // refuses NaN, while two "outside" tests would let it through.
  if (!(newvalue >= info->min_value && newvalue <= info->max_value)) return TARQ_LAYER_ERR_PARAM_RANGE;
  env->dbl_params[whichparam] = newvalue;
  return 0;
}

int CPXgetintparam(CPXCENVptr env, int whichparam, CPXINT* value_p) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  const ParamInfo* info = find_param(whichparam);
  if (info == nullptr || !info->is_int) return TARQ_LAYER_ERR_BAD_PARAM_NUM;
  if (value_p == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  *value_p = env->int_param(whichparam);
  return 0;
}

int CPXgetdblparam(CPXCENVptr env, int whichparam, double* value_p) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  const ParamInfo* info = find_param(whichparam);
  if (info == nullptr || info->is_int) return TARQ_LAYER_ERR_BAD_PARAM_NUM;
  if (value_p == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  *value_p = env->dbl_param(whichparam);
  return 0;
}

int CPXinfointparam(CPXCENVptr env, int whichparam, CPXINT* defvalue_p, CPXINT* minvalue_p,
                    CPXINT* maxvalue_p) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  const ParamInfo* info = find_param(whichparam);
  if (info == nullptr || !info->is_int) return TARQ_LAYER_ERR_BAD_PARAM_NUM;
  // Each output is optional, so a caller may ask for just one of the three by passing null for the
  // others.
  if (defvalue_p) *defvalue_p = static_cast<int>(info->default_value);
  if (minvalue_p) *minvalue_p = static_cast<int>(info->min_value);
  if (maxvalue_p) *maxvalue_p = static_cast<int>(info->max_value);
  return 0;
}

int CPXsetterminate(CPXENVptr env, volatile int* terminate_p) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  // Stores the address, not the value, so the caller's int must outlive its use by the
  // environment.
  env->terminate = terminate_p;
  return 0;
}

int tarq_layer_force_next_status(CPXENVptr env, int status) {
  if (env == nullptr) return TARQ_LAYER_ERR_NO_ENVIRONMENT;
  env->forced_status = status;
  return 0;
}

namespace cpx_layer {

// Reading clears the status, so one call of tarq_layer_force_next_status affects one taker; the
// next gets 0.
int take_forced_status(cpxenv& env) {
  const int status = env.forced_status;
  env.forced_status = 0;
  return status;
}

}  // namespace cpx_layer
