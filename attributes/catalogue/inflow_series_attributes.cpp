// Attributes of the object type "inflow_series".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the inflow series attributes.
void TARQ_register_inflow_series_attributes(tarq_lib_system* /*lib*/) {}
