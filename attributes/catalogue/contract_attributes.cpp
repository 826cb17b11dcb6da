// Attributes of the object type "contract".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the contract attributes.
void TARQ_register_contract_attributes(tarq_lib_system* /*lib*/) {}
