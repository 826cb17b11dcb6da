// Malformed models, one fault per row in a clean model: the message that
// tells it, the status of the model test and its counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testing/malformed_model.h"

namespace {

using tarq_test::MalformedModel;
using tarq_test::MalformedRow;
using tarq_test::expect_each_fault_told;

std::vector<MalformedRow> rows() {
  return {
      {"three penstocks for two generators",
       [](MalformedModel& m) {
         m.add_generator("G2", 1);
         m.plant().penstock_loss = {0.0, 0.0, 0.0};
       },
       3419,
       {"Plant P. Invalid number of penstocks 3. \nShould have 1 <= #penstocks <= 2.\n"},
       {3205, 3419},
       4,
       1,
       0},
      {"a generator on a penstock that is not there",
       [](MalformedModel& m) {
         m.add_generator("G2", 2);
         m.plant().penstock_loss = {0.0, 0.0};
         m.g1().penstock = 3;
       },
       3422,
       {"Plant P, generator 1: Penstock number 3 given.\nMust have 1 <= penstock <= 2.\n"},
       {3205, 3209, 3422},
       4,
       1,
       1},
      {"production and discharge scheduled at the same steps",
       [](MalformedModel& m) {
         m.g1().production_schedule = MalformedModel::constant(50.0);
         m.g1().production_schedule_flag = MalformedModel::on_at({3, 7});
         m.g1().discharge_schedule = MalformedModel::constant(20.0);
         m.g1().discharge_schedule_flag = MalformedModel::on_at({3, 7});
       },
       3519,
       {"Production schedule 50.000000 MW and discharge schedule 20.000000 M3S for G1 exist at the same time at "
        "time 1/1 03:00.\n"},
       {3205, 3519},
       4,
       2,
       0},
      {"minimum consumption above the maximum at one step",
       [](MalformedModel& m) {
         m.plant().min_consumption = MalformedModel::constant(10.0);
         m.plant().min_consumption_flag = MalformedModel::on_at({3});
         m.plant().max_consumption = MalformedModel::constant(5.0);
       },
       3535,
       {"PLANT P: Maximum consumption limit is smaller than the minimum consumption limit.\n"},
       {3205, 3535},
       4,
       1,
       0},
      {"a plant directly above a gate",
       [](MalformedModel& m) { m.add_gate(m.p, m.down); },
       3405,
       {"Gate G is connected directly to Plant P.\nShould be connected to object of type Reservoir.\n"},
       {3205, 3405},
       4,
       1,
       0},
      {"gate function references 10, 5, 7",
       [](MalformedModel& m) {
         ObjectRecord* gate = m.add_gate(m.up, m.down);
         auto& functions = MalformedModel::gate_of(gate).function_set->discharge_functions;
         functions = std::make_unique<XYN>();
         for (double reference : {10.0, 5.0, 7.0}) {
           functions->add(std::make_unique<XY>(std::vector<double>{90.0, 100.0}, std::vector<double>{0.0, 50.0}, 102,
                                               108, reference));
         }
       },
       3265,
       {"Gate G : Non increasing functions reference.\n"},
       {3205, 3265},
       2,
       0,
       1},
  };
}

TEST(MalformedModels, TheCleanModelPasses) {
  MalformedModel m;
  EXPECT_EQ(m.test(), 0);
  EXPECT_EQ(m.errors, 0);
  EXPECT_EQ(m.warnings, 0);
  EXPECT_EQ(m.printed_numbers(), std::vector<int>{});
}

TEST(MalformedModels, EachFaultIsToldByItsMessage) { expect_each_fault_told(rows()); }

}  // namespace
