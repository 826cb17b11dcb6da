// Attributes of the object type "volume_constraint".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the volume constraint attributes.
void TARQ_register_volume_constraint_attributes(tarq_lib_system* /*lib*/) {}
