// Attributes of the object type "generator".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the generator attributes.
void TARQ_register_generator_attributes(tarq_lib_system* /*lib*/) {}
