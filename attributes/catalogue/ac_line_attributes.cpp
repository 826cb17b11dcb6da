// Attributes of the object type "ac_line".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the ac line attributes.
void TARQ_register_ac_line_attributes(tarq_lib_system* /*lib*/) {}
