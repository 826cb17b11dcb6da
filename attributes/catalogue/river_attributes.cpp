// Attributes of the object type "river".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the river attributes.
void TARQ_register_river_attributes(tarq_lib_system* /*lib*/) {}
