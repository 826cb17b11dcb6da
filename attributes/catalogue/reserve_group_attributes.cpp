// Attributes of the object type "reserve_group".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the reserve group attributes.
void TARQ_register_reserve_group_attributes(tarq_lib_system* /*lib*/) {}
