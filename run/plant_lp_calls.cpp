// The plant builder as the run's builder table calls it.
#include <algorithm>
#include <memory>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "objects/head/plant_head.h"
#include "objects/plant/plant_lp.h"
#include "records/plant/plant.h"
#include "run/lp_object_builders.h"

namespace {

// The plant's gross head of the step, worked out from the levels around it
// in the first program of a run; later programs keep what the solution's
// post-processing stored.
void store_gross_head(tarq_sys& system, ObjectRecord* record, int t, int s) {
  auto& plant = *static_cast<tarq_plant*>(record->object);
  if (plant.gross_head == nullptr) {
    const TimeResolution& axis = *system.time_resolution;
    plant.gross_head = std::make_unique<TimeSeries>(std::max(system.n_scenarios, 1), 0, 0, axis.start_time.c_str(),
                                                    axis.time_unit, 0, kInterpolateHoldPrevious, 0, 0, true);
    plant.gross_head->zero_on_time_grid(&system);
  } else if (system.test_model == 0) {
    return;
  }
  plant.gross_head->set_value(t, s, TARQ_plant_gross_head(&system, record, t, s));
}

}  // namespace

int plant_build_lp_call(const LpBuildCall& call) {
  tarq_sys& system = *call.system;
  const ObjectRecordTable& table = system.object_tables.plants;
  if (call.object >= table.count) throw TarqCoreException("There is no plant number {:d} to build", call.object);
  const int first = call.object < 0 ? 0 : call.object;
  const int end = call.object < 0 ? table.count : call.object + 1;
  for (int p = first; p < end; ++p) {
    ObjectRecord* record = table.slots[static_cast<std::size_t>(p)];
    if (record == nullptr) continue;
    const ObjectRecord* upstream =
        call.upstream != nullptr ? call.upstream : (record->n_inputs > 0 ? record->inputs[0] : nullptr);
    store_gross_head(system, record, call.step, call.scenario);
    TARQ_plant_build_lp(system, upstream, record, call.step, call.scenario, system.pq_curve_file.get());
  }
  return 0;
}
