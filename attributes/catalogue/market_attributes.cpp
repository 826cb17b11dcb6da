// Attributes of the object type "market".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the market attributes.
void TARQ_register_market_attributes(tarq_lib_system* /*lib*/) {}
