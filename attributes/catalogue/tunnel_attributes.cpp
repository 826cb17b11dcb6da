// Attributes of the object type "tunnel".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the tunnel attributes.
void TARQ_register_tunnel_attributes(tarq_lib_system* /*lib*/) {}
