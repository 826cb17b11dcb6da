// Malformed models, one fault per row in a clean model: the message that
// tells it, the status of the model test and its counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "lp/lp_matrix.h"
#include "records/needle/needle_combination.h"
#include "tests/testing/malformed_model.h"

namespace {

using tarq_test::MalformedModel;
using tarq_test::MalformedRow;
using tarq_test::expect_each_fault_told;

// The texts are compared whole, down to decimals and line breaks, so a change of wording in a
// message must be made here too. In these rows status 4 goes with at least one error and 2 with a
// warning alone. Message 3205 is the summary per object, as the last test below shows, and so
// stands beside the fault's own number in most rows.
std::vector<MalformedRow> rows() {
  return {
      {"three penstocks for two generators",
       [](MalformedModel& m) {
         m.add_generator("G2", 1);
         // The number of penstocks is the length of this list: 3 losses against the 2 generators
         // that set the upper bound in the text.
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
         // Two generators allow two penstocks, so the count itself is in order and only G1's
         // number 3 is out of range.
         m.add_generator("G2", 2);
         m.plant().penstock_loss = {0.0, 0.0};
         // The move also leaves penstock 1 without a generator; the row expects 3209 and one
         // warning besides the error.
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
         // Both schedules hold a value at every step, but the flags make them meet at steps 3 and
         // 7 only. The row expects two errors and a single text, for 03:00.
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
         // The maximum has no flag series and still counts at step 3, where the flagged minimum of
         // 10 lies above it.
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
         // Taken by reference, so that the assignment below replaces the curves inside the gate's
         // own function set.
         auto& functions = MalformedModel::gate_of(gate).function_set->discharge_functions;
         functions = std::make_unique<XYN>();
         // The step from 10 to 5 breaks the rising order; the one from 5 to 7 does not mend it.
         // One warning is expected for the whole set.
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
      // Without needle combinations a Pelton generator has no limits or
      // curves, and the run that model testing let through crashed.
      {"a Pelton generator without needle combinations",
       [](MalformedModel& m) {
         tarq_generator& pelton = m.add_generator("G2", 1);
         pelton.type = kPeltonGeneratorType;
         // add_generator gives every unit a turbine curve; it is taken away so that the unit has
         // neither curves of its own nor needle combinations.
         pelton.turb_eff_curves.reset();
       },
       3535,
       {"Plant P: generator G2 is a Pelton generator (type 8) without needle combinations; it has no limits or "
        "turbine curves to run on.\n"},
       {3205, 3535},
       4,
       1,
       0},
      // A point written without a value would be planned as no inflow.
      {"an inflow point not given in mid-horizon",
       [](MalformedModel& m) {
         auto inflow = MalformedModel::constant(5.0);
         // 1e40 stands for a value not given. Point 3 of the hourly axis is 03:00, the time in the
         // text.
         inflow->set_value(3, 0, 1e40);
         tarq_test::reservoir_of(m.up).inflow = std::move(inflow);
       },
       3535,
       {"reservoir Up: the attribute inflow is not given at 1/1 03:00; a value is needed at every step of the "
        "run.\n"},
       {3535},
       4,
       1,
       0},
  };
}

// The rows above rest on this: only because the clean model prints nothing, not even the 3205
// summary, can all that a row prints be laid to its fault.
TEST(MalformedModels, TheCleanModelPasses) {
  MalformedModel m;
  EXPECT_EQ(m.test(), 0);
  EXPECT_EQ(m.errors, 0);
  EXPECT_EQ(m.warnings, 0);
  EXPECT_EQ(m.printed_numbers(), std::vector<int>{});
}

TEST(MalformedModels, EachFaultIsToldByItsMessage) { expect_each_fault_told(rows()); }

// "test case" before any run prints what the checks find in a gate, a pump
// and a generator with needle combinations, and builds no program.
TEST(MalformedModels, TestCaseTellsTheFindingsOfAGateAPumpAndANeedleGenerator) {
  MalformedModel m;
  ObjectRecord* gate = m.add_gate(m.up, m.down);
  // The minimum of 10 has no flag and the maximum of 5 is flagged at step 2 alone, so the two
  // clash once, at 02:00.
  MalformedModel::gate_of(gate).min_flow = MalformedModel::constant(10.0);
  MalformedModel::gate_of(gate).max_flow = MalformedModel::constant(5.0);
  MalformedModel::gate_of(gate).max_flow_flag = MalformedModel::on_at({2});
  tarq_pump& pump = m.add_pump("P1", 1);
  pump.turb_eff_curves = std::make_unique<XYN>();
  pump.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{-20.0, -30.0}, std::vector<double>{80.0, 85.0},
                                                 108, 103, 50.0));
  pump.consumption_schedule = MalformedModel::constant(30.0);
  pump.upflow_schedule = MalformedModel::constant(20.0);
  // The consumption schedule is unflagged, so this flag alone decides where the schedules meet:
  // step 4, or 04:00 in the text.
  pump.upflow_schedule_flag = MalformedModel::on_at({4});
  tarq_generator& pelton = m.add_generator("G2", 1);
  pelton.type = kPeltonGeneratorType;
  pelton.turb_eff_curves.reset();
  // The system owns the combination and the generator keeps a plain pointer. The list holds
  // unique_ptrs, so the reference taken below stays good if the list grows.
  m.sys.needle_combs.push_back(std::make_unique<tarq_needle_comb>("G2_N1"));
  tarq_needle_comb& needle = *m.sys.needle_combs.back();
  needle.generator = &pelton;
  needle.p_max = 50.0;
  // The link is made by hand in both directions, and the count below must agree with the list. The
  // combination has a p_max but no turbine curves, which is what 3495 tells.
  pelton.needle_combs.push_back(&needle);
  pelton.num_needle_comb = 1;

  int quit = 0;
  // The "test case" command, with no options or objects.
  CommandRecord record(1033, {}, {});
  EXPECT_EQ(TARQ_execute_command(&m.sys, nullptr, &quit, 0, 0, 0, &record), 5);
  EXPECT_EQ(m.printed(3262), (std::vector<std::string>{"Gate G : Invalid constraints at time step 1/1 02:00.\nMin "
                                                       "constraint 10.000000, max constraint 5.000000. \n"}));
  EXPECT_EQ(m.printed(3520), (std::vector<std::string>{"Consumption schedule 30.000000 MW and upflow schedule "
                                                       "20.000000 M3S for P exist at the same time at time 1/1 "
                                                       "04:00.\n"}));
  EXPECT_EQ(m.printed(3495), (std::vector<std::string>{"Plant P, generating unit 2, needle comb 1: No turbine "
                                                       "data\n"}));
  EXPECT_EQ(m.printed_numbers(), (std::vector<int>{3205, 3217, 3262, 3495, 3520}));
  // The summaries must add up to the pending text below: 0 + 2 errors and 1 + 1 warnings.
  EXPECT_EQ(m.printed(3205), (std::vector<std::string>{"Gate G: 0 errors 1 warnings.\n", "Plant P: 2 errors 1 warnings.\n"}));
  EXPECT_STREQ(TARQ_mess_pending_text(&m.sys), "Model testing gave 2 errors, 2 warnings.\n");
  // Either no matrix at all or an empty one shows that the command stopped at the checks.
  EXPECT_TRUE(m.sys.lp_matrix == nullptr || m.sys.lp_matrix->rows == 0);
}

}  // namespace
