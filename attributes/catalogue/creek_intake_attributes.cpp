// Attributes of the object type "creek_intake", in registration order.
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/junction/creek_intake.h"

namespace {

using namespace catalogue;
using C = tarq_creek_intake;

// clang-format off
constexpr AttributeRow kRows[] = {
    {"int",    "id",                         "internal", unit::NONE,  unit::NONE,    INTERNAL, FIRST_RELEASE, "", false, member<&C::id>(),                         NO_FLAG,                        ""},
    {"int",    "index",                      "internal", unit::NONE,  unit::NONE,    INTERNAL, FIRST_RELEASE, "", false, member<&C::index>(),                      NO_FLAG,                        ""},
    {"double", "net_head",                   "",         unit::METER, unit::METER,   INPUT,    FIRST_RELEASE, "", false, member<&C::net_head>(),                   NO_FLAG,                        "Height of the intake opening. Creek intakes are to be modelled by tunnel objects instead."},
    {"double", "max_inflow",                 "",         unit::M3S,   unit::M3S,     INPUT,    FIRST_RELEASE, "", false, member<&C::max_inflow>(),                 NO_FLAG,                        "Constant capacity of the intake. Creek intakes are to be modelled by tunnel objects instead."},
    {"txy",    "max_inflow_dynamic",         "",         unit::NONE,  unit::M3S,     INPUT,    FIRST_RELEASE, "", false, member<&C::max_inflow_dynamic>(),         NO_FLAG,                        "Capacity per time step. Creek intakes are to be modelled by tunnel objects instead."},
    {"txy",    "inflow",                     "",         unit::NONE,  unit::M3S,     INPUT,    FIRST_RELEASE, "", false, member<&C::inflow>(),                     flag<&C::inflow_flag>(),        "Inflow per time step, in m3/s. Creek intakes are to be modelled by tunnel objects instead."},
    {"txy",    "sim_inflow",                 "output",   unit::NONE,  unit::M3S,     OUTPUT,   "13.2.0.a",    "", false, member<&C::sim_inflow>(),                 NO_FLAG,                        "Inflow after a simulation, from the observed reservoir level and plant production. Creek intakes are to be modelled by tunnel objects instead."},
    {"txy",    "sim_pressure_height",        "output",   unit::NONE,  unit::METER,   OUTPUT,   "13.5.4.c",    "", false, member<&C::sim_pressure_height>(),        NO_FLAG,                        "Simulated pressure height per time step, in m. Creek intakes are to be modelled by tunnel objects instead."},
    {"txy",    "inflow_percentage",          "",         unit::NONE,  unit::M3S,     INPUT,    FIRST_RELEASE, "", false, member<&C::inflow_percentage>(),          NO_FLAG,                        "Factor that makes the intake's inflow a percentage of the inflow of the reservoir above. Creek intakes are to be modelled by tunnel objects instead."},
    {"txy",    "overflow_cost",              "",         unit::NONE,  unit::NOK_MM3, INPUT,    FIRST_RELEASE, "", false, member<&C::overflow_cost>(),              flag<&C::overflow_cost_flag>(), "Cost of spill from the intake where a spill gate is connected to it. Creek intakes are to be modelled by tunnel objects instead."},
    {"txy",    "non_physical_overflow_flag", "output",   unit::NONE,  unit::NONE,    OUTPUT,   FIRST_RELEASE, "", false, member<&C::non_physical_overflow_flag>(), NO_FLAG,                        "Marks the time steps in which the intake spilled while its inflow was below its capacity. Creek intakes are to be modelled by tunnel objects instead."},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

}  // namespace

// Registers the 11 rows with the argument 26, which is written by hand and not derived from the
// table, so adding rows does not change it. Only inflow and overflow_cost are bound to a companion
// flag field; the other rows pass NO_FLAG. The capacity comes in two forms, max_inflow as one
// constant and max_inflow_dynamic as a series. The non_physical_overflow_flag row relates spill to
// that capacity: with a capacity of 5 m3/s, spill at an inflow of 3 m3/s is marked, while spill at
// 7 m3/s is not.
void TARQ_register_creek_intake_attributes(TypeRegistries* lib) { TARQ_register_attribute_block(lib, "creek_intake", 26, kRows); }
