// Attributes of the object type "plant_reserve_capability".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the plant reserve capability attributes.
void TARQ_register_plant_reserve_capability_attributes(tarq_lib_system* /*lib*/) {}
