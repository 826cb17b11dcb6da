// The object types of a model; an object type's id is its position. The
// legacy kind code is the record kind of the hydraulic types (0 for the newer
// ones); the five types the system makes itself are not input types.
#include <array>

#include "attributes/type_registries.h"

namespace {

// clang-format off
constexpr std::array<ObjectTypeRow, 40> kObjectTypes = {{
    // name, legacy kind code, is input, version added, description; id in the comment
    {"reservoir",                       4, true,  "13.0.0.a", "A reservoir that is part of a regulated hydropower watercourse"},  // 0
    {"plant",                           6, true,  "13.0.0.a", "A hydropower plant which houses up to several hydropower generators and pumps"},  // 1
    {"generator",                       7, true,  "13.0.0.a", "A hydropower generating unit consisting of a hydropower turbine and a generator which uses falling water to generate electricity"},  // 2
    {"needle_combination",              9, true,  "13.0.0.a", "A needle combination, or an isolated production zone, of a generator with its own turbine efficiency curves; used for Pelton turbines and for turbines whose forbidden production zones are modelled"},  // 3
    {"pump",                           10, true,  "13.0.0.a", "A hydropower pumping unit which consumes electricity to pump water between reservoirs"},  // 4
    {"gate",                            5, true,  "13.0.0.a", "A general water rout that is used to move water from an upstream reservoir to the downstream reservoir"},  // 5
    {"thermal",                         0, true,  "14.3.2.0", "A general thermal power generating unit with a fixed linear or quadratic fuel cost"},  // 6
    {"junction",                       21, true,  "13.0.0.a", "A hydraulic junction that couples two reservoirs to one common output tunnel, where the flow in each tunnel follows the pressure and mass balance"},  // 7
    {"junction_gate",                  22, true,  "13.0.0.a", "Similar to the junction object, but with the possibility to close of one of the three connected tunnels"},  // 8
    {"creek_intake",                   26, true,  "13.0.0.a", "A creek intake object which represents unregulated inflow entering the tunnel system below a reservoir"},  // 9
    {"contract",                        0, true,  "13.0.0.a", "Represents a financial market contract which allows for additional buying and selling of power outside the market"},  // 10
    {"market",                          0, true,  "13.0.0.a", "An electricity market, usually the day-ahead market for energy, where power is bought and sold at given prices. When a market is connected to a reserve_group, it is a reserve capacity market: only the generators and pumps of that group take part in it, and the obligation of the group is the load of the market. Several markets may be connected to the same busbar"},  // 11
    {"global_settings",                 0, false, "14.0.0.1", "The single object that holds the global settings of the system, such as penalty costs and solver options; one object named \"global_settings\" is created when the system is initialised"},  // 12
    {"reserve_group",                   0, true,  "13.0.0.a", "A group of generators, pumps and batteries that together must fulfil a reserve capacity obligation. The group holds the obligations of eight reserve products: FCR-N, FCR-D, FRR and RR, each of them upward and downward, and the penalty costs that apply when the obligations are not met"},  // 13
    {"commit_group",                    0, true,  "14.0.0.1", "Represents a group of generators and pumps that cannot be online while any unit in the other related commit_group is online. "},  // 14
    {"discharge_group",                 0, true,  "13.0.0.a", "The sum discharge of the objects connected to a discharge_group is restricted by the constraints defined in the discharge_group"},  // 15
    {"production_group",                0, true,  "14.0.0.1", "Represents a group of hydropower plants that must abide by the sum production constraints defined in the production_group "},  // 16
    {"volume_constraint",               0, true,  "13.0.0.a", "A constraint that keeps the total volume of the reservoirs connected to it between a given minimum limit and a given maximum limit"},  // 17
    {"scenario",                        0, true,  "13.0.0.a", "Defines the scenario tree of a stochastic TRUVA run, with the probability of each scenario and the time up to which scenarios share their decisions. The scenario 'S1' always exists, so only N-1 further scenarios are created"},  // 18
    {"objective",                       0, false, "13.0.0.a", "Holds the objective function of the optimisation after a run, split into its value, cost and penalty parts. The system creates one objective object per scenario, named 'scen_' followed by the number of the scenario, and one probability-weighted average objective of all scenarios, which equals 'scen_1' in a deterministic run. Its attributes are output only and are filled after every solve of the model"},  // 19
    {"bid_group",                       0, true,  "13.0.0.a", "A group of hydropower plants that takes part in the optimal bidding problem of a stochastic TARQ optimisation, with the bid curves and bid matrices computed for it"},  // 20
    {"cut_group",                       0, true,  "14.0.0.3", "The set of linear cut constraints that is used as the end valuation of a watercourse. The cut_group holds the constant right-hand sides of the cuts, while the coefficients of the cuts are held by the reservoir and inflow_series objects connected to it"},  // 21
    {"inflow_series",                   0, true,  "13.0.0.a", "Holds the inflow information of the cuts in the extended cut format produced by the Mardovik model, one object per inflow series"},  // 22
    {"system",                          0, false, "13.0.0.a", "Internal"},  // 23
    {"unit_combination",                0, false, "13.0.0.a", "A set of spinning units in a plant, generated by TARQ when best-profit curves are calculated, and used for the marginal and average cost curves"},  // 24
    {"tunnel",                         27, true,  "13.5.1.a", "A pressurised tunnel that couples reservoirs and hydropower plants, where the flow in the tunnel is computed from the pressure and mass balance of the tunnel network it belongs to"},  // 25
    {"interlock_constraint",            0, true,  "13.5.1.a", "Represents a restriction on which gates in a tunnel system that can be open/closed at the same time."},  // 26
    {"flow_constraint",                 0, true,  "13.0.0.a", "Not used"},  // 27
    {"lp_model",                        0, false, "14.1.0.0", "Represents the optimization model built by TARQ and solved by CPLEX"},  // 28
    {"river",                           0, true,  "14.3.1.0", "The river object models open channel flow of water in a river streach or channel between reservoirs"},  // 29
    {"busbar",                          0, true,  "14.3.4.0", "A node in the electricity grid that production, consumption, market and transmission objects can be connected to"},  // 30
    {"ac_line",                         0, true,  "14.3.4.0", "A power line where the flow is determined by ptdf factors."},  // 31
    {"dc_line",                         0, true,  "14.3.4.0", "A power line where the flow is decided by the optimization."},  // 32
    {"gen_reserve_capability",          0, true,  "14.4.0.0", "An object describing different types of reserve delivery capabilities for a generator unit."},  // 33
    {"pump_reserve_capability",         0, true,  "14.4.0.0", "An object describing different types of reserve delivery capabilities for a pump unit."},  // 34
    {"plant_reserve_capability",        0, true,  "14.4.0.0", "An object describing different types of reserve delivery capabilities for the sum of the units in a hydropower plant."},  // 35
    {"needle_comb_reserve_capability",  0, true,  "14.4.0.0", "An object describing different types of reserve delivery capabilities for a single needle_combination on a Pelton generator."},  // 36
    {"battery",                         0, true,  "15.2.0.0", "A battery that is a part of a power system."},  // 37
    {"wind",                            0, true,  "15.2.0.0", "Power production from wind into a power system."},  // 38
    {"solar",                           0, true,  "15.2.0.0", "Power production from solar into a power system."},  // 39
}};
// clang-format on

}  // namespace

// Returns a view of the constant array without copying, valid for the whole run of the program.
// Element 25 is tunnel, and its id is 25, so a new type goes at the end and the array size rises
// with it: a row too many stops the build, but a row too few leaves an empty element at the end.
// The legacy kind code is no substitute for the id: reservoir has id 0 and code 4, and 0 is shared
// by many types, so it identifies none of them. Names must match the strings passed at attribute
// registration.
std::span<const ObjectTypeRow> TARQ_object_type_table() { return kObjectTypes; }
