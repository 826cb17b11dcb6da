// The reservoir builders as the run's builder table calls them.
#include "core/connections/object_tables.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "objects/reservoir/reservoir_lp.h"
#include "objects/reservoir/reservoir_overflow_lp.h"
#include "run/lp_object_builders.h"

int reservoir_build_lp_call(const LpBuildCall& call) {
  const ObjectRecordTable& table = call.system->object_tables.reservoirs;
  // A number at or past the count is refused before the loop, so no slot beyond the table is read;
  // a negative number passes, since it asks for all reservoirs.
  if (call.object >= table.count) throw TarqCoreException("There is no reservoir number {:d} to build", call.object);
  // With 3 reservoirs, object -1 gives the range 0 to 3 and object 2 gives 2 to 3.
  const int first = call.object < 0 ? 0 : call.object;
  const int end = call.object < 0 ? table.count : call.object + 1;
  for (int r = first; r < end; ++r) {
    reservoir_build_lp(*call.system, table.slots[static_cast<std::size_t>(r)], call.step, call.scenario);
  }
  return 0;
}

int reservoir_peak_volume_lp_call(const LpBuildCall& call) {
  TARQ_reservoir_peak_volume_lp(*call.system, call.scenario);
  return 0;
}
