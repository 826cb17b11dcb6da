// Attributes of the object type "battery".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the battery attributes.
void TARQ_register_battery_attributes(tarq_lib_system* /*lib*/) {}
