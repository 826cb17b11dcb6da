// Attribute values that do not live in their object's own members: the gate's
// discharge-function curves and schedule series, kept in the gate's schedule
// block, and the market's load and load penalty, kept per production area in
// the system's network area table. The typed storage access routes here when
// an attribute has no value accessor.
#include <fmt/core.h>

#include <algorithm>
#include <cctype>

#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/values/series_resampling.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/gate/gate.h"
#include "records/market/market.h"
#include "records/power_system/network_area_table.h"

namespace {

// Gate attributes are recognised by this code in their descriptor, market attributes by name and
// object type.
constexpr int32_t kGateKindCode = 5;

// Market types are compared without regard to case: the type resolution
// upper-cases them later, and a host may give either form.
bool is_energy_market(const TARQ_MULTI_MARKET& market) {
  const std::string_view type = market.market_type;
  // Only the market's text is lowered, so the literal must stay in lower case. Lengths must match
  // too: "Energy" passes, "energy2" does not. The cast is needed because tolower is undefined for
  // negative char values.
  return std::ranges::equal(type, std::string_view("energy"),
                            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

void print_diagnosis(tarq_sys* sys, const std::string& text) {
  TARQ_mess_print_mess(sys, kMessageDiagnosisWarningText, text.c_str());
}

}  // namespace

namespace {

// The gate behind (object, attribute) when the attribute is one of the gate's
// and the object is a gate; null otherwise.
tarq_gate* gate_of(tarq_lib_system& lib, size_t object_index, size_t attribute_index) {
  // Both indexes subscript vectors below, so they are tested first; callers may read
  // attribute_types[attribute_index] once a gate has come back.
  if (object_index >= lib.objects.size() || attribute_index >= lib.attribute_types.size()) return nullptr;
  const AttributeDescriptor* attribute = lib.attribute_types[attribute_index].get();
  if (attribute == nullptr || attribute->legacy_kind_code != kGateKindCode) return nullptr;
  // An object of another type casts to null, so callers treat a wrong object and a wrong attribute
  // alike.
  return dynamic_cast<tarq_gate*>(lib.objects[object_index]->object);
}

// Both names lead to the same stored list; the x unit of its curves tells which of the two it
// answers to.
bool is_gate_curve_attribute(std::string_view name) {
  return name == "functions_meter_m3s" || name == "functions_deltameter_m3s";
}

// The market behind (object, attribute) when the attribute is the market's
// attribute of that name; null otherwise.
TARQ_MULTI_MARKET* market_of(tarq_lib_system& lib, size_t object_index, size_t attribute_index,
                             std::string_view name) {
  if (object_index >= lib.objects.size() || attribute_index >= lib.attribute_types.size()) return nullptr;
  const AttributeDescriptor* attribute = lib.attribute_types[attribute_index].get();
  if (attribute == nullptr || attribute->name != name) return nullptr;
  // The name alone is not enough, since another object type may have an attribute of the same
  // name.
  if (attribute->object_type_index != lib.FindObjectTypeIndex("market")) return nullptr;
  return dynamic_cast<TARQ_MULTI_MARKET*>(lib.objects[object_index]->object);
}

// Looks at the attribute only, not at the object, and does not test the index: callers must have
// checked it against attribute_types first.
bool market_attribute(tarq_lib_system& lib, size_t attribute_index, std::string_view name) {
  const AttributeDescriptor* attribute = lib.attribute_types[attribute_index].get();
  return attribute != nullptr && attribute->name == name &&
         attribute->object_type_index == lib.FindObjectTypeIndex("market");
}

}  // namespace

// ---- Gate curve list ----

XYN* tarq_lib_system::GetGateCurveList(size_t object_index, size_t attribute_index, bool& found) {
  // Cleared first, so that every early return below reports that nothing was found.
  found = false;
  tarq_gate* gate = gate_of(*this, object_index, attribute_index);
  if (gate == nullptr) return nullptr;
  const std::string& name = attribute_types[attribute_index]->name;
  if (!is_gate_curve_attribute(name)) return nullptr;
  XYN* list = gate->function_set->discharge_functions.get();
  if (list == nullptr || list->empty()) return nullptr;
  // The first curve's x unit stands for the whole list. A list in METER asked for as
  // functions_deltameter_m3s is reported as not found, not converted. The test for an empty list
  // above must come before curve(0) is read.
  const int32_t wanted_unit = name == "functions_meter_m3s" ? unit::METER : unit::DELTA_METER;
  if (list->curve(0).x_unit() != wanted_unit) return nullptr;
  found = true;
  return list;
}

// Replaces the whole list and takes ownership of it; a null value leaves the gate without one.
// When false is returned, value has not been moved from and still belongs to the caller.
bool tarq_lib_system::SetGateCurveList(size_t object_index, size_t attribute_index, std::unique_ptr<XYN>& value) {
  tarq_gate* gate = gate_of(*this, object_index, attribute_index);
  if (gate == nullptr || !is_gate_curve_attribute(attribute_types[attribute_index]->name)) return false;
  gate->function_set->discharge_functions = std::move(value);
  return true;
}

bool tarq_lib_system::AddXyToGateCurveList(size_t object_index, size_t attribute_index, std::unique_ptr<XY>& curve,
                                           bool clear_first) {
  tarq_gate* gate = gate_of(*this, object_index, attribute_index);
  if (gate == nullptr || !is_gate_curve_attribute(attribute_types[attribute_index]->name)) return false;
  auto& list = gate->function_set->discharge_functions;
  // Because both curve attributes share this list, clear_first also drops curves stored under the
  // other name. Without it the new curve joins those already there.
  if (list == nullptr || clear_first) list = std::make_unique<XYN>(5);
  list->add(std::move(curve));
  return true;
}

// ---- Schedules and market loads ----

TimeSeries* tarq_lib_system::GetSpecialTxyValue(size_t object_index, size_t attribute_index, bool& found) {
  found = false;
  if (object_index >= objects.size() || attribute_index >= attribute_types.size()) return nullptr;
  const AttributeDescriptor* attribute = attribute_types[attribute_index].get();
  if (attribute == nullptr) return nullptr;
  if (attribute->legacy_kind_code == kGateKindCode) {
    tarq_gate* gate = gate_of(*this, object_index, attribute_index);
    if (gate == nullptr) return nullptr;
    TimeSeries* schedule = gate->function_set->schedule.get();
    // The flag series counts as found even when the gate has none, so a caller can get null
    // together with found set to true. The schedule itself is found only when it exists.
    if (attribute->name == "schedule_flag") {
      found = true;
      return gate->function_set->schedule_flag.get();
    }
    // One series serves both schedule attributes, and its y unit decides which name it answers to:
    // a schedule in PERCENT is not found as schedule_m3s.
    const bool m3s = attribute->name == "schedule_m3s" && schedule != nullptr && schedule->y_unit == unit::M3S;
    const bool percent =
        attribute->name == "schedule_percent" && schedule != nullptr && schedule->y_unit == unit::PERCENT;
    if (!m3s && !percent) return nullptr;
    found = true;
    return schedule;
  }
  const bool load = market_attribute(*this, attribute_index, "load");
  const bool penalty = market_attribute(*this, attribute_index, "load_penalty");
  if (!load && !penalty) return nullptr;
  NetworkAreaTable* table = core != nullptr ? core->network_areas.get() : nullptr;
  if (table == nullptr) return nullptr;
  const auto& list = load ? table->loads : table->load_penalties;
  if (list.empty()) return nullptr;
  auto* market = dynamic_cast<TARQ_MULTI_MARKET*>(objects[object_index]->object);
  if (market == nullptr || !is_energy_market(*market)) return nullptr;
  // Production areas count from 1 and the lookup from 0, so area 1 is looked up as 0. A negative
  // result means that the area has no slot.
  const int slot = TARQ_find_area_slot(table, market->prod_area - 1);
  if (slot < 0 || static_cast<size_t>(slot) >= list.size()) return nullptr;
  found = true;
  return list[static_cast<size_t>(slot)].get();
}

namespace {

// A market load for one area. Areas are numbered from 1 and the table's load
// list ends at its first empty slot, so a load behind an empty slot could
// never be read again: it is refused instead of being kept unseen.
bool set_market_load(tarq_lib_system& lib, TARQ_MULTI_MARKET& market, std::unique_ptr<TimeSeries>& value) {
  if (!is_energy_market(market)) {
    print_diagnosis(lib.core.get(),
                    fmt::format("It is not possible to set the load input attribute on market {:s} because it is not "
                                "an energy market (market_type is {:s}). Use the _obligation attributes on the "
                                "reserve_group object instead",
                                market.name, market.market_type));
    return false;
  }
  // Must run before the table is dereferenced below. It also runs before the value is tested, so a
  // refused value can still leave a new table without loads.
  lib.EnsureNetworkAreaTable();
  // The area test also protects the conversion to size_t below: area 0 would give -1 and wrap to a
  // huge slot. These cases are refused without a message.
  if (value == nullptr || value->point_count() == 0 || market.prod_area < 1) return false;
  NetworkAreaTable& table = *lib.core->network_areas;
  const size_t slot = static_cast<size_t>(market.prod_area - 1);
  // For area 3 the slot is 2, so slots 0 and 1 must already hold loads; if slot 1 is empty, the
  // message names area 2. Area 1 has no earlier slot and skips the loop. Loads must therefore be
  // set in rising area order.
  for (size_t earlier = 0; earlier < slot; ++earlier) {
    if (earlier >= table.loads.size() || table.loads[earlier] == nullptr) {
      print_diagnosis(lib.core.get(),
                      fmt::format("It is not possible to set the load input attribute on market {:s} for production "
                                  "area {:d} because production area {:d} has no input load",
                                  market.name, market.prod_area, earlier + 1));
      return false;
    }
  }
  // One slot more than needed is kept as the empty end of the list: area 3 uses slot 2 and asks
  // for 4 slots, leaving slot 3 empty. The table object itself stays in place, so the reference
  // remains valid.
  if (table.loads.size() < slot + 2) lib.ResizeNetworkAreaTable(slot + 2);
  // The flags are made from the value before it is moved into the table; after the move the
  // pointer is null.
  table.load_flags[slot] = value->make_flag_series();
  table.loads[slot] = std::move(value);
  table.area_numbers[slot] = market.prod_area;
  // Setting a load also fills the penalty slot of its area. The penalty setter relies on this, as
  // it takes an empty first penalty slot to mean that no load has been given.
  TARQ_make_constant_series(table.load_penalties[slot], lib.core.get(), 0, 0.0);
  table.load_penalties[slot]->y_unit = unit::MW;
  return true;
}

bool set_market_load_penalty(tarq_lib_system& lib, TARQ_MULTI_MARKET& market, std::unique_ptr<TimeSeries>& value) {
  if (!is_energy_market(market)) {
    print_diagnosis(lib.core.get(),
                    fmt::format("It is not possible to set the load_penalty output attribute on market {:s} because "
                                "it is not an energy market (market_type is {:s}). Use the _violation attributes on "
                                "the reserve_group object instead",
                                market.name, market.market_type));
    return false;
  }
  // The lists end at their first empty slot: a table whose first slot is
  // empty (made for a load that was then refused) holds no load yet.
  NetworkAreaTable* table = lib.core->network_areas.get();
  if (table == nullptr || table->load_penalties.empty() || table->load_penalties.front() == nullptr) {
    print_diagnosis(lib.core.get(),
                    fmt::format("It is not possible to set the load_penalty output attribute on market {:s} before "
                                "any input load has been specified",
                                market.name));
    return false;
  }
  // A penalty can only replace the series of an area that already has a slot; this function never
  // enlarges the table. An unknown area or a null value is refused without a message.
  const int slot = TARQ_find_area_slot(table, market.prod_area - 1);
  if (slot < 0 || value == nullptr) return false;
  table->load_penalties[static_cast<size_t>(slot)] = std::move(value);
  return true;
}

// Returns true when the name is one of the three schedule attributes, even if the call only clears
// something. The value is moved from only when it has points.
bool set_gate_schedule(tarq_gate& gate, std::string_view name, std::unique_ptr<TimeSeries>& value) {
  auto& block = *gate.function_set;
  const bool has_points = value != nullptr && value->point_count() > 0;
  if (name == "schedule_m3s" || name == "schedule_percent") {
    // A null or empty series removes the schedule but leaves the flag series as it is.
    if (!has_points) {
      block.schedule.reset();
      return true;
    }
    // Flags are derived only when the schedule has unset values and no flag series exists, so
    // flags given earlier are kept. This has to happen before the value is moved away on the next
    // line.
    if (block.schedule_flag == nullptr && value->has_unset_value()) block.schedule_flag = value->make_flag_series();
    block.schedule = std::move(value);
    return true;
  }
  if (name == "schedule_flag") {
    if (has_points) {
      block.schedule_flag = std::move(value);
    } else {
      block.schedule_flag.reset();
    }
    return true;
  }
  return false;
}

}  // namespace

bool tarq_lib_system::SetSpecialTxyValue(size_t object_index, size_t attribute_index,
                                         std::unique_ptr<TimeSeries>& value) {
  // The market setters use core without testing it, so a missing core is refused here for all
  // attributes.
  if (object_index >= objects.size() || attribute_index >= attribute_types.size() || core == nullptr) return false;
  const AttributeDescriptor* attribute = attribute_types[attribute_index].get();
  if (attribute == nullptr) return false;
  if (market_attribute(*this, attribute_index, "load")) {
    // The attribute is already known to match, so a null here means that the object is not a
    // market.
    TARQ_MULTI_MARKET* market = market_of(*this, object_index, attribute_index, "load");
    return market != nullptr && set_market_load(*this, *market, value);
  }
  if (market_attribute(*this, attribute_index, "load_penalty")) {
    TARQ_MULTI_MARKET* market = market_of(*this, object_index, attribute_index, "load_penalty");
    return market != nullptr && set_market_load_penalty(*this, *market, value);
  }
  if (attribute->legacy_kind_code == kGateKindCode) {
    tarq_gate* gate = gate_of(*this, object_index, attribute_index);
    return gate != nullptr && set_gate_schedule(*gate, attribute->name, value);
  }
  return false;
}

// ---- The network area table ----

void tarq_lib_system::ResetNetworkAreaTable() {
  if (core == nullptr) return;
  // Any table in place is discarded with its loads and penalties; use EnsureNetworkAreaTable to
  // keep an existing one.
  core->network_areas = std::make_unique<NetworkAreaTable>();
  // Two slots are the first area's and the empty one that ends the list, the same count
  // set_market_load asks for with area 1.
  ResizeNetworkAreaTable(2);
}

void tarq_lib_system::EnsureNetworkAreaTable() {
  if (core != nullptr && core->network_areas == nullptr) ResetNetworkAreaTable();
}

// The count includes the empty end slot. Without a table nothing happens, so the table has to be
// created first.
void tarq_lib_system::ResizeNetworkAreaTable(size_t slots) {
  if (core == nullptr || core->network_areas == nullptr) return;
  core->network_areas->resize(slots);
}
