// The check of a solution against the ramping restrictions: the change of
// the first member's result between steps against the restriction's limit,
// and the report of the first breach.
#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/multi_object/multi_object_lp.h"
#include "objects/multi_object/multi_object_members.h"
#include "objects/multi_object/multi_object_stepwise.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

using namespace multi_object;

namespace {

constexpr int kPowerRampingKind = 262;

// The member's result the check compares, per step, as the rows compare its
// columns: a reservoir's storage at the end of each step (its series holds
// the start at point 0), a plant's production (power ramping) or discharge,
// a gate's discharge; none for other members.
struct ComparedResult {
  const TimeSeries* series = nullptr;
  int offset = 0;  // series point of step 0
};

ComparedResult compared_result(const ObjectRecord* member, int kind) {
  switch (member->kind) {
    case HKW_GATE: return {static_cast<const tarq_gate*>(member->object)->discharge.get(), 0};
    case HKW_PLANT: {
      const auto* plant = static_cast<const tarq_plant*>(member->object);
      return {kind == kPowerRampingKind ? plant->production.get() : plant->discharge.get(), 0};
    }
    case HKW_RESERVOIR: return {static_cast<const tarq_reservoir*>(member->object)->storage.get(), 1};
    default: return {};
  }
}

// The compared quantity at step j, or before the first step (j = -1) the
// value the rows start from; 1e40 where there is none.
double quantity_at(const ObjectRecord* member, const ComparedResult& result, int j, int s) {
  if (j >= 0) return result.series != nullptr ? series_value(result.series, j + result.offset, s, kValueNotGiven) : 0.0;
  int unit = 0;
  return value_before_start(member, s, unit);
}

// The limit of the row of step j in the unit of the quantities compared; a
// curve's from the plant's level `previous`. 1e40 when not given.
double check_limit(tarq_sys* sys, const MultiObjectRestriction& item, const ObjectRecord* member, int j,
                   int reference, int s, double previous, int& unit) {
  unit = 0;
  if (item.value.type == kMultiObjectCurveValue) {
    if (member->kind != HKW_PLANT || !item.value.curve) return kValueNotGiven;
    unit = item.value.curve->x_unit();
    return stepwise_limit(sys, *static_cast<const tarq_plant*>(member->object), *item.value.curve, j, s, previous);
  }
  return ramping_value(sys, item, j, reference, s, unit);
}

// The rows of a curve value leave out step 0 and the steps its plant's
// state exempts.
bool checked_step(tarq_sys* sys, const MultiObjectRestriction& item, const ObjectRecord* member, int j, int s) {
  if (item.value.type != kMultiObjectCurveValue) return true;
  if (j == 0) return false;
  return member->kind != HKW_PLANT ||
         stepwise_step_applies(sys, *static_cast<const tarq_plant*>(member->object), j, s, item.sense);
}

// Where a breach is reported: the time the later quantity holds (the end of
// step j for a storage, the start of step j otherwise).
int reported_step(const ComparedResult& result, int j) { return j + result.offset; }

}  // namespace

bool TARQ_multi_object_ramping_violated(tarq_sys* sys, MultiObjectRestriction* item, bool report, int s) {
  const NamedObjectList* list = TARQ_multi_object_item_object_list(sys, item);
  if (list == nullptr || list->members.empty() || sys->time_resolution == nullptr) return false;
  const ObjectRecord* member = list->members.front();
  const ComparedResult result = compared_result(member, item->kind);
  if (result.series == nullptr) return false;
  for (int i = 0; i < interval_count(item); ++i) {
    IntervalSteps steps;
    if (TARQ_multi_object_interval_steps(sys, item, i, steps.first, steps.end, steps.length, steps.time_unit) != 0) {
      return false;
    }
    for (const auto& [j, reference] : ramping_steps(*item, steps)) {
      if (!checked_step(sys, *item, member, j, s)) continue;
      double before = quantity_at(member, result, reference, s);
      double after = quantity_at(member, result, j, s);
      if (before >= kValueNotGiven || after >= kValueNotGiven) continue;
      int unit = 0;
      const double limit = check_limit(sys, *item, member, j, reference, s, before, unit);
      if (limit >= kValueNotGiven) continue;
      if (unit == unit::METER && member->kind == HKW_RESERVOIR) {
        const auto& reservoir = *static_cast<const tarq_reservoir*>(member->object);
        before = reservoir_level_from_volume(reservoir, before);
        after = reservoir_level_from_volume(reservoir, after);
      }
      const double change = after - before;
      const bool breach = item->sense == 'L' ? limit < change : change < -limit;
      if (!breach) continue;
      if (report) {
        TARQ_report_ramping_excess(sys, member, reported_step(result, j), TARQ_ramping_mode_name(item->ramping_mode),
                                   change, item->sense == 'L' ? limit : -limit);
      }
      return true;
    }
  }
  return false;
}

int TARQ_report_ramping_excess(tarq_sys* sys, const ObjectRecord* member, int step, const char* mode, double change,
                               double limit) {
  const std::string when = format_date(step_time_string(sys, step).c_str(), "%D/%M %2.2h:%2.2m");
  int kind = 0;
  if (member->kind == HKW_RESERVOIR) {
    kind = TARQ_mess_print_mess(sys, kMessageReservoirRampingExceeded, mode, member->name, when.c_str(), change, limit,
                                "up_down");
  } else if (member->kind == HKW_PLANT) {
    kind = TARQ_mess_print_mess(sys, kMessagePlantRampingExceeded, member->name, when.c_str(), change, limit);
  } else {
    return 0;
  }
  TARQ_mess_flush(sys);
  return kind;
}
