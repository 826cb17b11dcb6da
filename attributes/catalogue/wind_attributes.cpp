// Attributes of the object type "wind".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the wind attributes.
void TARQ_register_wind_attributes(tarq_lib_system* /*lib*/) {}
