// The connect of cut groups and cut inflow series.
#include "core/connections/relations.h"
#include "records/cut/cut_group.h"
#include "records/cut/inflow_series.h"
#include "records/reservoir/reservoir.h"

namespace {

// Turns relations into plain pointers between cut groups, inflow series and reservoirs. A group
// and a series may be linked from either end with the same result, since both lists are filled
// together. A reservoir keeps one group and one series, so the latest connection replaces the
// earlier.
void link_group_and_series(cut_group* group, cut_inflow_series* series) {
  group->inflow_series.push_back(series);
  series->groups.push_back(group);
}

}  // namespace

bool cut_group::connect(ObjectRelation& relation) {
  if (relation.to == nullptr) return false;
  // The cast below is unchecked and relies on the type name matching the object.
  if (relation.to_type == "reservoir") {
    auto* reservoir = static_cast<tarq_reservoir*>(relation.to);
    reservoirs.push_back(reservoir);
    reservoir->cuts = this;
    return true;
  }
  if (relation.to_type == "inflow_series") {
    link_group_and_series(this, static_cast<cut_inflow_series*>(relation.to));
    return true;
  }
  return false;
}

bool cut_inflow_series::connect(ObjectRelation& relation) {
  if (relation.to == nullptr) return false;
  if (relation.to_type == "reservoir") {
    auto* reservoir = static_cast<tarq_reservoir*>(relation.to);
    reservoirs.push_back(reservoir);
    reservoir->cut_inflows = this;
    return true;
  }
  if (relation.to_type == "cut_group") {
    link_group_and_series(static_cast<cut_group*>(relation.to), this);
    return true;
  }
  return false;
}
