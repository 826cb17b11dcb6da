// The battery's connect: a busbar takes it into its balance through the
// busbar's own partner table; a reserve group is joined by reserve type.
#include "objects/power_system/battery_connect.h"

#include "core/connections/relations.h"
#include "objects/power_system/busbar_partner.h"
#include "records/power_system/battery.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"

void TARQ_battery_join_reserve_group(tarq_battery& battery, tarq_reserve_group& group) {
  for (int k = 0; k < kReserveTypeCount; ++k) {
    if (group.obligation_series(k) == nullptr) continue;
    group.battery_members[k].push_back(&battery);
    battery.reserve_groups[k].push_back(&group);
  }
}

bool tarq_battery::connect(ObjectRelation& relation) {
  if (relation.to == nullptr) return false;
  if (relation.to_type == "reserve_group") {
    TARQ_battery_join_reserve_group(*this, *static_cast<tarq_reserve_group*>(relation.to));
    return true;
  }
  return TARQ_join_busbar(relation);
}
