// A reserve group: its member lists, its obligation series by reserve type,
// whether it asks for a type at a step, and its connect.
#include <array>
#include <memory>
#include <optional>

#include "core/connections/relations.h"
#include "lp/lp_build.h"
#include "objects/market/markets.h"
#include "objects/power_system/battery_connect.h"
#include "records/generator/generator.h"
#include "records/power_system/battery.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"

tarq_reserve_group::tarq_reserve_group(std::string object_name) : CoreObject(std::move(object_name)) {
  for (int k = 0; k < kReserveTypeCount; ++k) {
    // Indexing a map inserts an empty list where the key is missing, so both maps hold a key for
    // every reserve type from the start.
    generator_members[k];
    pump_members[k];
  }
}

const TimeSeries* tarq_reserve_group::obligation_series(int k) const {
  // The check keeps k inside the array of member pointers below. A null result can therefore mean
  // an invalid type or a series that is not set.
  if (!reserve_type_valid(k)) return nullptr;
  return (this->*kReserveGroupObligations[static_cast<std::size_t>(k)]).get();
}

bool tarq_reserve_group::has_obligation(int k, int t, int s) const {
  const std::optional<double> obligation = lp_given_value(obligation_series(k), t, s);
  // A market of the type is enough by itself, even at a step where the obligation is 0 or not
  // given.
  return (obligation && *obligation > 0.0) || has_market_of_type(k);
}

// The member's side does the joining; this only picks it by to_type. That string must name the
// real class of the object, because the casts rely on it. A null target or any other type returns
// false and joins nothing.
bool tarq_reserve_group::connect(ObjectRelation& relation) {
  if (relation.to == nullptr) return false;
  if (relation.to_type == "generator") {
    static_cast<tarq_generator*>(relation.to)->join_reserve_group(*this);
    return true;
  }
  if (relation.to_type == "pump") {
    static_cast<tarq_pump*>(relation.to)->join_reserve_group(*this);
    return true;
  }
  if (relation.to_type == "battery") {
    TARQ_battery_join_reserve_group(*static_cast<tarq_battery*>(relation.to), *this);
    return true;
  }
  if (relation.to_type == "market") {
    TARQ_market_join_reserve_group(*static_cast<TARQ_MULTI_MARKET*>(relation.to), *this);
    return true;
  }
  return false;
}
