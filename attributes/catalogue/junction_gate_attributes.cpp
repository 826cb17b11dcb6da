// Attributes of the object type "junction_gate", in registration order.
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/junction/junction_gate.h"

namespace {

using namespace catalogue;
using C = tarq_junction_gate;

// Tunnels 1 and 2 are the junction gate's first two branches. The
// loss-factor block is made with the gate; it is grown here should an object
// made elsewhere come without it, so every junction gate has both entries.
template <size_t Branch>
std::unique_ptr<TimeSeries>* tunnel_flow(C& gate) {
  // Branch counts from 0 while the attribute names count from 1, so tunnel_flow<0> serves
  // tunnel_flow_1 and tunnel_flow<1> serves tunnel_flow_2. The result is the address of the owning
  // pointer inside the gate, not of the series itself. A caller can therefore see an empty slot,
  // or put a new series into it, and ownership stays with the gate. Nothing is created or grown
  // here, so branch_flows must already hold the entry for Branch.
  return &gate.branch_flows[Branch];
}
// Gives the address of one loss factor inside the gate, so a value written through it lands
// directly in the record. Branch is a template argument because each table row needs a separate
// function whose address can be passed to element at compile time: loss_factor<0> for
// loss_factor_1 and loss_factor<1> for loss_factor_2. The gate is taken by non-const reference
// because even a call made only to read can grow the block.
template <size_t Branch>
double* loss_factor(C& gate) {
  // The test is "size at or below Branch" because index Branch exists only from size Branch + 1
  // on. With an empty block and Branch 0, 0 <= 0 holds and the block grows; with two entries and
  // Branch 1, 2 <= 1 fails and nothing changes. A block of one entry asked for Branch 1 grows too,
  // keeping its first value and filling the new places with 0.0. Growing to the full count at
  // once, not to Branch + 1, means that a later call for the other tunnel does not move the
  // storage again.
  if (gate.loss_factors.size() <= Branch) gate.loss_factors.resize(kJunctionGateLossFactorCount, 0.0);
  // The address is taken only after the possible resize, since growing may move the elements and
  // would leave an earlier address dangling. For the same reason the pointer holds only until the
  // block is next resized or the gate is destroyed, so fetch it again through the accessor instead
  // of keeping it.
  return &gate.loss_factors[Branch];
}
// clang-format off
constexpr AttributeRow kRows[] = {
    {"int",    "id",              "internal", unit::NONE,  unit::NONE,  INTERNAL, FIRST_RELEASE, "", false, member<&C::id>(),              NO_FLAG, ""},
    {"int",    "type",            "internal", unit::NONE,  unit::NONE,  INTERNAL, FIRST_RELEASE, "", false, member<&C::type>(),            NO_FLAG, ""},
    {"int",    "add_slack",       "",         unit::NONE,  unit::NONE,  INPUT,    FIRST_RELEASE, "", false, member<&C::add_slack>(),       NO_FLAG, "1 adds slack variables to the mass balance of the junction gate. Junction gates are to be modelled by tunnel objects instead."},
    {"double", "height_1",        "",         unit::METER, unit::METER, INPUT,    FIRST_RELEASE, "", false, member<&C::height_1>(),        NO_FLAG, "Height of the connection point of the two tunnels. Junction gates are to be modelled by tunnel objects instead."},
    {"double", "loss_factor_1",   "",         unit::S2_M5, unit::S2_M5, INPUT,    FIRST_RELEASE, "", false, element<&loss_factor<0>>(),    NO_FLAG, "Friction loss factor of tunnel 1. Junction gates are to be modelled by tunnel objects instead."},
    {"double", "loss_factor_2",   "",         unit::S2_M5, unit::S2_M5, INPUT,    FIRST_RELEASE, "", false, element<&loss_factor<1>>(),    NO_FLAG, "The same for tunnel 2. Junction gates are to be modelled by tunnel objects instead."},
    {"txy",    "schedule",        "",         unit::NONE,  unit::NONE,  INPUT,    FIRST_RELEASE, "", false, member<&C::schedule>(),        NO_FLAG, "Opening state per time step: -2 both tunnels open; 0 the output of the junction gate closed; 1 only tunnel 1 connected; 2 only tunnel 2 connected; where two junction gates are connected in series, the lower one takes only 0, 1 or 2. Junction gates are to be modelled by tunnel objects instead."},
    {"txy",    "pressure_height", "output",   unit::NONE,  unit::METER, OUTPUT,   FIRST_RELEASE, "", false, member<&C::pressure_height>(), NO_FLAG, "Pressure height per time step, in m. Junction gates are to be modelled by tunnel objects instead."},
    {"txy",    "tunnel_flow_1",   "output",   unit::NONE,  unit::M3S,   OUTPUT,   FIRST_RELEASE, "", false, element<&tunnel_flow<0>>(),    NO_FLAG, "Tunnel flow 1 per time step, in m3/s. Junction gates are to be modelled by tunnel objects instead."},
    {"txy",    "tunnel_flow_2",   "output",   unit::NONE,  unit::M3S,   OUTPUT,   FIRST_RELEASE, "", false, element<&tunnel_flow<1>>(),    NO_FLAG, "Tunnel flow 2 per time step, in m3/s. Junction gates are to be modelled by tunnel objects instead."},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

}  // namespace

// Hands the ten rows to the registry in table order. Position matters as well as content: public
// attribute indices depend on the order of registration, so a row inserted or moved here shifts
// the ones behind it. The table and the alias C sit in the unnamed namespace, which is why other
// catalogue sources can use the same names kRows and C without a clash. This function is outside
// it so that it can be called from other sources. The table is a namespace constant and lives as
// long as the program.
void TARQ_register_junction_gate_attributes(TypeRegistries* lib) { TARQ_register_attribute_block(lib, "junction_gate", 22, kRows); }
