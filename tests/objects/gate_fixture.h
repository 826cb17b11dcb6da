// Reservoirs and gates made through their create functions on an hourly
// axis, messages captured in a file, and a program built as the
// construction pass builds it: per step the deltameter gates, every
// reservoir, then every gate below the reservoirs; the peak flows after the
// steps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/record_links.h"
#include "core/lp_catalogue.h"
#include "core/settings/global_settings.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/gate/gate_special_lp.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_lp.h"
#include "records/gate/gate.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"
#include "run/lp_object_builders.h"
#include "tests/support/message_test_fixture.h"

namespace tarq_test {

class GateProgram : public MessageTest {
 protected:
  explicit GateProgram(int steps = 2) {
    capture_all_channels("messages.txt");
    auto axis = std::make_unique<TimeResolution>();
    axis->start_time = "20260301000000000";
    axis->time_unit = 4;  // hours
    axis->step_count = steps;
    axis->step_lengths.assign(static_cast<std::size_t>(steps), 1);
    axis->total_length = steps;
    axis->basic_interval = 1;
    sys().time_resolution = std::move(axis);
  }

  tarq_sys& sys() { return *sys_; }
  int steps() { return sys().time_resolution->step_count; }

  // A reservoir of 10 Mm3 whose level runs from 0 to 10 m.
  tarq_reservoir& reservoir(const std::string& name) {
    auto& r = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(sys(), name)->object);
    r.max_vol = 10.0;
    r.lrl = 0.0;
    r.hrl = 10.0;
    return r;
  }
  // A gate from `above` to `below` (null: none below).
  tarq_gate& gate(const std::string& name, tarq_reservoir& above, tarq_reservoir* below, int special_type = 0) {
    auto& g = *static_cast<tarq_gate*>(TARQ_gate_create(sys(), name)->object);
    g.special_type = special_type;
    TARQ_link_objects(above.record, g.record);
    if (below != nullptr) TARQ_link_objects(g.record, below->record);
    return g;
  }

  // A series of one value per step (or per point where given).
  std::unique_ptr<TimeSeries> series(std::vector<double> values, int y_unit = -1) {
    auto result = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, y_unit,
                                               static_cast<int32_t>(values.size()), false);
    result->set_first_row_values(static_cast<int32_t>(values.size()), values.data());
    return result;
  }
  static std::unique_ptr<XY> curve(std::vector<std::pair<double, double>> points, int x_unit = unit::M3S,
                                   int y_unit = -1) {
    return std::make_unique<XY>(points, x_unit, y_unit);
  }

  // An empty program with the reservoir balance rows the construction pass
  // makes before the steps.
  void fresh_program() {
    lp_index_clear(&sys());
    lp_catalogue_clear(&sys());
    sys().lp_matrix = std::make_unique<LpMatrix>();
    ASSERT_EQ(TARQ_size_lp_matrix(*sys().lp_matrix, sys()), 0);
    LpBuilder lp(sys());
    for (const auto& [r, record, res] : entries_of<const tarq_reservoir>(sys().object_tables.reservoirs)) {
      for (int t = 0; t < lp.step_count(); ++t) {
        const int row = lp.add(lp_row::kReservoirStorage, t, 0, r);
        lp.set_sense(row, 'E');
        if (t == 0) lp.set_rhs(row, reservoir_start_volume(res));
      }
      lp.set_sense(lp.add(lp_row::kReservoirEndBalance, 0, r), 'E');
    }
  }

  // The program of scenario 0 over every step.
  void build() {
    fresh_program();
    LpBuildCall call;
    call.system = &sys();
    for (int t = 0; t < steps(); ++t) {
      call.step = t;
      gate_deltameter_lp_call(call);
      reservoir_build_lp_call(call);
      gate_build_lp_call(call);
    }
    call.step = -1;
    gate_peak_flow_lp_call(call);
  }

  LpBuilder lp() { return LpBuilder(sys()); }
  std::string messages() { return contents("messages.txt"); }
};

}  // namespace tarq_test
