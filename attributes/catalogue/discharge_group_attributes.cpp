// Attributes of the object type "discharge_group".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the discharge group attributes.
void TARQ_register_discharge_group_attributes(tarq_lib_system* /*lib*/) {}
