// Attributes of the object type "discharge_group", in registration order.
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "attributes/catalogue/units.h"
#include "objects/waterways/discharge_group.h"

namespace {

using namespace catalogue;
using C = tarq_discharge_group;

// clang-format off
constexpr AttributeRow kRows[] = {
    {"double", "initial_deviation_mm3",              "initial_deviation_mm3",              unit::MM3,       unit::MM3,        INPUT,  FIRST_RELEASE, "", false, member<&C::initial_deviation_mm3>(),              NO_FLAG,                                             "Deviation accumulated before the horizon: positive above the weighted discharge, negative below it."},
    {"txy",    "max_accumulated_deviation_mm3_up",   "max_accumulated_deviation_mm3_up",   unit::NONE,      unit::MM3,        INPUT,  FIRST_RELEASE, "", false, member<&C::max_accumulated_deviation_mm3_up>(),   flag<&C::max_accumulated_deviation_mm3_up_flag>(),   "Max accumulated deviation mm3 up."},
    {"txy",    "max_accumulated_deviation_mm3_down", "max_accumulated_deviation_mm3_down", unit::NONE,      unit::MM3,        INPUT,  FIRST_RELEASE, "", false, member<&C::max_accumulated_deviation_mm3_down>(), flag<&C::max_accumulated_deviation_mm3_down_flag>(), "Max accumulated deviation mm3 down."},
    {"txy",    "weighted_discharge_m3s",             "weighted_discharge_m3s",             unit::NONE,      unit::M3S,        INPUT,  FIRST_RELEASE, "", false, member<&C::weighted_discharge_m3s>(),             NO_FLAG,                                             "Discharge target of the group."},
    {"txy",    "penalty_cost_up_per_mm3",            "penalty_cost_up_per_mm3",            unit::NONE,      unit::NOK_MM3,    INPUT,  FIRST_RELEASE, "", false, member<&C::penalty_cost_up_per_mm3>(),            NO_FLAG,                                             "Cost of discharging more than the allowed accumulated deviation."},
    {"txy",    "penalty_cost_down_per_mm3",          "penalty_cost_down_per_mm3",          unit::NONE,      unit::NOK_MM3,    INPUT,  FIRST_RELEASE, "", false, member<&C::penalty_cost_down_per_mm3>(),          NO_FLAG,                                             "Cost of discharging less."},
    {"txy",    "min_discharge_m3s",                  "min_discharge_m3s",                  unit::NONE,      unit::M3S,        INPUT,  "14.0.2.1",    "", false, member<&C::min_discharge_m3s>(),                  flag<&C::min_discharge_m3s_flag>(),                  "Min discharge m3s."},
    {"txy",    "max_discharge_m3s",                  "max_discharge_m3s",                  unit::NONE,      unit::M3S,        INPUT,  "14.0.2.1",    "", false, member<&C::max_discharge_m3s>(),                  flag<&C::max_discharge_m3s_flag>(),                  "Max discharge m3s."},
    {"txy",    "min_discharge_penalty_cost",         "min_discharge_penalty_cost",         unit::NONE,      unit::NOK_H_M3S,  INPUT,  "14.0.2.1",    "", false, member<&C::min_discharge_penalty_cost>(),         NO_FLAG,                                             "Min discharge penalty cost."},
    {"txy",    "max_discharge_penalty_cost",         "max_discharge_penalty_cost",         unit::NONE,      unit::NOK_H_M3S,  INPUT,  "14.0.2.1",    "", false, member<&C::max_discharge_penalty_cost>(),         NO_FLAG,                                             "Max discharge penalty cost."},
    {"txy",    "ramping_up_m3s",                     "ramping_up_m3s",                     unit::NONE,      unit::M3SEC_HOUR, INPUT,  "14.0.2.1",    "", false, member<&C::ramping_up_m3s>(),                     flag<&C::ramping_up_m3s_flag>(),                     "Largest rise of the summed discharge per hour."},
    {"txy",    "ramping_down_m3s",                   "ramping_down_m3s",                   unit::NONE,      unit::M3SEC_HOUR, INPUT,  "14.0.2.1",    "", false, member<&C::ramping_down_m3s>(),                   flag<&C::ramping_down_m3s_flag>(),                   "Ramping down m3s."},
    {"txy",    "ramping_up_penalty_cost",            "ramping_up_penalty_cost",            unit::NONE,      unit::NOK_H_M3S,  INPUT,  "14.0.2.1",    "", false, member<&C::ramping_up_penalty_cost>(),            NO_FLAG,                                             "Ramping up penalty cost."},
    {"txy",    "ramping_down_penalty_cost",          "ramping_down_penalty_cost",          unit::NONE,      unit::NOK_H_M3S,  INPUT,  "14.0.2.1",    "", false, member<&C::ramping_down_penalty_cost>(),          NO_FLAG,                                             "Ramping down penalty cost."},
    {"xyt",    "min_average_discharge",              "min_average_discharge",              unit::MINUTE,    unit::M3S,        INPUT,  "15.4.0.0",    "", false, member<&C::min_average_discharge>(),              NO_FLAG,                                             "Each point holds, from the validity time of its curve, a duration in minutes (x) and a lower limit of the average summed discharge over it (y)."},
    {"xyt",    "max_average_discharge",              "max_average_discharge",              unit::MINUTE,    unit::M3S,        INPUT,  "15.4.0.0",    "", false, member<&C::max_average_discharge>(),              NO_FLAG,                                             "The same as upper limit."},
    {"double", "min_average_discharge_penalty_cost", "min_average_discharge_penalty_cost", unit::NOK_H_M3S, unit::NOK_H_M3S,  INPUT,  "15.4.0.0",    "", false, member<&C::min_average_discharge_penalty_cost>(), NO_FLAG,                                             "Min average discharge penalty cost."},
    {"double", "max_average_discharge_penalty_cost", "max_average_discharge_penalty_cost", unit::NOK_H_M3S, unit::NOK_H_M3S,  INPUT,  "15.4.0.0",    "", false, member<&C::max_average_discharge_penalty_cost>(), NO_FLAG,                                             "Max average discharge penalty cost."},
    {"txy",    "historical_discharge",               "historical_discharge",               unit::NONE,      unit::M3S,        INPUT,  "16.9.0",      "", false, member<&C::historical_discharge>(),               NO_FLAG,                                             "Summed discharge before the horizon; where it is not given, the historical_discharge of the connected plants and the past_upstream_flow of the connected rivers are used."},
    {"txy",    "actual_discharge_m3s",               "output",                             unit::NONE,      unit::M3S,        OUTPUT, FIRST_RELEASE, "", false, member<&C::actual_discharge_m3s>(),               NO_FLAG,                                             "Actual discharge m3s."},
    {"txy",    "accumulated_deviation_mm3",          "output",                             unit::NONE,      unit::MM3,        OUTPUT, FIRST_RELEASE, "", false, member<&C::accumulated_deviation_mm3>(),          NO_FLAG,                                             "Accumulated deviation mm3."},
    {"txy",    "upper_penalty_mm3",                  "output",                             unit::NONE,      unit::MM3,        OUTPUT, FIRST_RELEASE, "", false, member<&C::upper_penalty_mm3>(),                  NO_FLAG,                                             "Volume above the allowed upward deviation."},
    {"txy",    "lower_penalty_mm3",                  "output",                             unit::NONE,      unit::MM3,        OUTPUT, FIRST_RELEASE, "", false, member<&C::lower_penalty_mm3>(),                  NO_FLAG,                                             "Volume below the allowed downward deviation."},
    {"txy",    "upper_slack_mm3",                    "output",                             unit::NONE,      unit::MM3,        OUTPUT, FIRST_RELEASE, "", false, member<&C::upper_slack_mm3>(),                    NO_FLAG,                                             "Room left within the allowed upward deviation."},
    {"txy",    "lower_slack_mm3",                    "output",                             unit::NONE,      unit::MM3,        OUTPUT, FIRST_RELEASE, "", false, member<&C::lower_slack_mm3>(),                    NO_FLAG,                                             "Room left within the allowed downward deviation."},
    {"txy",    "min_discharge_penalty",              "output",                             unit::NONE,      unit::NOK,        OUTPUT, "14.0.2.1",    "", false, member<&C::min_discharge_penalty>(),              NO_FLAG,                                             "Min discharge penalty."},
    {"txy",    "max_discharge_penalty",              "output",                             unit::NONE,      unit::NOK,        OUTPUT, "14.0.2.1",    "", false, member<&C::max_discharge_penalty>(),              NO_FLAG,                                             "Max discharge penalty."},
    {"txy",    "ramping_up_penalty",                 "output",                             unit::NONE,      unit::NOK,        OUTPUT, "14.0.2.1",    "", false, member<&C::ramping_up_penalty>(),                 NO_FLAG,                                             "Ramping up penalty."},
    {"txy",    "ramping_down_penalty",               "output",                             unit::NONE,      unit::NOK,        OUTPUT, "14.0.2.1",    "", false, member<&C::ramping_down_penalty>(),               NO_FLAG,                                             "Ramping down penalty."},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

}  // namespace

// The accumulated deviation rows share one sign rule: positive above the weighted discharge,
// negative below. The allowed limit splits a deviation into penalty and slack: with 1.0 mm3
// allowed upwards, a deviation of 1.2 puts 0.2 in upper_penalty_mm3, while 0.7 leaves 0.3 in
// upper_slack_mm3. Names ending in penalty_cost are input rates, whereas min_discharge_penalty and
// its three siblings are resulting amounts in NOK, so a row must bind the field with the matching
// ending. The accumulated deviation limits, the discharge limits and the ramping limits bind a
// flag field as well; their cost rows do not.
void TARQ_register_discharge_group_attributes(tarq_lib_system* lib) { TARQ_register_attribute_block(lib, "discharge_group", 0, kRows); }
