// Attributes of the object type "gate".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the gate attributes.
void TARQ_register_gate_attributes(tarq_lib_system* /*lib*/) {}
