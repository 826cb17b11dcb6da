/*
 * Works out, for each reservoir, its water value less that of the reservoir its water reaches
 * next. The way down is found through the first output of each connection record, or through the
 * main outlet river when the reservoir has no outputs at all. Results are stored by table
 * position, so callers can match them to the reservoir table.
 */
#include "reports/water_value_differences.h"

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "objects/cut/water_values.h"
#include "objects/reservoir/reservoir_topology.h"
#include "objects/river/river_topology.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

namespace {

// Only the first output is looked at; a record with several branches is followed along that one
// alone.
const ObjectRecord* first_output(const ObjectRecord* record) {
  return record->n_outputs > 0 ? record->outputs[0] : nullptr;
}

// The first reservoir met following first outputs from the reservoir's
// first output; null when the way ends without one. Links form no cycle in
// a valid model; the walk still stops after visiting every record once.
const tarq_reservoir* reservoir_below(const tarq_sys* system, const ObjectRecord* reservoir) {
  const ObjectRecordTable* tables[] = {&system->object_tables.reservoirs, &system->object_tables.plants,
                                       &system->object_tables.gates,      &system->object_tables.junctions,
                                       &system->object_tables.tunnels,    &system->object_tables.junction_gates,
                                       &system->object_tables.creek_intakes};
  // The record counts of all seven tables together bound the walk, so it ends even if the links
  // should form a ring.
  int limit = 0;
  for (const ObjectRecordTable* table : tables) limit += table->count;
  const ObjectRecord* next = first_output(reservoir);
  for (int steps = 0; next != nullptr && steps <= limit; ++steps) {
    // The kind is tested before the cast, because `object` does not carry its own type.
    if (next->kind == HKW_RESERVOIR) return static_cast<const tarq_reservoir*>(next->object);
    next = first_output(next);
  }
  return nullptr;
}

}  // namespace

std::vector<double> TARQ_reservoir_water_value_differences(tarq_sys* system, int s) {
  const ObjectRecordTable& reservoirs = system->object_tables.reservoirs;
  // Starts at 0 for the whole table, so a position the loop does not visit stays 0.
  std::vector<double> differences(static_cast<std::size_t>(reservoirs.count), 0.0);
  for (const auto& [r, record, reservoir] : entries_of<const tarq_reservoir>(reservoirs)) {
    double x = TARQ_reservoir_water_value(system, &reservoir, s);
    // The river is tried only when there are no outputs. If the outputs lead to no reservoir, the
    // full value stands. With 30 here and 12 below, the result is 18; with none below it is 30.
    if (record->n_outputs > 0) {
      if (const tarq_reservoir* below = reservoir_below(system, record)) x -= TARQ_reservoir_water_value(system, below, s);
    } else if (const tarq_river* river = reservoir_main_outlet_river(reservoir)) {
      if (const tarq_reservoir* below = river_downstream_reservoir(*river)) {
        x -= TARQ_reservoir_water_value(system, below, s);
      }
    }
    differences[static_cast<std::size_t>(r)] = x;
  }
  return differences;
}
