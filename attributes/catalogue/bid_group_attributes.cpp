// Attributes of the object type "bid_group".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the bid group attributes.
void TARQ_register_bid_group_attributes(tarq_lib_system* /*lib*/) {}
