// Every way the plug-in can optimise an LP through the solver layer.
#pragma once

#include "plugins/cplex/layer/cpx_layer.h"

namespace tarq_test {

using Optimiser = int (*)(CPXCENVptr, CPXLPptr);

struct Method {
  const char* name;
  Optimiser run;
};

// Every way the plug-in can optimise an LP, including the re-solve after an
// infeasible dual simplex.
inline constexpr Method kMethods[] = {
    {"dual", CPXdualopt},
    {"primal", CPXprimopt},
    {"barrier", [](CPXCENVptr e, CPXLPptr p) { return CPXhybbaropt(e, p, CPX_ALG_NONE); }},
    {"barrier_crossover", [](CPXCENVptr e, CPXLPptr p) { return CPXhybbaropt(e, p, CPX_ALG_PRIMAL); }},
    {"net_primal", [](CPXCENVptr e, CPXLPptr p) { return CPXhybnetopt(e, p, CPX_ALG_PRIMAL); }},
    {"net_dual", [](CPXCENVptr e, CPXLPptr p) { return CPXhybnetopt(e, p, CPX_ALG_DUAL); }},
    {"concurrent",
     [](CPXCENVptr e, CPXLPptr p) {
       CPXsetintparam(const_cast<CPXENVptr>(e), CPX_PARAM_LPMETHOD, CPX_ALG_CONCURRENT);
       return CPXlpopt(e, p);
     }},
    {"dual_then_barrier",
     [](CPXCENVptr e, CPXLPptr p) {
       const int code = CPXdualopt(e, p);
       if (code != 0 || CPXgetstat(e, p) != CPX_STAT_INFEASIBLE) return code;
       return CPXhybbaropt(e, p, CPX_ALG_PRIMAL);
     }},
};

}  // namespace tarq_test
