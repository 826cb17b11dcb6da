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

// The result series the check compares; null for members without one.
const TimeSeries* compared_result(const ObjectRecord* member, int kind) {
  switch (member->kind) {
    case HKW_GATE: return static_cast<const tarq_gate*>(member->object)->discharge.get();
    case HKW_PLANT: {
      const auto* plant = static_cast<const tarq_plant*>(member->object);
      return kind == kPowerRampingKind ? plant->production.get() : plant->discharge.get();
    }
    case HKW_RESERVOIR: return static_cast<const tarq_reservoir*>(member->object)->storage.get();
    default: return nullptr;
  }
}

// The limit of step j (the change from `c` to j + 1), scaled as the rows
// scale it; 1e40 when not given.
double check_limit(tarq_sys* sys, const MultiObjectRestriction& item, const ObjectRecord* member, int j, int c,
                   int s, double previous, int& unit) {
  unit = 0;
  if (item.value.type == kMultiObjectCurveValue) {
    if (member->kind != HKW_PLANT || !item.value.curve) return kNotGiven;
    unit = item.value.curve->x_unit();
    return stepwise_limit(sys, *static_cast<const tarq_plant*>(member->object), *item.value.curve, j, s, previous);
  }
  const double v = TARQ_multi_object_value_at(&item.value, c, s, -1, unit);
  if (v >= kNotGiven) return kNotGiven;
  return item.value.type == kMultiObjectSeriesValue ? v : v * step_hours(sys, j);
}

}  // namespace

bool TARQ_multi_object_ramping_violated(tarq_sys* sys, MultiObjectRestriction* item, bool report, int s) {
  const NamedObjectList* list = TARQ_multi_object_item_object_list(sys, item);
  if (list == nullptr || list->members.empty() || sys->time_resolution == nullptr) return false;
  const ObjectRecord* member = list->members.front();
  const TimeSeries* result = compared_result(member, item->kind);
  const int steps_count = sys->time_resolution->step_count;
  const bool from_interval_start =
      item->ramping_mode == kRampingAmplitude || item->ramping_mode == kRampingNonSequential;
  for (int i = 0; i < interval_count(item); ++i) {
    int first = 0;
    int end = 0;
    int length = 0;
    int unit_of_time = 0;
    if (TARQ_multi_object_interval_steps(sys, item, i, first, end, length, unit_of_time) != 0) return false;
    const int start = item->ramping_mode == kRampingNonSequential ? end - 1 : first;
    for (int j = std::max(start, 0); j < end && j + 1 < steps_count; ++j) {
      const int c = from_interval_start ? first : j;
      int unit = 0;
      const double previous = series_value(result, c, s);
      const double limit = check_limit(sys, *item, member, j, c, s, previous, unit);
      if (limit >= kNotGiven) continue;
      double before = previous;
      double after = series_value(result, j + 1, s);
      if (unit == unit::METER && member->kind == HKW_RESERVOIR) {
        const auto& reservoir = *static_cast<const tarq_reservoir*>(member->object);
        before = reservoir_level_from_volume(reservoir, before);
        after = reservoir_level_from_volume(reservoir, after);
      }
      const double change = after - before;
      const bool breach = item->sense == 'L' ? limit < change : change < -limit;
      if (!breach) continue;
      if (report) {
        TARQ_report_ramping_excess(sys, member, j + 1, TARQ_ramping_mode_name(item->ramping_mode), change,
                                   item->sense == 'L' ? limit : -limit);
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
