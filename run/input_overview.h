// The readable summary of the run settings and the model printed in every
// model-testing iteration: main settings, penalty switches and costs, the
// topology of reservoirs and junctions, market prices, plant outlets and the
// range of the reservoirs' end-of-horizon values.
#pragma once

class tarq_sys;

// Prints messages 3005 to 3054 (kind 1) with separator lines.
void TARQ_print_input_overview(tarq_sys* system);
