// Attributes of the object type "cut_group".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the cut group attributes.
void TARQ_register_cut_group_attributes(tarq_lib_system* /*lib*/) {}
