// Attributes of the object type "dc_line".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the dc line attributes.
void TARQ_register_dc_line_attributes(tarq_lib_system* /*lib*/) {}
