// Gates: the program of one scenario for 168 hourly steps of a cascade of
// eleven reservoirs joined by ten gates (three segments each, delay of one
// step, a penalised maximum on every other gate), timed with the reservoir
// builders it needs (reservoir_bench times those alone), and the gate
// builder's share measured by building the reservoirs without the gates.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/lp_catalogue.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/gate/gate_lp.h"
#include "objects/gate/gate_special_lp.h"
#include "objects/reservoir/reservoir_lp.h"
#include "records/gate/gate.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/hourly_axis.h"

namespace {

constexpr int kSteps = 168;
constexpr int kGates = 10;

// Offsets advance by 60 per point, matching the step length of 60 passed to the axis in cascade().
std::unique_ptr<TimeSeries> flat(double value, int points) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 3, 0, 0, -1, points, false);
  for (int t = 0; t < points; ++t) {
    series->set_offset(t, 60 * t);
    series->set_value(t, 0, value);
  }
  return series;
}

std::unique_ptr<tarq_sys> cascade() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  auto axis = tarq_test::uniform_axis(kSteps, 3, 60);
  axis->basic_interval = 60;
  sys->time_resolution = std::move(axis);
  sys->lp_matrix = std::make_unique<LpMatrix>();
  std::vector<ObjectRecord*> reservoirs;
  // The loop runs to kGates inclusive, because ten gates in a chain need eleven reservoirs: gate g
  // takes from reservoir g and delivers to reservoir g + 1.
  for (int r = 0; r <= kGates; ++r) {
    ObjectRecord* record = TARQ_reservoir_create(*sys, "R" + std::to_string(r));
    auto& reservoir = *static_cast<tarq_reservoir*>(record->object);
    reservoir.max_vol = 50.0;
    reservoir.lrl = 100.0;
    reservoir.hrl = 110.0;
    reservoir.start_vol = 20.0;
    reservoirs.push_back(record);
  }
  for (int g = 0; g < kGates; ++g) {
    ObjectRecord* record = TARQ_gate_create(*sys, "G" + std::to_string(g));
    auto& gate = *static_cast<tarq_gate*>(record->object);
    gate.max_discharge = 40.0;
    gate.time_delay = 1;
    // One point more than there are steps, 169 in all. The values run from 10 for gate 0 to 19 for
    // gate 9, below the maximum discharge of 40.
    gate.discharge = flat(10.0 + g, kSteps + 1);
    // Gates 0, 2, 4, 6 and 8 get the maximum, so five of the ten carry it.
    if (g % 2 == 0) {
      gate.max_flow = flat(30.0, kSteps);
      gate.max_q_penalty_flag = flat(1.0, kSteps);
    }
    // The order of the arguments gives the direction of the water: upstream reservoir to gate,
    // then gate to downstream reservoir.
    TARQ_link_objects(reservoirs[static_cast<std::size_t>(g)], record);
    TARQ_link_objects(record, reservoirs[static_cast<std::size_t>(g + 1)]);
  }
  return sys;
}

// Empties the index registry and the catalogue, sizes the matrix, and then adds the reservoir rows
// by hand as equalities. There is one storage row per reservoir and step and one end balance per
// reservoir: 11 * 168 + 11 = 1859 rows before a builder runs.
void fresh_program(tarq_sys& sys) {
  lp_index_clear(&sys);
  lp_catalogue_clear(&sys);
  TARQ_size_lp_matrix(*sys.lp_matrix, sys);
  LpBuilder lp(sys);
  for (int r = 0; r <= kGates; ++r) {
    for (int t = 0; t < kSteps; ++t) lp.set_sense(lp.add(lp_row::kReservoirStorage, t, 0, r), 'E');
    lp.set_sense(lp.add(lp_row::kReservoirEndBalance, 0, r), 'E');
  }
}

// Within a step the delta meter call comes first, then all the reservoirs, then the gates, so the
// storage columns of both ends of a gate can be in place when its turn comes. The peak flow call
// takes no step and runs once, after the last one.
void build(tarq_sys& sys, bool with_gates) {
  fresh_program(sys);
  const ObjectRecordTable& reservoirs = sys.object_tables.reservoirs;
  const ObjectRecordTable& gates = sys.object_tables.gates;
  for (int t = 0; t < kSteps; ++t) {
    if (with_gates) TARQ_gate_deltameter_lp(sys, t, 0);
    for (int r = 0; r <= kGates; ++r) reservoir_build_lp(sys, reservoirs.slots[static_cast<std::size_t>(r)], t, 0);
    if (!with_gates) continue;
    for (int g = 0; g < kGates; ++g) {
      // Slots follow the order of creation in cascade(), so slot g of the reservoirs is the
      // upstream end of slot g of the gates. Creating them in another order would break this
      // pairing.
      TARQ_gate_build_lp(sys, reservoirs.slots[static_cast<std::size_t>(g)], gates.slots[static_cast<std::size_t>(g)],
                         t, 0);
    }
  }
  if (with_gates) TARQ_gate_peak_flow_lp(sys, 0);
}

void gate_builders(benchmark::State& state) {
  auto sys = cascade();
  sys->settings->gate_max_q_penalty_flag = -1;
  const bool with_gates = state.range(0) != 0;
  for (auto _ : state) {
    // The time includes fresh_program in both cases, so it cancels out when the result of argument
    // 0 is subtracted from that of argument 1. The gates exist and are linked in both cases; the
    // argument decides whether their builders are called.
    build(*sys, with_gates);
    benchmark::DoNotOptimize(sys->lp_matrix->elements);
  }
  state.counters["rows"] = sys->lp_matrix->rows;
  state.counters["columns"] = sys->lp_matrix->columns;
}
BENCHMARK(gate_builders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
