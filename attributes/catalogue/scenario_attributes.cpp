// Attributes of the object type "scenario".
#include "attributes/catalogue/attribute_catalogue.h"

// Least form; completed with the scenario attributes.
void TARQ_register_scenario_attributes(tarq_lib_system* /*lib*/) {}
