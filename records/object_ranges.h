// The walks over the system's seven record tables, by kind: `plants_of(sys)`
// yields each plant, `plant_records(sys)` each plant's record, in table order
// with empty slots passed over (see core/connections/object_table_range.h).
// A const system yields const objects and records.
#pragma once

#include "core/connections/object_table_range.h"
#include "core/tarq_sys.h"
#include "records/gate/gate.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"

// Gives the program one place that pairs each record table of the system with the class of its
// objects. A call reads the table from the system pointer, which must not be null, and hands it to
// objects_of for the typed objects or to records_of for the bare records. The constness of the
// pointer picks the overload. The functions keep no state of their own and can be called in any
// order.
inline auto reservoirs_of(tarq_sys* sys) { return objects_of<tarq_reservoir>(sys->object_tables.reservoirs); }
inline auto reservoirs_of(const tarq_sys* sys) {
  return objects_of<const tarq_reservoir>(sys->object_tables.reservoirs);
}
inline auto reservoir_records(tarq_sys* sys) { return records_of(sys->object_tables.reservoirs); }
inline auto reservoir_records(const tarq_sys* sys) { return records_of(sys->object_tables.reservoirs); }

inline auto plants_of(tarq_sys* sys) { return objects_of<tarq_plant>(sys->object_tables.plants); }
// The class is named as const here because constness of the system alone would not carry through a
// pointer to the plant.
inline auto plants_of(const tarq_sys* sys) { return objects_of<const tarq_plant>(sys->object_tables.plants); }
// Skipped slots make a running count differ from the table position: with slots 0 and 2 filled and
// 1 empty, the second record comes from slot 2. Use plant_number for a plant's index, not a loop
// counter.
inline auto plant_records(tarq_sys* sys) { return records_of(sys->object_tables.plants); }
inline auto plant_records(const tarq_sys* sys) { return records_of(sys->object_tables.plants); }

inline auto gates_of(tarq_sys* sys) { return objects_of<tarq_gate>(sys->object_tables.gates); }
inline auto gates_of(const tarq_sys* sys) { return objects_of<const tarq_gate>(sys->object_tables.gates); }
inline auto gate_records(tarq_sys* sys) { return records_of(sys->object_tables.gates); }
inline auto gate_records(const tarq_sys* sys) { return records_of(sys->object_tables.gates); }

inline auto junctions_of(tarq_sys* sys) { return objects_of<tarq_junction>(sys->object_tables.junctions); }
inline auto junctions_of(const tarq_sys* sys) { return objects_of<const tarq_junction>(sys->object_tables.junctions); }
inline auto junction_records(tarq_sys* sys) { return records_of(sys->object_tables.junctions); }
inline auto junction_records(const tarq_sys* sys) { return records_of(sys->object_tables.junctions); }

// Junction gates have a table of their own, so code that must reach every gate walks this one as
// well as gates_of.
inline auto junction_gates_of(tarq_sys* sys) {
  return objects_of<tarq_junction_gate>(sys->object_tables.junction_gates);
}
inline auto junction_gates_of(const tarq_sys* sys) {
  return objects_of<const tarq_junction_gate>(sys->object_tables.junction_gates);
}
inline auto junction_gate_records(tarq_sys* sys) { return records_of(sys->object_tables.junction_gates); }
inline auto junction_gate_records(const tarq_sys* sys) { return records_of(sys->object_tables.junction_gates); }

inline auto creek_intakes_of(tarq_sys* sys) { return objects_of<tarq_creek_intake>(sys->object_tables.creek_intakes); }
inline auto creek_intakes_of(const tarq_sys* sys) {
  return objects_of<const tarq_creek_intake>(sys->object_tables.creek_intakes);
}
inline auto creek_intake_records(tarq_sys* sys) { return records_of(sys->object_tables.creek_intakes); }
inline auto creek_intake_records(const tarq_sys* sys) { return records_of(sys->object_tables.creek_intakes); }

// The auto return type is deduced from the body, so callers must include this header; a forward
// declaration is not enough to call it.
inline auto tunnels_of(tarq_sys* sys) { return objects_of<tarq_tunnel>(sys->object_tables.tunnels); }
inline auto tunnels_of(const tarq_sys* sys) { return objects_of<const tarq_tunnel>(sys->object_tables.tunnels); }
inline auto tunnel_records(tarq_sys* sys) { return records_of(sys->object_tables.tunnels); }
inline auto tunnel_records(const tarq_sys* sys) { return records_of(sys->object_tables.tunnels); }
