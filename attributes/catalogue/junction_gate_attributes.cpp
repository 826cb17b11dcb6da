// Attributes of the object type "junction_gate".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the junction gate attributes.
void TARQ_register_junction_gate_attributes(tarq_lib_system* /*lib*/) {}
