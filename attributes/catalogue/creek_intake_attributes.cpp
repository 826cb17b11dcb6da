// Attributes of the object type "creek_intake".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the creek intake attributes.
void TARQ_register_creek_intake_attributes(tarq_lib_system* /*lib*/) {}
