// Attributes of the object type "needle_comb_reserve_capability".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the needle comb reserve capability attributes.
void TARQ_register_needle_comb_reserve_capability_attributes(tarq_lib_system* /*lib*/) {}
