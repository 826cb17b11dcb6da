// Attributes of the object type "pump_reserve_capability".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the pump reserve capability attributes.
void TARQ_register_pump_reserve_capability_attributes(tarq_lib_system* /*lib*/) {}
