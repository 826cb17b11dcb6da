// Attributes of the object type "tunnel", in registration order.
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/tunnel/tunnel.h"

namespace {

using namespace catalogue;
using C = tarq_tunnel;

// Tunnel attributes pass legacy kind code 0 although the object-type
// registry gives the tunnel its own code.
// clang-format off
constexpr AttributeRow kRows[] = {
    {"double", "start_height",                  "input",  unit::METER, unit::METER,     INPUT,  "13.5.1.a", "",   true,  member<&C::start_height>(),                  NO_FLAG, "Lowest point of the tunnel opening at its start."},
    {"double", "end_height",                    "input",  unit::METER, unit::METER,     INPUT,  "13.5.1.a", "",   true,  member<&C::end_height>(),                    NO_FLAG, "The same at its end."},
    {"double", "diameter",                      "input",  unit::METER, unit::METER,     INPUT,  "13.5.1.a", "",   false, member<&C::diameter>(),                      NO_FLAG, "Reserved for the simulation."},
    {"double", "length",                        "input",  unit::METER, unit::METER,     INPUT,  "13.5.1.a", "",   false, member<&C::length>(),                        NO_FLAG, "Reserved for the simulation."},
    {"double", "loss_factor",                   "input",  unit::S2_M5, unit::S2_M5,     INPUT,  "13.5.1.a", "",   true,  member<&C::loss_factor>(),                   NO_FLAG, "Head loss = loss_factor times the square of the flow; while the gate is not fully open the factor is divided by the y value of gate_opening_curve, unless gate_loss_factor_curve is given."},
    {"double", "weir_width",                    "input",  unit::METER, unit::METER,     INPUT,  "14.1.0.5", "",   false, member<&C::weir_width>(),                    NO_FLAG, "Width of a weir at the entrance, which limits the flow by the level of the reservoir above."},
    {"int",    "time_delay",                    "input",  unit::NONE,  unit::NONE,      INPUT,  "13.5.1.a", "",   false, member<&C::time_delay>(),                    NO_FLAG, "Delay between the water leaving the tunnel and its arrival in the reservoir below; allowed only where end_height is above the highest regulation level of that reservoir."},
    {"xy",     "gate_opening_curve",            "input",  unit::NONE,  unit::NONE,      INPUT,  "13.5.1.a", "",   false, member<&C::gate_opening_curve>(),            NO_FLAG, "Gate position (x, increasing numbers of the host's own scale) against opening factor (y); a y of 0 is a closed gate and is never used as a divisor."},
    {"xy",     "gate_loss_factor_curve",        "input",  unit::NONE,  unit::S2_M5,     INPUT,  "16.9.0",   "",   false, member<&C::gate_loss_factor_curve>(),        NO_FLAG, "Loss coefficient of the gate against position; where it is given, the total loss factor is loss_factor plus the value interpolated at the opening, otherwise loss_factor divided by the fractional opening."},
    {"txy",    "gate_adjustment_cost",          "input",  unit::NOK,   unit::NOK,       INPUT,  "13.5.1.a", "",   false, member<&C::gate_adjustment_cost>(),          NO_FLAG, "Cost per unit of change of the gate opening between two time steps, added to the objective."},
    {"txy",    "gate_iteration_deviation_cost", "input",  unit::NOK,   unit::NOK,       INPUT,  "16.8.0",   "",   false, member<&C::gate_iteration_deviation_cost>(), NO_FLAG, "Cost of deviating from the opening chosen in the previous iteration."},
    {"txy",    "gate_opening_schedule",         "input",  unit::NONE,  unit::NONE,      INPUT,  "13.5.1.a", "",   false, member<&C::gate_opening_schedule>(),         NO_FLAG, "Gate positions on the x scale of gate_opening_curve."},
    {"double", "initial_opening",               "input",  unit::NONE,  unit::NONE,      INPUT,  "13.5.1.a", "-1", false, member<&C::initial_opening>(),               NO_FLAG, "Gate position before the horizon, the basis of the adjustment cost in the first time step."},
    {"int",    "continuous_gate",               "input",  unit::NONE,  unit::NONE,      INPUT,  "13.5.1.a", "",   false, member<&C::continuous_gate>(),               NO_FLAG, "0 the gate takes only the positions listed in gate_opening_curve; 1 any position between the first and the last."},
    {"txy",    "end_pressure",                  "output", unit::METER, unit::METER,     OUTPUT, "13.5.1.a", "",   false, member<&C::end_pressure>(),                  NO_FLAG, "End pressure per time step, in m."},
    {"txy",    "start_pressure",                "output", unit::METER, unit::METER,     OUTPUT, "17.9.0",   "",   false, member<&C::start_pressure>(),                NO_FLAG, "Start pressure per time step, in m."},
    {"txy",    "sim_end_pressure",              "output", unit::METER, unit::METER,     OUTPUT, "13.5.1.a", "",   false, member<&C::sim_end_pressure>(),              NO_FLAG, "Simulated end pressure per time step, in m."},
    {"txy",    "flow",                          "output", unit::M3S,   unit::M3S,       OUTPUT, "13.5.1.a", "",   false, member<&C::flow>(),                          NO_FLAG, "Flow per time step, in m3/s."},
    {"txy",    "physical_flow",                 "output", unit::M3S,   unit::M3S,       OUTPUT, "14.4.1.0", "",   false, member<&C::physical_flow>(),                 NO_FLAG, "Flow computed after all decisions of the optimisation are fixed."},
    {"txy",    "sim_flow",                      "output", unit::M3S,   unit::M3S,       OUTPUT, "13.5.1.a", "",   false, member<&C::sim_flow>(),                      NO_FLAG, "Simulated flow per time step, in m3/s."},
    {"txy",    "gate_opening",                  "output", unit::NONE,  unit::NONE,      OUTPUT, "13.5.1.a", "",   false, member<&C::gate_opening>(),                  NO_FLAG, "Gate opening per time step."},
    {"int",    "network_no",                    "output", unit::NONE,  unit::NONE,      OUTPUT, "13.5.1.a", "",   false, member<&C::network_no>(),                    NO_FLAG, "Number of the tunnel network the tunnel belongs to."},
    {"txy",    "min_flow",                      "input",  unit::M3S,   unit::M3S,       INPUT,  "13.5.1.a", "",   false, member<&C::min_flow>(),                      NO_FLAG, "Min flow per time step, in m3/s."},
    {"txy",    "max_flow",                      "input",  unit::M3S,   unit::M3S,       INPUT,  "13.5.1.a", "",   false, member<&C::max_flow>(),                      NO_FLAG, "Max flow per time step, in m3/s."},
    {"txy",    "min_flow_penalty_cost",         "input",  unit::NOK,   unit::NOK_H_M3S, INPUT,  "13.5.4.a", "",   false, member<&C::min_flow_penalty_cost>(),         NO_FLAG, "Min flow penalty cost per time step, in NOK/h/(m3/s)."},
    {"txy",    "max_flow_penalty_cost",         "input",  unit::NOK,   unit::NOK_H_M3S, INPUT,  "13.5.4.a", "",   false, member<&C::max_flow_penalty_cost>(),         NO_FLAG, "Max flow penalty cost per time step, in NOK/h/(m3/s)."},
    {"txy",    "min_start_pressure",            "input",  unit::METER, unit::METER,     INPUT,  "14.2.3.0", "",   false, member<&C::min_start_pressure>(),            NO_FLAG, "Min start pressure per time step, in m."},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

// Added after the catalogue's blocks were fixed: they follow the last block,
// so that no public attribute index moves.
// clang-format off
constexpr AttributeRow kLaterRows[] = {
    {"txy",    "min_flow_penalty",              "output", unit::NOK,   unit::NOK,       OUTPUT, "17.10.1",  "",   false, member<&C::min_flow_penalty>(),              NO_FLAG, "Penalty paid per time step for flow below min_flow, in NOK."},
    {"txy",    "max_flow_penalty",              "output", unit::NOK,   unit::NOK,       OUTPUT, "17.10.1",  "",   false, member<&C::max_flow_penalty>(),              NO_FLAG, "Penalty paid per time step for flow above max_flow, in NOK."},
};
// clang-format on
static_assert(rows_are_consistent(kLaterRows));

}  // namespace

void TARQ_register_tunnel_attributes(TypeRegistries* lib) { TARQ_register_attribute_block(lib, "tunnel", 0, kRows); }

// Has to run after the last block of the catalogue, as its two rows would otherwise shift the
// indices of the blocks behind them. The names are close to those of two inputs in kRows:
// min_flow_penalty_cost is the price the host gives, in NOK/h/(m3/s), and min_flow_penalty is the
// resulting amount in NOK. Going by these units, a flow 3 m3/s below min_flow at a price of 2
// comes to 6 NOK over one hour. The two max_flow rows are paired in the same way.
void TARQ_register_later_tunnel_attributes(TypeRegistries* lib) {
  // Type name and kind code have to stay equal to those of the first tunnel block, so that both
  // describe the same type. The object-type table gives tunnel the code 27; if only one of the two
  // calls were changed to it, the attributes of one type would be registered under two different
  // codes. Neither tunnel table has a size check, so an added or dropped row shows up only if the
  // consistency check objects to it.
  TARQ_register_attribute_block(lib, "tunnel", 0, kLaterRows);
}
