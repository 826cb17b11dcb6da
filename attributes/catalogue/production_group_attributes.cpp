// Attributes of the object type "production_group".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the production group attributes.
void TARQ_register_production_group_attributes(tarq_lib_system* /*lib*/) {}
