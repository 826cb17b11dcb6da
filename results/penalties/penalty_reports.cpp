/*
 * Fills the penalty series of plants and gates for one scenario and reports the uses it finds.
 * Each family is a table entry naming columns, series, threshold and messages, so one template
 * path serves both object types. A first pass writes the series and counts; only a count above 0
 * leads to the summary and a second pass, which prints details from the stored series. Outside
 * full mode a rule can also derive a plant's lower penalty from its stored results, so those must
 * be filled before. The schedule report repeats the two passes with columns summed per step, while
 * the ramping report just prints counts handed to it.
 */
#include "results/penalties/penalty_reports.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "lp/description_mode.h"
#include "objects/plant/plant_state.h"
#include "records/gate/gate.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "results/result_series.h"
#include "results/solution_reader.h"

namespace {

// Applied to each schedule column on its own, before the sum, and again to the stored sum when
// details are printed.
constexpr double kScheduleThreshold = 0.0005;

// What the detail message prints after the direction word.
enum class Detail {
  // Use this when the series holds the same quantity the message shows, as for production and
  // consumption.
  kValueAndUnit,      // the stored value and the unit of its series
  kFlow,              // the stored volume as a flow over the step (the text says m3/sec)
  kFlowAndFlowUnit,   // the stored volume as a flow, and the unit name of m3/s
};

// A pointer to a member that owns a series. It lets a table entry name a series without an object;
// object.*member then gives that object's own.
template <typename Object>
using SeriesOf = std::unique_ptr<TimeSeries> Object::*;

// The rule of the incremental description: a plant whose result is exactly
// 0 while a flagged lower constraint above 0 holds has that constraint as its
// lower penalty.
struct IncrementalRule {
  // Read, not written: the result of this scenario must already be stored when the rule runs.
  SeriesOf<tarq_plant> result;
  SeriesOf<tarq_plant> constraint;
  SeriesOf<tarq_plant> flag;
  // Must agree with what the family's penalty columns hold, because both end up in the same lower
  // series.
  bool as_volume;  // the constraint is a flow; the penalty a volume over the step
};

template <typename Object>
struct PenaltyFamily {
  LpColumnKind<4> kind;  // (t, s, object, up down)
  SeriesOf<Object> lower;
  SeriesOf<Object> upper;
  // In the unit of the column, so for discharge and upflow it is compared with a volume, before
  // any conversion to flow.
  double threshold;
  const IncrementalRule* rule;  // null: none
  int summary;
  int detail;
  // Also decides the argument list of the messages: with null, the word is left out of the call
  // altogether. The two flow forms of Detail pass it unchecked, so they need a word.
  const char* word;  // the family word of the messages; null for none
  Detail shown;
};

// Production and consumption limits are stored as they are; the discharge and upflow rules further
// down convert theirs to volumes.
constexpr IncrementalRule kProductionRule{&tarq_plant::production, &tarq_plant::min_p_constr,
                                          &tarq_plant::min_p_constr_flag, false};
constexpr IncrementalRule kDischargeRule{&tarq_plant::discharge, &tarq_plant::min_q_constr,
                                         &tarq_plant::min_q_constr_flag, true};
constexpr IncrementalRule kConsumptionRule{&tarq_plant::consumption, &tarq_plant::min_consumption,
                                           &tarq_plant::min_consumption_flag, false};
constexpr IncrementalRule kUpflowRule{&tarq_plant::upflow, &tarq_plant::min_upflow, &tarq_plant::min_upflow_flag,
                                      true};

// clang-format off
const PenaltyFamily<tarq_plant> kPlantFamilies[] = {
    {lp_col::kPlantProductionPenalty,  &tarq_plant::min_p_penalty,           &tarq_plant::max_p_penalty,           0.005,  &kProductionRule,  kMessagePlantProductionPenaltySummary, kMessagePlantProductionPenaltyUsed, nullptr,       Detail::kValueAndUnit},
    {lp_col::kPlantDischargePenalty,   &tarq_plant::min_q_penalty,           &tarq_plant::max_q_penalty,           0.0005, &kDischargeRule,   kMessageDischargePenaltySummary,       kMessageDischargePenaltyUsed,       "Plant",       Detail::kFlow},
    {lp_col::kPlantConsumptionPenalty, &tarq_plant::min_consumption_penalty, &tarq_plant::max_consumption_penalty, 0.005,  &kConsumptionRule, kMessagePlantConstraintPenaltySummary, kMessagePlantConstraintPenaltyUsed, "consumption", Detail::kValueAndUnit},
    {lp_col::kPlantUpflowPenalty,      &tarq_plant::min_upflow_penalty,      &tarq_plant::max_upflow_penalty,      0.0005, &kUpflowRule,      kMessagePlantConstraintPenaltySummary, kMessagePlantConstraintPenaltyUsed, "upflow",      Detail::kFlowAndFlowUnit},
};
const PenaltyFamily<tarq_gate> kGateFamily =
    {lp_col::kGateDischargePenalty,    &tarq_gate::min_q_penalty,            &tarq_gate::max_q_penalty,            0.0005, nullptr,           kMessageDischargePenaltySummary,       kMessageDischargePenaltyUsed,       "Gate",        Detail::kFlow};
// clang-format on


// The lower penalty the incremental rule gives at (t, s), or none.
bool incremental_penalty(const SolutionReader& read, const IncrementalRule& rule, const tarq_plant& plant, int t,
                         int s, double* value) {
  const TimeSeries* result = (plant.*rule.result).get();
  const TimeSeries* constraint = (plant.*rule.constraint).get();
  // The comparison is exact: a plant that runs at even a tiny value gets no penalty from the rule.
  // A missing result or constraint series also means none.
  if (result == nullptr || constraint == nullptr || result->get_value(t, s) != 0.0) return false;
  if (!series_flag_on(nullptr, (plant.*rule.flag).get(), t, s)) return false;
  const double limit = constraint->get_value(t, s);
  // Written as !(limit > 0.0) so that a NaN limit is refused too. An unavailable plant cannot be
  // expected to meet its minimum, so its idle step is no penalty.
  if (!(limit > 0.0) || !is_given(limit) || TARQ_plant_state(plant, t, s, true) == kPlantUnavailable) return false;
  *value = rule.as_volume ? read.lp().flow_to_volume(t, limit) : limit;
  // With a production limit of 20, its flag on and a production of exactly 0, the value is 20. For
  // discharge and upflow the same limit becomes the volume that flow gives over step t. On a false
  // return the value is left unwritten.
  return true;
}

template <typename Object>
int fill_family(const SolutionReader& read, const PenaltyFamily<Object>& family, const ObjectRecordTable& table,
                int s) {
  tarq_sys& system = read.system();
  // Both conditions are needed: the gate family has no rule, and in full mode the columns alone
  // give the penalties.
  const bool incremental = family.rule != nullptr && !TARQ_is_full_mode(&system);
  const int steps = read.lp().step_count();
  int count = 0;
  for (const auto& [i, record, object] : entries_of<Object>(table)) {
    // Fetched through result_series and not straight from the member; report_family later
    // dereferences the same members without a check and relies on this pass.
    TimeSeries& lower = result_series(system, object.*family.lower);
    TimeSeries& upper = result_series(system, object.*family.upper);
    for (int t = 0; t < steps; ++t) {
      // Cleared first so that a step without a use reads 0 and keeps nothing from an earlier
      // solution.
      lower.set_value(t, s, 0.0);
      const double down = read.value(family.kind, t, s, i, kLpDown);
      if (down > family.threshold) {
        // With the production threshold of 0.005, a column of 0.004 leaves the 0 in place and is
        // not counted, while 1.2 is stored unchanged and counted.
        lower.set_value(t, s, down);
        ++count;
      }
      double rule_value = 0.0;
      // Decided at compile time because incremental_penalty takes a plant; an ordinary if would
      // not compile when the template is made for gates.
      if constexpr (std::is_same_v<Object, tarq_plant>) {
        if (incremental && incremental_penalty(read, *family.rule, object, t, s, &rule_value)) {
          lower.set_value(t, s, rule_value);
          ++count;
        }
      }
      upper.set_value(t, s, 0.0);
      // The upper side has no rule, so its penalties come from the columns alone.
      const double up = read.value(family.kind, t, s, i, kLpUp);
      if (up > family.threshold) {
        upper.set_value(t, s, up);
        ++count;
      }
    }
  }
  return count;
}

int print_summary(tarq_sys* system, int number, const char* word, int count) {
  const char* log = system->settings->tarq_log_name.c_str();
  // The argument lists differ, so a message number must be paired with the right choice of word: a
  // summary text with a place for the word needs a non-null one.
  const int kind = word == nullptr ? TARQ_mess_print_mess(system, number, count, log)
                                   : TARQ_mess_print_mess(system, number, word, count, log);
  TARQ_mess_flush(system);
  return kind;
}

template <typename Object>
int print_detail(const SolutionReader& read, const PenaltyFamily<Object>& family, const char* name, int t,
                 const char* direction, const TimeSeries& series, double value) {
  tarq_sys* system = &read.system();
  const std::string when = result_step_text(*system, t);
  int kind = 0;
  switch (family.shown) {
    case Detail::kValueAndUnit: {
      // The unit is taken from the series itself, so value and unit stay consistent without a
      // conversion.
      const std::string unit = result_unit_text(&series);
      kind = family.word == nullptr
                 ? TARQ_mess_print_mess(system, family.detail, name, when.c_str(), direction, value, unit.c_str())
                 : TARQ_mess_print_mess(system, family.detail, family.word, name, when.c_str(), direction, value,
                                        unit.c_str());
      break;
    }
    case Detail::kFlow:
      // The series holds a volume, so it is turned back into a flow with the length of the same
      // step t. A limit stored by the incremental rule thereby appears as a flow again.
      kind = TARQ_mess_print_mess(system, family.detail, family.word, name, when.c_str(), direction,
                                  read.lp().volume_to_flow(t, value));
      break;
    case Detail::kFlowAndFlowUnit: {
      // Upflow shares its message with consumption, whose unit differs, so the unit has to be
      // passed along.
      const char* unit = TARQ_keyword_text(unit::M3S, 0);
      kind = TARQ_mess_print_mess(system, family.detail, family.word, name, when.c_str(), direction,
                                  read.lp().volume_to_flow(t, value), unit);
      break;
    }
  }
  TARQ_mess_flush(system);
  return kind;
}

template <typename Object>
int report_family(const SolutionReader& read, const PenaltyFamily<Object>& family, const ObjectRecordTable& table,
                  int s) {
  // Runs even when nothing will be printed, since the series must be rewritten for this scenario
  // in any case.
  const int count = fill_family(read, family, table, s);
  if (count <= 0) return 0;
  int status = print_summary(&read.system(), family.summary, family.word, count);
  const int steps = read.lp().step_count();
  for (const auto& [slot, record, object] : entries_of<Object>(table)) {
    const TimeSeries& lower = *(object.*family.lower);
    const TimeSeries& upper = *(object.*family.upper);
    for (int t = 0; t < steps; ++t) {
      // Details are found by testing the stored values again, not from a list kept by the first
      // pass, so the threshold has to be the one used for filling.
      if (lower.get_value(t, s) > family.threshold) {
        status = TARQ_worst_status(status, print_detail(read, family, record->name, t, "MIN", lower,
                                                        lower.get_value(t, s)));
      }
      if (upper.get_value(t, s) > family.threshold) {
        status = TARQ_worst_status(status, print_detail(read, family, record->name, t, "MAX", upper,
                                                        upper.get_value(t, s)));
      }
    }
  }
  return status;
}

}  // namespace

