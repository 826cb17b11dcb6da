// Reserve capabilities of a system: creation by name for each of the four
// kinds (generator, pump, plant and needle combination), and the link
// between a capability and its unit that both ends make when connected.
// Their connect is in reserve_capabilities.cpp.
#pragma once

#include <string_view>

class tarq_gen_reserve_capability;
class tarq_needle_comb_reserve_capability;
class tarq_plant_reserve_capability;
class tarq_pump_reserve_capability;
class tarq_sys;

// The capability of that kind and name (exact comparison); when there is
// none a new one: its index is the length of its kind's list, its reserve
// type name "not_set", type -1, not up and without series; it is
// registered with the system's handle when it has one and appended to the
// list.
tarq_gen_reserve_capability* TARQ_gen_reserve_capability_create(tarq_sys* system, std::string_view name);
tarq_pump_reserve_capability* TARQ_pump_reserve_capability_create(tarq_sys* system, std::string_view name);
tarq_plant_reserve_capability* TARQ_plant_reserve_capability_create(tarq_sys* system, std::string_view name);
tarq_needle_comb_reserve_capability* TARQ_needle_comb_reserve_capability_create(tarq_sys* system,
                                                                                std::string_view name);

// The unit becomes the capability's (through `owner`, its unit member) and
// lists the capability among its reserve capabilities.
template <typename Unit, typename Capability>
void TARQ_link_reserve_capability(Unit& unit, Capability& capability, Unit* Capability::*owner) {
  capability.*owner = &unit;
  unit.reserve_capabilities.push_back(&capability);
}
