// Attributes of the object type "global_settings".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the global settings attributes.
void TARQ_register_global_settings_attributes(tarq_lib_system* /*lib*/) {}
