// Connecting a reservoir to the objects around it.
#include "records/reservoir/reservoir.h"

#include "api/record_links.h"
#include "core/connections/relations.h"
#include "records/cut/cut_group.h"
#include "records/cut/inflow_series.h"
#include "records/gate/gate.h"
#include "records/groups/volume_constraint.h"
#include "records/plant/plant.h"
#include "records/river/river.h"

namespace {

// Gate kinds a reservoir's relation gives the gate.
constexpr int kSpillGate = 1;
constexpr int kBypassGate = 2;

// Reduces the link result to a bool: 1 alone counts as linked.
bool link(ObjectRecord* from, CoreObject* to) { return TARQ_link_objects(from, TARQ_record_of(to)) == 1; }

// A plant with pumps and no generators lifts water into the reservoir, so the
// reservoir is its downstream end.
bool plant_only_pumps(const tarq_plant& plant) { return !plant.pumps.empty() && plant.generators.empty(); }

bool connect_plant(tarq_reservoir& reservoir, tarq_plant& plant) {
  // The order of the two records sets the direction of the link, upstream end first. The test
  // looks at the units the plant has at this moment, so units added later do not turn the link
  // round. A plant still without units is linked as downstream of the reservoir.
  if (plant_only_pumps(plant)) {
    TARQ_link_objects(plant.record, reservoir.record);
  } else {
    TARQ_link_objects(reservoir.record, plant.record);
  }
  return true;
}

bool connect_gate(tarq_reservoir& reservoir, tarq_gate& gate, int relation_kind) {
  // Relations of another kind leave special_type as it was.
  if (relation_kind == RELATION_SPILL) gate.special_type = kSpillGate;
  if (relation_kind == RELATION_BYPASS) gate.special_type = kBypassGate;
  TARQ_link_objects(reservoir.record, gate.record);
  return true;
}

bool connect_river(tarq_reservoir& reservoir, tarq_river& river) {
  // Rivers are joined by plain pointers on both sides instead of a record link. The river has room
  // for one upstream reservoir, so the last one connected stands.
  reservoir.outgoing_rivers.push_back(&river);
  river.upstream_reservoir = &reservoir;
  return true;
}

}  // namespace

bool tarq_reservoir::connect(ObjectRelation& relation) {
  const std::string& other = relation.to_type;
  // The type name is the only ground for the casts below, so to_type must match the real type of
  // relation.to, which must not be null.
  if (other == "plant") return connect_plant(*this, static_cast<tarq_plant&>(*relation.to));
  if (other == "river") return connect_river(*this, static_cast<tarq_river&>(*relation.to));
  if (other == "gate") return connect_gate(*this, static_cast<tarq_gate&>(*relation.to), relation.kind);
  if (other == "tunnel" || other == "junction" || other == "junction_gate") {
    link(record, relation.to);
    return true;
  }
  if (other == "cut_group") {
    // The reservoir holds one cut group, while the group lists many reservoirs. The pointer is set
    // first because the next line goes through it.
    cuts = static_cast<cut_group*>(relation.to);
    cuts->reservoirs.push_back(this);
    return true;
  }
  if (other == "inflow_series") {
    cut_inflows = static_cast<cut_inflow_series*>(relation.to);
    cut_inflows->reservoirs.push_back(this);
    return true;
  }
  if (other == "volume_constraint") {
    static_cast<tarq_volume_constraint*>(relation.to)->reservoirs.push_back(this);
    return true;
  }
  // A creek intake is accepted without storing anything here; a type not handled above gives
  // false.
  return other == "creek_intake";
}
