// The reserve type of every reserve capability, from its
// "reserve_type_name".
#pragma once

class tarq_sys;

// Generator, pump, plant and needle-combination capabilities in that order:
// each gets the type index and up flag its name parses to (-1 and false for
// an unknown name).
void TARQ_reserve_capabilities_resolve_types(tarq_sys* system);
