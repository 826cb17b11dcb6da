// Attributes of the object type "plant".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the plant attributes.
void TARQ_register_plant_attributes(tarq_lib_system* /*lib*/) {}
