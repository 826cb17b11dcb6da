// What lies around a reservoir: its spill and bypass gates, its main outlet
// river, whether it can overflow, and which ramping inputs it has.
#pragma once

#include <vector>

class tarq_gate;
class tarq_reservoir;
class tarq_river;

// Gates among the record's output slots with `special_type` 1 (spill) or 2
// (bypass), in slot order.
std::vector<tarq_gate*> reservoir_spill_gates(const tarq_reservoir& reservoir);
std::vector<tarq_gate*> reservoir_bypass_gates(const tarq_reservoir& reservoir);
// Bypass gates among the record's input slots, in slot order.
std::vector<tarq_gate*> reservoir_incoming_bypass_gates(const tarq_reservoir& reservoir);
// The first outgoing river whose `main_river` is at least 1, else the first
// outgoing river, else null.
tarq_river* reservoir_main_outlet_river(const tarq_reservoir& reservoir);
// A spill gate, or an outgoing river with an `up_head_flow_curve` or a
// `width_depth_curve`.
bool reservoir_has_overflow_outlet(const tarq_reservoir& reservoir);
// Any of the limit (or average) rolling and period level ramping inputs.
bool TARQ_reservoir_has_ramping(const tarq_reservoir& reservoir);
bool TARQ_reservoir_has_average_ramping(const tarq_reservoir& reservoir);
