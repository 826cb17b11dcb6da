/*
 * Turns the penalty columns used by multi-object restrictions into stored series, warnings and
 * counts, one scenario at a time. The main walk skips restrictions without rows and picks one of
 * three reports by the class of the kind; each queries the solution for its own columns and merges
 * the printed message kinds into one worst status. Time-step and ramping penalties also go into
 * the restriction's up or down series, while period penalties are only printed. Ramping uses of
 * single-object restrictions raise counters owned by the caller, so the summary of these counts
 * has to come after the walk.
 */
#include "results/penalties/multi_object_penalty_report.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "lp/lp_kinds.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/multi_object/multi_object_lp.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"
#include "results/penalties/penalty_reports.h"
#include "results/result_pass.h"
#include "results/result_phases.h"
#include "results/result_series.h"

namespace {

// Ramping penalties of this size or less are neither stored nor reported. The time-step and period
// reports skip only an exact 0.
constexpr double kRampingThreshold = 5e-4;
// The two row kinds for which period_report has a message.
constexpr int kPeriodProductionKind = 252;
constexpr int kAverageDischargeKind = 253;

// What every message of one restriction names.
struct RestrictionTexts {
  // Borrowed from the restriction, so the texts must not outlive it; the other two are copies.
  const char* name;
  std::string kind;  // description of the row kind
  std::string unit;  // unit of the row kind
};

RestrictionTexts texts_of(tarq_sys* system, const MultiObjectRestriction& item) {
  return {item.name.c_str(), lp_index_row_kind_description(system, item.kind),
          TARQ_keyword_text(lp_index_row_kind_unit(system, item.kind), KEYWORD_UNITS)};
}

const char* direction_word(int direction) { return TARQ_keyword_text(direction, KEYWORD_DIRECTIONS); }

// The message is printed while the arguments are evaluated, so the flush here comes after it. The
// result is the worse of the status so far and the new message kind.
int print(tarq_sys* system, int status, int kind) {
  TARQ_mess_flush(system);
  return TARQ_worst_status(status, kind);
}

int step_report(tarq_sys* system, const double* x, int s, MultiObjectRestriction& item, int r0) {
  LpBuilder lp(*system);
  const RestrictionTexts texts = texts_of(system, item);
  int status = 0;
  // Time step and direction are left open in the query, and each record returns them in that order
  // as values[0] and values[1].
  for (const auto record : lp.query(lp_col::kTimeStepSumPenalty, item.kind, kLpAny, s, r0, kLpAny)) {
    const double v = x[record.number];
    if (v == 0.0) continue;
    const int t = record.values[0];
    const int direction = record.values[1];
    // The column's direction alone picks the series; the restriction's sense, which decides in
    // ramping_report, plays no part here.
    TARQ_result_set(direction == kLpUp ? item.penalty_up_result.get() : item.penalty_down_result.get(), t, s, v);
    const std::string when = result_step_text(*system, t);
    // Row numbers count from 0 in the program and from 1 in the messages, so row 0 is printed as
    // 1.
    status = print(system, status,
                   TARQ_mess_print_mess(system, kMessageMultiObjectPenaltyUsed, texts.name, texts.kind.c_str(), r0 + 1,
                                        when.c_str(), direction_word(direction), v, texts.unit.c_str()));
  }
  return status;
}

int period_report(tarq_sys* system, const double* x, int s, const MultiObjectRestriction& item, int r0) {
  // A kind other than these two gets 0, which makes the loop below print nothing for it.
  const int message = item.kind == kPeriodProductionKind   ? kMessageMultiObjectPeriodProductionPenaltyUsed
                      : item.kind == kAverageDischargeKind ? kMessageMultiObjectAveragePenaltyUsed
                                                           : 0;
  LpBuilder lp(*system);
  const RestrictionTexts texts = texts_of(system, item);
  int status = 0;
  for (const auto record : lp.query(lp_col::kTimePeriodSumPenalty, item.kind, kLpAny, s, r0, kLpAny)) {
    const double v = x[record.number];
    if (v == 0.0 || message == 0) continue;
    // The period stays out of the message: only the direction, values[1], is read from the record.
    status = print(system, status,
                   TARQ_mess_print_mess(system, message, texts.name, texts.kind.c_str(), r0 + 1,
                                        direction_word(record.values[1]), v, texts.unit.c_str()));
  }
  return status;
}

// The restriction row numbers of the recorded rows, each once, in order.
std::vector<int> restriction_rows(const MultiObjectRestriction& item) {
  std::vector<int> numbers;
  // Only neighbours are compared, so rows of the same number must stand together: 4, 4, 5 gives 4,
  // 5, but 4, 5, 4 would keep both 4s and have ramping_report add that row's penalties twice.
  for (const auto& [row, number] : item.rows) {
    if (numbers.empty() || numbers.back() != number) numbers.push_back(number);
  }
  return numbers;
}

// Pointers to the caller's counters, so counts carry on from one restriction to the next.
struct RampingCounts {
  int* plant;
  int* reservoir;
  int* gate;
};

// The use reported for a restriction of one object, by the object's kind.
int object_ramping_use(tarq_sys* system, const MultiObjectRestriction& item, const std::string& when, double v,
                       const std::string& unit, const RampingCounts& counts) {
  const NamedObjectList* list = TARQ_multi_object_item_object_list(system, &item);
  // Only the first member matters, as these restrictions are made for one object. With no list or
  // an empty one, nothing is printed or counted.
  const ObjectRecord* object = list != nullptr && !list->members.empty() ? list->members.front() : nullptr;
  if (object == nullptr) return 0;
  // Counter and message go together in each case, so the later summaries match the warnings
  // printed here. Other object kinds get neither.
  switch (object->kind) {
    case HKW_RESERVOIR:
      ++*counts.reservoir;
      return TARQ_mess_print_mess(system, kMessageReservoirRampingPenaltyUsed,
                                  TARQ_ramping_mode_name(item.ramping_mode), when.c_str(), object->name, v,
                                  unit.c_str());
    case HKW_PLANT:
      ++*counts.plant;
      return TARQ_mess_print_mess(system, kMessagePlantRampingPenaltyUsed, when.c_str(), object->name,
                                  item.sense == 'L' ? "up" : "down", v, unit.c_str());
    case HKW_GATE:
      ++*counts.gate;
      return TARQ_mess_print_mess(system, kMessageGateRampingPenaltyUsed, when.c_str(), object->name, v, unit.c_str());
    default: return 0;
  }
}

int ramping_report(tarq_sys* system, const double* x, int s, MultiObjectRestriction& item,
                   const RampingCounts& counts) {
  LpBuilder lp(*system);
  const RestrictionTexts texts = texts_of(system, item);
  // A ramping restriction has one direction, set by its sense: 'L' limits the rise and uses the up
  // series, anything else the down series. The query therefore leaves only the time step open.
  const int direction = item.sense == 'L' ? kLpUp : kLpDown;
  TimeSeries* series = direction == kLpUp ? item.penalty_up_result.get() : item.penalty_down_result.get();
  // A restriction without penalty data is reported. With it, a type of 0 for this direction
  // silences the warning and the count, but the value is still stored.
  const bool reported = item.penalty == nullptr ||
                        (direction == kLpUp ? item.penalty->type_up : item.penalty->type_down) != 0;
  int status = 0;
  for (const int r : restriction_rows(item)) {
    for (const auto record : lp.query(lp_col::kGroupRampingPenalty, item.kind, kLpAny, s, r)) {
      const double v = x[record.number];
      if (std::fabs(v) <= kRampingThreshold || series == nullptr) continue;
      const int t = record.values[0];
      // Added, not set, because several rows can have a penalty at the same step: 0.2 and 0.3 give
      // 0.5 in the series, yet each gets its own warning.
      TARQ_result_add(series, t, s, v);
      if (!reported) continue;
      const std::string when = result_step_text(*system, t);
      const int kind = item.object_flag != 0 ? object_ramping_use(system, item, when, v, texts.unit, counts)
                                             : TARQ_mess_print_mess(system, kMessageMultiObjectRampingPenaltyUsed,
                                                                    texts.name, texts.kind.c_str(), r + 1, when.c_str(),
                                                                    direction_word(direction), v, texts.unit.c_str());
      status = print(system, status, kind);
    }
  }
  return status;
}

}  // namespace

