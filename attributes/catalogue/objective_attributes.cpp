// Attributes of the object type "objective".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the objective attributes.
void TARQ_register_objective_attributes(tarq_lib_system* /*lib*/) {}
