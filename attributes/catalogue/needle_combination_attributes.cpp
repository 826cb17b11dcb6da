// Attributes of the object type "needle_combination".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the needle combination attributes.
void TARQ_register_needle_combination_attributes(tarq_lib_system* /*lib*/) {}
