// Attributes of the object type "commit_group".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the commit group attributes.
void TARQ_register_commit_group_attributes(tarq_lib_system* /*lib*/) {}