int TARQ_constraint_penalty_reports(tarq_sys* system, const double* x, int s) {
  const SolutionReader read(*system, x);
  int status = 0;
  if (system->object_tables.plants.count > 0) {
    // The order of the table is the order of the messages: production, discharge, consumption,
    // upflow, each with its summary ahead of its details.
    for (const auto& family : kPlantFamilies) {
      status = TARQ_worst_status(status, report_family(read, family, system->object_tables.plants, s));
    }
  }
  if (system->object_tables.gates.count > 0) {
    status = TARQ_worst_status(status, report_family(read, kGateFamily, system->object_tables.gates, s));
  }
  return status;
}

int TARQ_plant_schedule_penalty_report(tarq_sys* system, const double* x, int s) {
  const ObjectRecordTable& plants = system->object_tables.plants;
  if (plants.count <= 0) return 0;
  const SolutionReader read(*system, x);
  const int steps = read.lp().step_count();
  int count = 0;
  // Sums the columns of one plant, step and direction over the last key. Each column is tested by
  // itself: 0.2, 0.3 and 0.0004 give a sum of 0.5 and raise the count by 2, so the summary number
  // can exceed the number of detail lines.
  const auto fill = [&](int p, int t, int direction, std::unique_ptr<TimeSeries>& slot) {
    double sum = 0.0;
    for (const auto record : read.lp().query(lp_col::kPlantSchedulePenalty, t, s, p, direction, kLpAny)) {
      const double v = read.at(record.number);
      if (v > kScheduleThreshold) {
        sum += v;
        ++count;
      }
    }
    // Stored even when the sum is 0, which clears old values and lets the second pass read both
    // series at every step.
    set_result(*system, slot, t, s, sum);
  };
  for (const auto& [p, record, plant] : entries_of<tarq_plant>(plants)) {
    for (int t = 0; t < steps; ++t) {
      fill(p, t, kLpDown, plant.schedule_down_penalty);
      fill(p, t, kLpUp, plant.schedule_up_penalty);
    }
  }
  if (count <= 0) return 0;
  int status = print_summary(system, kMessageScheduleConstraintPenaltySummary, "Plant", count);
  for (const auto& [p, record, plant] : entries_of<const tarq_plant>(plants)) {
    const char* name = record->name;
    for (int t = 0; t < steps; ++t) {
      const std::string when = result_step_text(*system, t);
      // Both directions of a step are printed before the next step, down first. The strings must
      // match the series they are paired with.
      for (const auto& [series, direction] : {std::pair{plant.schedule_down_penalty.get(), "DOWN"},
                                              std::pair{plant.schedule_up_penalty.get(), "UP"}}) {
        const double v = series->get_value(t, s);
        // A stored sum is either 0 or above the threshold, as every term was, so this test picks
        // exactly the steps with a use.
        if (v > kScheduleThreshold) {
          status = TARQ_worst_status(status, TARQ_mess_print_mess(system, kMessageScheduleConstraintPenaltyUsed,
                                                                  "Plant", name, when.c_str(), direction, v));
          TARQ_mess_flush(system);
        }
      }
    }
  }
  return status;
}

int TARQ_ramping_penalty_counts_report(tarq_sys* system, int plants, int reservoirs, int gates) {
  const char* log = system->settings->tarq_log_name.c_str();
  int status = 0;
  // The pairs fix the order of the messages, which differs from that of the parameters. All three
  // counts are plain ints, so a caller that swaps them gets no compile error.
  for (const auto& [count, number] :
       {std::pair{reservoirs, kMessageReservoirRampingPenaltySummary},
        std::pair{gates, kMessageGateRampingPenaltySummary}, std::pair{plants, kMessagePlantRampingPenaltySummary}}) {
    // A count of 0 prints nothing and leaves the status as it was.
    if (count <= 0) continue;
    status = TARQ_worst_status(status, TARQ_mess_print_mess(system, number, count, log));
    TARQ_mess_flush(system);
  }
  return status;
}
