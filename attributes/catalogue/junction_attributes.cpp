// Attributes of the object type "junction", in registration order.
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/junction/junction.h"

namespace {

using namespace catalogue;
using C = tarq_junction;

// Tunnels 1 and 2 are the junction's first two inputs.
template <size_t Input>
std::unique_ptr<TimeSeries>* tunnel_flow(C& junction) {
  // Returns the address of the owning pointer inside the junction, not of the series it owns, so
  // the slot can be reached even while it holds no series. Ownership stays with the junction, and
  // the address must not outlive it. Input counts from zero, so tunnel_flow<0> serves the
  // attribute tunnel_flow_1. Nothing here compares Input with num_inputs, so the element must
  // exist.
  return &junction.input_flows[Input];
}
// An accessor function is needed because a pointer to member, as member<> takes it, can name the
// whole loss_factors field but not one element of it. Making the index a template parameter gives
// each input its own function, whose address can be a template argument of element<> in the
// constexpr table.
template <size_t Input>
double* loss_factor(C& junction) {
  // Gives direct access to the stored factor, so a write through the pointer changes the junction
  // itself. The factor is in s2/m5, which makes factor times flow squared a head in metres: 0.002
  // at 20 m3/s gives 0.002 * 400 = 0.8 m.
  return &junction.loss_factors[Input];
}
// clang-format off
constexpr AttributeRow kRows[] = {
    {"int",    "id",                  "internal", unit::NONE,  unit::NONE,  INTERNAL, FIRST_RELEASE, "", false, member<&C::id>(),                  NO_FLAG, ""},
    {"int",    "type",                "internal", unit::NONE,  unit::NONE,  INTERNAL, FIRST_RELEASE, "", false, member<&C::type>(),                NO_FLAG, ""},
    {"int",    "num_inputs",          "internal", unit::NONE,  unit::NONE,  INTERNAL, FIRST_RELEASE, "", false, member<&C::num_inputs>(),          NO_FLAG, ""},
    {"int",    "junc_slack",          "",         unit::NONE,  unit::NONE,  INPUT,    FIRST_RELEASE, "", false, member<&C::junc_slack>(),          NO_FLAG, "1 adds slack variables to the mass balance of the junction. Junctions are to be modelled by tunnel objects instead."},
    {"double", "altitude",            "",         unit::METER, unit::METER, INPUT,    FIRST_RELEASE, "", false, member<&C::altitude>(),            NO_FLAG, "Height of the connection point of the two tunnels. Junctions are to be modelled by tunnel objects instead."},
    {"txy",    "tunnel_flow_1",       "output",   unit::NONE,  unit::M3S,   OUTPUT,   FIRST_RELEASE, "", false, element<&tunnel_flow<0>>(),        NO_FLAG, "Flow in tunnel 1. Junctions are to be modelled by tunnel objects instead."},
    {"txy",    "tunnel_flow_2",       "output",   unit::NONE,  unit::M3S,   OUTPUT,   FIRST_RELEASE, "", false, element<&tunnel_flow<1>>(),        NO_FLAG, "Flow in tunnel 2. Junctions are to be modelled by tunnel objects instead."},
    {"txy",    "sim_tunnel_flow_1",   "output",   unit::NONE,  unit::M3S,   OUTPUT,   "13.5.4.c",    "", false, member<&C::sim_tunnel_flow_1>(),   NO_FLAG, "Simulated tunnel flow 1 per time step, in m3/s. Junctions are to be modelled by tunnel objects instead."},
    {"txy",    "sim_tunnel_flow_2",   "output",   unit::NONE,  unit::M3S,   OUTPUT,   "13.5.4.c",    "", false, member<&C::sim_tunnel_flow_2>(),   NO_FLAG, "Simulated tunnel flow 2 per time step, in m3/s. Junctions are to be modelled by tunnel objects instead."},
    {"double", "loss_factor_1",       "",         unit::S2_M5, unit::S2_M5, INPUT,    FIRST_RELEASE, "", false, element<&loss_factor<0>>(),        NO_FLAG, "Friction loss factor of tunnel 1; head loss = factor times the square of the flow. Junctions are to be modelled by tunnel objects instead."},
    {"double", "loss_factor_2",       "",         unit::S2_M5, unit::S2_M5, INPUT,    FIRST_RELEASE, "", false, element<&loss_factor<1>>(),        NO_FLAG, "The same for tunnel 2. Junctions are to be modelled by tunnel objects instead."},
    {"txy",    "min_pressure",        "",         unit::NONE,  unit::METER, INPUT,    FIRST_RELEASE, "", false, member<&C::min_pressure>(),        NO_FLAG, "Lowest pressure allowed at the connection point. Junctions are to be modelled by tunnel objects instead."},
    {"txy",    "pressure_height",     "output",   unit::NONE,  unit::METER, OUTPUT,   FIRST_RELEASE, "", false, member<&C::pressure_height>(),     NO_FLAG, "Pressure height per time step, in m. Junctions are to be modelled by tunnel objects instead."},
    {"txy",    "sim_pressure_height", "output",   unit::NONE,  unit::METER, OUTPUT,   "13.5.4.c",    "", false, member<&C::sim_pressure_height>(), NO_FLAG, "Simulated pressure height per time step, in m. Junctions are to be modelled by tunnel objects instead."},
    {"txy",    "incr_cost",           "output",   unit::NONE,  unit::NOK,   OUTPUT,   FIRST_RELEASE, "", false, member<&C::incr_cost>(),           NO_FLAG, "Marginal value of water in the junction, referred to sea level, with the head loss between the connection point and the plant below. Junctions are to be modelled by tunnel objects instead."},
    {"txy",    "local_incr_cost",     "output",   unit::NONE,  unit::NOK,   OUTPUT,   FIRST_RELEASE, "", false, member<&C::local_incr_cost>(),     NO_FLAG, "The same referred to the next reservoir below. Junctions are to be modelled by tunnel objects instead."},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

}  // namespace

// Registers 16 rows with the hand-written argument 21, which does not follow from the table's
// length. The optimised flows and the loss factors go through the element accessors because they
// live in per-input storage, while the simulated flows have a separate field for each tunnel and
// use member<>. Supporting a further tunnel would thus take new accessor instances for the first
// group but new fields for the second. The two incr_cost rows differ in their reference level: sea
// level for incr_cost, the next reservoir below for local_incr_cost.
void TARQ_register_junction_attributes(TypeRegistries* lib) { TARQ_register_attribute_block(lib, "junction", 21, kRows); }
