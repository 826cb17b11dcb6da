// Attributes of the object type "reservoir".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the reservoir attributes.
void TARQ_register_reservoir_attributes(tarq_lib_system* /*lib*/) {}
