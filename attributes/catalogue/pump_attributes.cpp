// Attributes of the object type "pump".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the pump attributes.
void TARQ_register_pump_attributes(tarq_lib_system* /*lib*/) {}
