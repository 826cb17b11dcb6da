// Attributes of the object type "interlock_constraint".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the interlock constraint attributes.
void TARQ_register_interlock_constraint_attributes(tarq_lib_system* /*lib*/) {}