int TARQ_multi_object_penalty_report(tarq_sys* system, const double* x, int s, int* plant_count,
                                     int* reservoir_count, int* gate_count) {
  int status = 0;
  for (const auto& owned : system->multi_object_restrictions) {
    MultiObjectRestriction* item = owned.get();
    // front() below needs at least one row. Restrictions without rows are left to
    // TARQ_results_ramping_check.
    if (item->rows.empty()) continue;
    const int r0 = item->rows.front().second;
    // Time-step and period reports look only at the first row number; the ramping report collects
    // every number from the rows itself.
    switch (TARQ_multi_object_kind_class(item->kind)) {
      case kClassTimeStep: status = TARQ_worst_status(status, step_report(system, x, s, *item, r0)); break;
      case kClassPeriod: status = TARQ_worst_status(status, period_report(system, x, s, *item, r0)); break;
      case kClassRamping:
        status = TARQ_worst_status(
            status, ramping_report(system, x, s, *item, {plant_count, reservoir_count, gate_count}));
        break;
      default: break;
    }
  }
  return status;
}

int TARQ_results_multi_object_penalties(ResultPass& pass) {
  RampingPenaltyCounts& counts = pass.ramping_counts;
  // This call has to come first: it raises the counters that the next one summarises. They are
  // added to, not reset here.
  pass.note(
      TARQ_multi_object_penalty_report(&pass.system, pass.x, pass.s, &counts.plant, &counts.reservoir, &counts.gate));
  pass.note(TARQ_ramping_penalty_counts_report(&pass.system, counts.plant, counts.reservoir, counts.gate));
  return pass.status;
}

int TARQ_results_ramping_check(ResultPass& pass) {
  if (!TARQ_is_full_mode(&pass.system)) return 0;
  // Restrictions whose ramping rows were left out of the program: the check
  // tells whether the solution broke them anyway. One refused by model
  // testing is no part of the run.
  for (const auto& item : pass.system.multi_object_restrictions) {
    // A restriction that has rows was already covered by its penalty columns, so only ramping
    // kinds without rows are checked, and left_out drops the refused ones.
    if (item->rows.empty() && !item->left_out && TARQ_multi_object_kind_class(item->kind) == kClassRamping) {
      TARQ_multi_object_ramping_violated(&pass.system, item.get(), true, pass.s);
    }
  }
  return 0;
}
