// Attributes of the object type "unit_combination".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the unit combination attributes.
void TARQ_register_unit_combination_attributes(tarq_lib_system* /*lib*/) {}
