// Shared reserve rules over the system, units and plants: the family ramping
// setting of a reserve type, whether reserve limits are binary, the RR_DOWN
// stop formulation, whether a unit or plant delivers reserves of a set of
// types, and the reserve-group lookup by name.
#pragma once

#include <functional>
#include <span>
#include <string_view>

class tarq_generator;
class tarq_plant;
class tarq_reserve_group;
class tarq_sys;

// The family ramping cost of type k from the global settings:
// "fcr_n_ramping_cost" (0, 1), "fcr_d_ramping_cost" (2, 3),
// "frr_ramping_cost" (4, 5), "rr_ramping_cost" (6, 7); 0.0 for any other k.
double TARQ_reserve_type_setting(const tarq_sys* system, int k);

// Whether reserve contribution columns are binary for the plant at (t, s):
// "binary_reserve_limits" 0 gives false, -1 the plant's MIP state, any other
// value true.
bool TARQ_use_binary_reserve_limits(const tarq_sys* system, const tarq_plant* plant, int t, int s);

// The RR_DOWN stop formulation for a generator at (t, s): its own
// "rr_down_stop_mip_flag" series decides when it has one (on above 0.0),
// else the global "rr_down_stop_mip".
bool TARQ_generator_rr_down_stop_mip(const tarq_sys* system, const tarq_generator* generator, int t, int s);

// True at the first type of `types`, in set order, for which `in_type`
// holds; the rest are not asked.
bool reserve_any_type(std::span<const int> types, const std::function<bool(int)>& in_type);

// Whether the generator takes part in any up, down or FCR type at (t, s).
bool TARQ_generator_in_up_reserve(const tarq_generator* generator, int t, int s);
bool TARQ_generator_in_down_reserve(const tarq_generator* generator, int t, int s);
bool TARQ_generator_in_fcr_reserve(const tarq_generator* generator, int t, int s);
// The generator has a reserve schedule of type k at (t, s) above 1e-6.
bool TARQ_generator_has_reserve_schedule(const tarq_generator* generator, int k, int t, int s);
// Any generator of the plant (in order), then any pump, in reserve for any
// type 0..7.
bool TARQ_plant_units_in_reserve(const tarq_plant* plant, int t, int s);

// The first reserve group whose name equals `name` exactly; null when none.
tarq_reserve_group* TARQ_find_reserve_group(const tarq_sys* system, std::string_view name);
