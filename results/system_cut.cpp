// The solve summarised as one cut for a higher-level model: a constant on
// the system (minus the objective value and the cut groups' expected end
// values) and per reservoir one point, its start storage and minus its
// global water value.
#include <cstddef>
#include <memory>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "records/cut/cut_group.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"
#include "results/accounting/cost_series.h"

namespace {

// A curve list of one curve of one point (0, 0).
std::unique_ptr<XYN> one_point_cut(int x_unit, int y_unit) {
  auto cut = std::make_unique<XYN>();
  cut->add(std::make_unique<XY>(1, x_unit, y_unit));
  return cut;
}

bool is_one_point_cut(const XYN* cut) { return cut != nullptr && cut->size() == 1 && cut->curve(0).point_count() == 1; }

}  // namespace

void TARQ_update_system_cut(tarq_sys* system, double objective_value) {
  if (system->settings->create_cuts == 0) return;
  if (!is_one_point_cut(system->cut_output_rhs.get())) {
    system->cut_output_rhs = one_point_cut(unit::NONE, unit::NOK);
    for (tarq_reservoir& reservoir : reservoirs_of(system)) {
      reservoir.water_value_cut_result = one_point_cut(unit::MM3, unit::NOK_MM3);
    }
  }
  double expected = 0.0;
  for (const auto& group : system->cut_groups) expected += group->expected_end_value;
  XY& constant = system->cut_output_rhs->curve(0);
  constant.set_point(0, constant.x().front(), -(objective_value + expected));
  for (tarq_reservoir& reservoir : reservoirs_of(system)) {
    // A reservoir added after the cut was made, or a cut the host replaced,
    // gets its own one-point cut rather than a write outside it.
    if (!is_one_point_cut(reservoir.water_value_cut_result.get())) {
      reservoir.water_value_cut_result = one_point_cut(unit::MM3, unit::NOK_MM3);
    }
    reservoir.water_value_cut_result->curve(0).set_point(0, lp_value_or(reservoir.storage.get(), 0, 0, 0.0),
                                                          -lp_value_or(reservoir.water_value_global_result.get(), 0, 0, 0.0));
  }
}
