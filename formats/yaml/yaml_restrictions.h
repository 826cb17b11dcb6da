// The multi-object restrictions of a YAML model document: no registry holds
// them, so they have a section of their own, "multi_object_restrictions", a
// list with one map per restriction in the system's order. It carries what a
// MULTI_OBJECT_DATA section of the ASCII format carries:
//
//   - kind: sum_production_time_step     # the restriction kind's name
//     sense: L                           # L, G or E
//     name: cap                          # optional
//     objects:                           # the members, in order
//       - {type: plant, name: Station}
//     list: both                         # the member list's name; optional
//     intervals:                         # optional
//       - {start: "2024-01-01 06:00:00", end: "2024-01-01 18:00:00"}
//     value: {constant: 200, unit: MW}   # or {series: {time: value ...}, unit: MW,
//                                        #     flags: {time: value ...}}
//                                        # or {curve: {ref, x, y}, x_unit, y_unit}
//     penalty:                           # optional; each slot a value as above
//       up: {constant: 500, unit: NOK/MWH}
//       down: ...
//       capacity_up: ...
//       capacity_down: ...
//       type_up: soft                    # soft or hard (the default)
//       type_down: soft
//     initial_accumulated: {constant: 10, unit: MWH}   # optional
//     ramping_mode: 9                    # optional; storage_ramping 8 else 0
//     own_object_data: true              # made from one object's own data
//
// Series are written as the attribute series are (a map of YAML time texts
// to values, a scenario table with several scenarios), in the model's time
// unit, and read onto the model's time axis as the ASCII reader reads them:
// the value series of a ramping kind in units per time unit.
#pragma once

#include <yaml-cpp/yaml.h>

class tarq_lib_system;

namespace TarqYaml {

// Fills `node` with the restrictions of the handle's model, or leaves it
// null when there are none.
void EmitRestrictionsSection(tarq_lib_system* handle, YAML::Node& node);

// Adds the restrictions of the section to the model, after its objects and
// connections. A fault of the section throws TarqYamlValidation's exception
// naming the restriction and what is wrong; the restrictions before it stay.
void LoadRestrictionsSection(tarq_lib_system* handle, const YAML::Node& section);

}  // namespace TarqYaml
