// Attributes of the object type "lp_model".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the lp model attributes.
void TARQ_register_lp_model_attributes(tarq_lib_system* /*lib*/) {}
