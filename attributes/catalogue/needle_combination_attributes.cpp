// Attributes of the object type "needle_combination", in registration order.
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/needle/needle_combination.h"

namespace {

using namespace catalogue;
using C = tarq_needle_comb;

// clang-format off
constexpr AttributeRow kRows[] = {
    {"int",      "id",                        "internal", unit::NONE, unit::NONE,    INTERNAL, FIRST_RELEASE, "", false, member<&C::id>(),                        NO_FLAG, ""},
    {"int",      "type",                      "internal", unit::NONE, unit::NONE,    INTERNAL, FIRST_RELEASE, "", false, member<&C::type>(),                      NO_FLAG, ""},
    {"double",   "p_max",                     "",         unit::MW,   unit::MW,      INPUT,    FIRST_RELEASE, "", true,  member<&C::p_max>(),                     NO_FLAG, "P max, in MW."},
    {"double",   "p_min",                     "",         unit::MW,   unit::MW,      INPUT,    FIRST_RELEASE, "", false, member<&C::p_min>(),                     NO_FLAG, "P min, in MW."},
    {"double",   "p_nom",                     "",         unit::MW,   unit::MW,      INPUT,    FIRST_RELEASE, "", true,  member<&C::p_nom>(),                     NO_FLAG, "Rated capacity, used only in droop calculations."},
    {"xy_array", "turb_eff_curves",           "",         unit::M3S,  unit::PERCENT, INPUT,    FIRST_RELEASE, "", true,  member<&C::turb_eff_curves>(),           NO_FLAG, "Turbine efficiency over discharge for this combination, one curve per head (the curve's reference value)."},
    {"txy",      "p_fcr_min",                 "",         unit::NONE, unit::MW,      INPUT,    "14.3.4.0",    "", false, member<&C::p_fcr_min>(),                 NO_FLAG, "Lowest production of the combination while delivering a downward FCR reserve: p_fcr_n_min or p_fcr_d_min for its reserve, else p_fcr_min, else the p_extended of the combination's reserve capability for that reserve. Where none is given the generator's values apply."},
    {"txy",      "p_fcr_n_min",               "",         unit::NONE, unit::MW,      INPUT,    "16.6.1",      "", false, member<&C::p_fcr_n_min>(),               NO_FLAG, "P fcr n min per time step, in MW."},
    {"txy",      "p_fcr_d_min",               "",         unit::NONE, unit::MW,      INPUT,    "16.6.1",      "", false, member<&C::p_fcr_d_min>(),               NO_FLAG, "P fcr d min per time step, in MW."},
    {"txy",      "p_fcr_max",                 "",         unit::NONE, unit::MW,      INPUT,    "14.3.4.0",    "", false, member<&C::p_fcr_max>(),                 NO_FLAG, "Highest production while delivering an upward FCR reserve, chosen the same way from p_fcr_n_max or p_fcr_d_max, p_fcr_max and the reserve capability, then the generator's values."},
    {"txy",      "p_fcr_n_max",               "",         unit::NONE, unit::MW,      INPUT,    "16.6.1",      "", false, member<&C::p_fcr_n_max>(),               NO_FLAG, "P fcr n max per time step, in MW."},
    {"txy",      "p_fcr_d_max",               "",         unit::NONE, unit::MW,      INPUT,    "16.6.1",      "", false, member<&C::p_fcr_d_max>(),               NO_FLAG, "P fcr d max per time step, in MW."},
    {"txy",      "p_frr_min",                 "",         unit::NONE, unit::MW,      INPUT,    "15.0.1.0",    "", false, member<&C::p_frr_min>(),                 NO_FLAG, "Lower bound of production for downward FRR. When not given the combination's head-dependent minimum production applies (p_frr_max: upper bound for upward FRR, else the head-dependent maximum)."},
    {"txy",      "p_frr_max",                 "",         unit::NONE, unit::MW,      INPUT,    "15.0.1.0",    "", false, member<&C::p_frr_max>(),                 NO_FLAG, "P frr max per time step, in MW."},
    {"xy",       "production_cost",           "",         unit::MW,   unit::NOK_MW,  INPUT,    "15.0.0.a",    "", false, member<&C::production_cost>(),           NO_FLAG, "Extra cost as a function of the combination's production."},
    {"xy",       "min_discharge",             "",         unit::NONE, unit::NONE,    INPUT,    "16.0.0",      "", false, member<&C::min_discharge>(),             NO_FLAG, "Minimum discharge as a function of net head. For this combination it takes the place of the generator's min_discharge (max_discharge likewise)."},
    {"xy",       "max_discharge",             "",         unit::NONE, unit::NONE,    INPUT,    "16.0.0",      "", false, member<&C::max_discharge>(),             NO_FLAG, "Max discharge."},
    {"xyt",      "original_pq_curves",        "output",   unit::M3S,  unit::MW,      OUTPUT,   "13.5.2.a",    "", false, member<&C::original_pq_curves>(),        NO_FLAG, "Original pq curves."},
    {"xyt",      "convex_pq_curves",          "output",   unit::M3S,  unit::MW,      OUTPUT,   "13.5.2.a",    "", false, member<&C::convex_pq_curves>(),          NO_FLAG, "The original PQ curve with all time-dependent limits applied and its non-concave points removed: segment slopes do not increase."},
    {"xyt",      "final_pq_curves",           "output",   unit::M3S,  unit::MW,      OUTPUT,   "13.5.2.a",    "", false, member<&C::final_pq_curves>(),           NO_FLAG, "The convex PQ curve with its first point extended to zero discharge, the form that enters the optimisation problem."},
    {"txy",      "max_prod",                  "output",   unit::NONE, unit::MW,      OUTPUT,   "14.4.0.0",    "", false, member<&C::max_prod>(),                  NO_FLAG, "Head-dependent maximal production of the combination, most accurate in incremental iterations (min_prod: minimal)."},
    {"txy",      "min_prod",                  "output",   unit::NONE, unit::MW,      OUTPUT,   "14.4.0.0",    "", false, member<&C::min_prod>(),                  NO_FLAG, "Min prod per time step, in MW."},
    {"txy",      "solver_committed_fraction", "output",   unit::NONE, unit::NONE,    OUTPUT,   "17.6.0",      "", false, member<&C::solver_committed_fraction>(), NO_FLAG, "Value of the relaxed on/off variable of the combination in full iterations, between 0 and 1 when unit commitment is relaxed."},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

}  // namespace

void TARQ_register_needle_combination_attributes(TypeRegistries* lib) { TARQ_register_attribute_block(lib, "needle_combination", 9, kRows); }
