// Attributes of the object type "gen_reserve_capability".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the gen reserve capability attributes.
void TARQ_register_gen_reserve_capability_attributes(tarq_lib_system* /*lib*/) {}
