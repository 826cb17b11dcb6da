// Attributes of the object type "busbar".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the busbar attributes.
void TARQ_register_busbar_attributes(tarq_lib_system* /*lib*/) {}
