// Thermal units of a system: lookup and creation by name. A unit made here
// is registered with the system's handle like one the object factory makes,
// so that the interface, the model writers and CONNECT lines reach it.
#pragma once

#include <string_view>

class tarq_sys;
class tarq_thermal_unit;

// The unit whose name equals the text (exact comparison), or null.
tarq_thermal_unit* TARQ_thermal_find(const tarq_sys* system, std::string_view name);
// A new unit of that name with every member at its default and index = the
// list length, registered with the handle when there is one and appended to
// the thermal list; null when the name is taken.
tarq_thermal_unit* TARQ_thermal_create(tarq_sys* system, std::string_view name);
