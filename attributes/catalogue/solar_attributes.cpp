// Attributes of the object type "solar".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the solar attributes.
void TARQ_register_solar_attributes(tarq_lib_system* /*lib*/) {}
