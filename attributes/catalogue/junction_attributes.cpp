// Attributes of the object type "junction".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the junction attributes.
void TARQ_register_junction_attributes(tarq_lib_system* /*lib*/) {}
