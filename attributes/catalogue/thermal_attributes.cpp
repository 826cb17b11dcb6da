// Attributes of the object type "thermal".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the thermal attributes.
void TARQ_register_thermal_attributes(tarq_lib_system* /*lib*/) {}
