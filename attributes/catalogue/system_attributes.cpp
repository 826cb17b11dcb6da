// Attributes of the object type "system".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the system attributes.
void TARQ_register_system_attributes(tarq_lib_system* /*lib*/) {}
