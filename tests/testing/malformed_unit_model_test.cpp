// Malformed models, continued: the rows of the plant's head range and its
// units' curves and limits, in the same clean model and with the same
// columns as the rows of the plant's limits and schedules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testing/malformed_model.h"

namespace {

using tarq_test::reservoir_of;

using tarq_test::MalformedModel;
using tarq_test::MalformedRow;
using tarq_test::expect_each_fault_told;

std::vector<MalformedRow> unit_rows() {
  return {
      {"intake Up 100/90 above outlet Down 95/80",
       [](MalformedModel& m) {
         reservoir_of(m.down).hrl = 95.0;
         reservoir_of(m.down).lrl = 80.0;
         // The volume the level-volume relation gives at the new hrl.
         reservoir_of(m.down).max_vol = 85.0;
       },
       3210,
       {"Plant P connected to reservoir(s) Up - Down.\nMay have negative head -5.000000\n"},
       {3205, 3210},
       2,
       0,
       1},
      {"a generator curve ending at 130 MW for p_max 100",
       [](MalformedModel& m) {
         m.g1().p_max = 100.0;
         m.g1().turb_eff_curves->curve(0).set_point(2, 160.0, 88.0);
         m.g1().gen_eff_curve->set_point(1, 130.0, 98.0);
       },
       3221,
       {"Plant P, generator 1.\nGenerator curve max = 130.000000, Generator max = 100.000000.\n"},
       {3205, 3221},
       2,
       0,
       1},
      {"a generator curve ending at 120 MW for p_max 100",
       [](MalformedModel& m) {
         m.g1().p_max = 100.0;
         m.g1().turb_eff_curves->curve(0).set_point(2, 160.0, 88.0);
         m.g1().gen_eff_curve->set_point(1, 120.0, 98.0);
       },
       3221,
       {},
       {},
       0,
       0,
       0},
      // A note of kind 3, not counted; the test goes on. Read as percent,
      // the efficiencies leave p_max out of reach, which the discharge limit
      // at the reference head tells by 3203.
      {"turbine efficiencies between 0 and 1",
       [](MalformedModel& m) {
         m.g1().p_min = 0.0;
         XY& curve = m.g1().turb_eff_curves->curve(0);
         for (int i = 0; i < curve.point_count(); ++i) curve.set_point(i, curve.x()[i], curve.y()[i] / 100.0);
       },
       1257,
       {"G1 turb_eff_curves should be given as a percentage between 0 and 100. Provided values are between 0 and "
        "1.\n"},
       {1257, 3203, 3205},
       3,
       0,
       0},
      // The gross-head error is counted, so that a run's model test stops.
      {"gross_head_min 50 above gross_head_max 40",
       [](MalformedModel& m) {
         m.g1().gross_head_min = MalformedModel::constant(50.0);
         m.g1().gross_head_max = MalformedModel::constant(40.0);
       },
       3535,
       {"GENERATOR G1: Maximum gross head limit is smaller than minimum gross head limit.\n"},
       {3205, 3535},
       4,
       1,
       0},
      {"p_min above p_max",
       [](MalformedModel& m) { m.g1().p_min = 60.0; },
       1248,
       {"Limits have been set so that there is no valid production or discharge for generator 1 at plant P.\n"},
       {1248, 3205},
       3,
       0,
       0},
  };
}

TEST(MalformedModels, EachUnitFaultIsToldByItsMessage) { expect_each_fault_told(unit_rows()); }

}  // namespace
