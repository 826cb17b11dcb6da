// The busbar's connect table: which partner types a busbar takes, the list
// it files each in and the back pointer it sets in the partner.
#include <algorithm>
#include <string_view>
#include <vector>

#include "core/connections/relations.h"
#include "objects/power_system/busbar_partner.h"
#include "records/generator/generator.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/solar.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "records/pump/pump.h"

namespace {

using LinkFunction = void (*)(tarq_busbar& busbar, CoreObject* partner);

// Files the partner of type T in `List` and points its `Back` member (of T
// or a base of T) at the busbar.
template <typename T, typename Owner, std::vector<T*> tarq_busbar::*List, tarq_busbar* Owner::*Back>
void link(tarq_busbar& busbar, CoreObject* partner) {
  // The cast is not checked at run time. It relies on the caller having matched the type text to
  // the table row whose T this is.
  T* object = static_cast<T*>(partner);
  // The partner holds one busbar, so a later link replaces this pointer, while the list below
  // gains an entry on every call.
  object->*Back = &busbar;
  (busbar.*List).push_back(object);
}

// One row of the connect table. Every instance of the link template has the same signature, so
// partners of unrelated types fit one array. A new partner type needs a row with its type text,
// its list and its back pointer.
struct BusbarPartner {
  std::string_view type;
  LinkFunction link;
};

// clang-format off
constexpr BusbarPartner kPartners[] = {
    {"market",    link<TARQ_MULTI_MARKET, TARQ_MULTI_MARKET, &tarq_busbar::markets,       &TARQ_MULTI_MARKET::busbar>},
    {"generator", link<tarq_generator,    tarq_reserve_unit, &tarq_busbar::generators,    &tarq_reserve_unit::busbar>},
    {"pump",      link<tarq_pump,         tarq_reserve_unit, &tarq_busbar::pumps,         &tarq_reserve_unit::busbar>},
    {"thermal",   link<tarq_thermal_unit, tarq_thermal_unit, &tarq_busbar::thermal_units, &tarq_thermal_unit::busbar>},
    {"ac_line",   link<tarq_ac_line,      tarq_ac_line,      &tarq_busbar::ac_lines_out,  &tarq_ac_line::from_busbar>},
    {"dc_line",   link<tarq_dc_line,      tarq_dc_line,      &tarq_busbar::dc_lines_out,  &tarq_dc_line::from_busbar>},
    {"contract",  link<tarq_contract,     tarq_contract,     &tarq_busbar::contracts,     &tarq_contract::busbar>},
    {"battery",   link<tarq_battery,      tarq_battery,      &tarq_busbar::batteries,     &tarq_battery::busbar>},
    {"wind",      link<tarq_wind,         tarq_wind,         &tarq_busbar::wind_units,    &tarq_wind::busbar>},
    {"solar",     link<tarq_solar,        tarq_solar,        &tarq_busbar::solar_units,   &tarq_solar::busbar>},
};
// clang-format on

}  // namespace

// Searches the table by the type text of the relation's to-object and lets the matching row do the
// filing.
bool tarq_busbar::connect(ObjectRelation& relation) {
  const auto* partner = std::find_if(std::begin(kPartners), std::end(kPartners),
                                     [&](const BusbarPartner& p) { return p.type == relation.to_type; });
  // Both checks come before the link, so a refused relation leaves the busbar and the partner as
  // they were.
  if (partner == std::end(kPartners) || relation.to == nullptr) return false;
  partner->link(*this, relation.to);
  return true;
}

// Turns the relation round and runs it through the busbar's connect. A relation from a wind unit
// to a busbar becomes one from the busbar to the wind unit, which the "wind" row then files. A
// from-object whose type has no row gives false.
bool TARQ_join_busbar(const ObjectRelation& relation) {
  if (relation.from == nullptr || relation.to == nullptr || relation.to_type != "busbar") return false;
  // The caller's relation is const and stays as it is; the turned copy keeps its index and kind.
  ObjectRelation turned(relation.index, relation.to, relation.from, relation.kind);
  return static_cast<tarq_busbar*>(relation.to)->connect(turned);
}
