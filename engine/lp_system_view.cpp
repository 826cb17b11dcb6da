// The LP model view over a system object.
#include "engine/lp_system_view.h"

#include "core/date_format.h"
#include "core/tarq_sys.h"
#include "core/time_steps.h"
#include "objects/market/ac_line.h"
#include "objects/market/battery.h"
#include "objects/market/bid_group.h"
#include "objects/market/busbar.h"
#include "objects/market/commit_group.h"
#include "objects/market/contract.h"
#include "objects/market/dc_line.h"
#include "objects/market/market.h"
#include "objects/market/reserve_group.h"
#include "objects/market/solar.h"
#include "objects/market/thermal.h"
#include "objects/market/wind.h"
#include "objects/waterways/discharge_group.h"
#include "objects/waterways/interlock_constraint.h"
#include "objects/waterways/river.h"

namespace {

// Null tells the caller that the list is not one of the seven record tables, and both object_count
// and object_name then turn to visit_list. A new list kind needs a case in one of the two
// switches; found in neither, it counts as 0 objects.
const ObjectRecordTable* table_of(const tarq_sys& system, LpObjectList list) {
  const ObjectTables& tables = system.object_tables;
  switch (list) {
    case LpObjectList::kReservoir: return &tables.reservoirs;
    case LpObjectList::kPlant: return &tables.plants;
    case LpObjectList::kJunction: return &tables.junctions;
    case LpObjectList::kJunctionGate: return &tables.junction_gates;
    case LpObjectList::kTunnel: return &tables.tunnels;
    case LpObjectList::kGate: return &tables.gates;
    case LpObjectList::kCreekIntake: return &tables.creek_intakes;
    default: return nullptr;
  }
}

// The objects of a newer list as CoreObjects: count and the i-th.
template <typename Visit>
auto visit_list(const tarq_sys& system, LpObjectList list, Visit visit) {
  // Each case hands over a list with its own element type, so visit has to be generic. The deduced
  // return type must be the same in all cases, or the function does not compile.
  switch (list) {
    case LpObjectList::kInterlock: return visit(system.interlock_constraints);
    case LpObjectList::kMarket: return visit(system.markets);
    case LpObjectList::kBusbar: return visit(system.busbars);
    case LpObjectList::kContract: return visit(system.contracts);
    case LpObjectList::kReserveGroup: return visit(system.reserve_groups);
    case LpObjectList::kCommitGroup: return visit(system.commit_groups);
    case LpObjectList::kDischargeGroup: return visit(system.discharge_groups);
    case LpObjectList::kThermalUnit: return visit(system.thermal_units);
    case LpObjectList::kBidGroup: return visit(system.bid_groups);
    case LpObjectList::kRiver: return visit(system.rivers);
    case LpObjectList::kDcLine: return visit(system.dc_lines);
    case LpObjectList::kAcLine: return visit(system.ac_lines);
    case LpObjectList::kBattery: return visit(system.batteries);
    case LpObjectList::kWind: return visit(system.wind_units);
    case LpObjectList::kSolar: return visit(system.solar_units);
    default: {
      // The element type matters only for its name member, since the visitors must compile for
      // this list too. The list stays empty: its count is 0 and no index into it is valid.
      static const OwnedList<tarq_busbar> kNone;  // the hydraulic tables are not lists
      return visit(kNone);
    }
  }
}

}  // namespace

int SystemModelView::object_count(LpObjectList list) const {
  if (const ObjectRecordTable* table = table_of(system_, list)) return table->count;
  return visit_list(system_, list, [](const auto& objects) { return static_cast<int>(objects.size()); });
}

// The index is zero-based and is not checked here, so it must be at least 0 and below object_count
// for the same list.
std::string SystemModelView::object_name(LpObjectList list, int index) const {
  if (const ObjectRecordTable* table = table_of(system_, list)) {
    const ObjectRecord* record = table->slots[static_cast<std::size_t>(index)];
    // A null slot gives an empty name, so the objects after it keep their indices.
    return record != nullptr ? std::string(record->name) : std::string();
  }
  return visit_list(system_, list,
                    [index](const auto& objects) { return objects[static_cast<std::size_t>(index)]->name; });
}

int SystemModelView::time_steps() const {
  return system_.time_resolution != nullptr ? system_.time_resolution->step_count : 0;
}

int SystemModelView::scenarios() const { return system_.n_scenarios; }

// The offset of step t is first turned into a full time text, which is then rewritten as day,
// month, hour and minute. Without a time resolution there are no steps, which time_steps reports
// as 0, and the text is empty.
std::string SystemModelView::step_start_text(int t) const {
  if (system_.time_resolution == nullptr) return {};
  const std::string start = TARQ_offset_time_text(&system_, step_offset(&system_, t));
  return format_date(start.c_str(), "%D/%M %2.2h:%2.2m");
}
