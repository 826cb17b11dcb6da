// The PLANT and PLANT_OUTLET sections: the attributes block that makes a
// plant's units (and updates them in place when read again), ramping
// limits, schedules, group membership, unit priorities, shared outlets, and
// the refusal of negative or oversized counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/core.h>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "records/generator/generator.h"
#include "records/groups/discharge_group.h"
#include "records/junction/plant_outlet.h"
#include "records/market/bid_group.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "tests/formats/ascii/sections/ascii_unit_test_support.h"

namespace {

using PlantSections = UnitSectionTest;

// Checks how plant and outlet sections build, update or refuse records. An attributes block makes
// the plant's units and connects them, later sections fill in their values, and a second block
// changes the same records in place. Refusal is tested by first reading a valid model, then
// sending a faulty block followed by a plant declaration: the old values must stand and the
// declaration must still be read. The outlet tests start from three plants whose outlet lines are
// partly equal.
std::vector<std::string> names_of(const auto& units) {
  std::vector<std::string> names;
  for (const auto* unit : units) names.push_back(unit->name);
  return names;
}

TEST_F(PlantSections, SectionModelFileMakesThePlantItsUnitsAndTheirValues) {
  // The plant's second line asks for three main loss values and one penstock value. The main
  // values take 0.1, 0.2 and 0.3 and drop the 0.4 left over on the line; the penstock value starts
  // on a new line with 0.05.
  write_model("s1.ascii", time_lines() +
                              "RESERVOIR attributes Lake\n1 1 0 0 300 300\n"
                              "PLANT attributes P\n1 1 0 0 1 2 1\n3 1 0 0.0 10.0\n0.1 0.2\n0.3 0.4\n0.05\n"
                              "GENERATOR attributes P 2\n2 pelton 1 0 2\n"
                              "PUMP attributes P 1\n1 0 1 -5.0 0 -2 -8\n");
  EXPECT_EQ(read_file("s1"), 3);
  EXPECT_EQ(warnings_, 2);
  EXPECT_EQ(printed(3201).size(), 2u);
  EXPECT_STREQ(TARQ_mess_pending_text(sys()), "Reading file s1.ascii gave 2 warnings.\n");
  auto* lake = dynamic_cast<tarq_reservoir*>(TARQ_find_object(sys(), "Lake", HKW_RESERVOIR)->object);
  // Both levels of the reservoir are 300 and its volume is 0, which would give a curve with no
  // extent. The second point is moved to volume 1e-5 and level 300.01, so the curve still rises.
  EXPECT_EQ(lake->vol_head->x(), (std::vector<double>{0.0, 1e-5}));
  EXPECT_DOUBLE_EQ(lake->vol_head->y()[1], 300.01);

  tarq_plant* p = plant();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(names_of(p->generators), (std::vector<std::string>{"P_G1", "P_G2"}));
  EXPECT_EQ(names_of(p->pumps), std::vector<std::string>{"P_P1"});
  std::vector<std::string> connected;
  for (const auto& relation : sys()->relations) {
    if (relation->from == p) connected.push_back(relation->to_name);
  }
  // The relations are made with the generators first and the pumps after them, in the order of
  // their numbers.
  EXPECT_EQ(connected, (std::vector<std::string>{"P_G1", "P_G2", "P_P1"}));
  EXPECT_EQ(p->num_gen, 2);
  EXPECT_EQ(p->num_pump, 1);
  EXPECT_EQ(p->main_loss, (std::vector<double>{0.1, 0.2, 0.3}));
  EXPECT_EQ(p->penstock_loss, std::vector<double>{0.05});
  EXPECT_EQ(p->outlet_line, 10.0);

  const tarq_generator& pelton = *p->generators[1];
  EXPECT_EQ(pelton.type, 8);
  EXPECT_EQ(pelton.gen_number, 2);
  // The last number of the pelton line asks for two needle combinations. They are named after
  // their generator, numbered from 1, and point back to it.
  EXPECT_EQ(names_of(pelton.needle_combs), (std::vector<std::string>{"P_G2_N1", "P_G2_N2"}));
  EXPECT_EQ(pelton.needle_combs[1]->id, 2);
  EXPECT_EQ(pelton.needle_combs[1]->generator, &pelton);

  const tarq_pump& pump = *p->pumps[0];
  // The pump's powers are written as negative numbers, -5, -2 and -8, and stored without the sign.
  EXPECT_EQ(pump.p_nom, 5.0);
  EXPECT_EQ(pump.p_min, 2.0);
  EXPECT_EQ(pump.p_max, 8.0);
  EXPECT_EQ(pump.pump_number, 1);
}

// With no time section read before it, the block is refused as a whole: not even the plant is
// made.
TEST_F(PlantSections, NothingIsReadBeforeTheTimeAxis) {
  EXPECT_EQ(read("PLANT attributes P\n1 1 0 0 1 1 0\n"), 4);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3493).size(), 1u);
  EXPECT_FALSE(object("plant", "P"));
}

// The unit of the series selects the target, M3/S for discharge and MW for power. The plain
// ramping code fills both directions, each with a series of its own, while ramping_down leaves the
// other direction unset.
TEST_F(PlantSections, RampingGoesToDischargeOrPowerLimitsByItsUnit) {
  ASSERT_EQ(read(axis() + plant_block() + "PLANT ramping P\n" + txy("M3/S", {"5", "NaN"})), 0);
  tarq_plant* p = plant();
  ASSERT_NE(p->discharge_ramping_up, nullptr);
  ASSERT_NE(p->discharge_ramping_down, nullptr);
  EXPECT_NE(p->discharge_ramping_up.get(), p->discharge_ramping_down.get());
  ASSERT_NE(p->discharge_ramping_up_flag, nullptr) << "an unset value brings flags on both sides";
  EXPECT_EQ(p->discharge_ramping_down_flag->get_value(1, 0), 0.0);
  EXPECT_EQ(p->power_ramping_up, nullptr);

  ASSERT_EQ(read("PLANT ramping_down P\n" + txy("MW", {"7"})), 0);
  ASSERT_NE(p->power_ramping_down, nullptr);
  EXPECT_EQ(p->power_ramping_down->get_value(0, 0), 7.0);
  EXPECT_EQ(p->power_ramping_up, nullptr);
}

// Schedule and flag come in separate sections, and both have to end on the discharge side once the
// unit of the schedule is M3/S. A flag left on the production side would no longer belong to any
// schedule.
TEST_F(PlantSections, ScheduleInFlowEndsAsDischargeScheduleWithItsFlag) {
  ASSERT_EQ(read(axis() + plant_block() + "PLANT schedule P\n" + txy("M3/S", {"30", "40"}) +
                 "PLANT schedule_flag P\n" + txy("NO_UNIT", {"1", "0"})),
            0);
  tarq_plant* p = plant();
  EXPECT_EQ(p->production_schedule, nullptr);
  EXPECT_EQ(p->production_schedule_flag, nullptr);
  ASSERT_NE(p->discharge_schedule, nullptr);
  EXPECT_EQ(p->discharge_schedule->get_value(1, 0), 40.0);
  ASSERT_NE(p->discharge_schedule_flag, nullptr);
  EXPECT_EQ(p->discharge_schedule_flag->get_value(1, 0), 0.0);

  // M3 is a volume and neither power nor flow, so the series is not moved: it stays the production
  // schedule and the unit is reported as an error.
  EXPECT_EQ(read("PLANT schedule P\n" + txy("M3", {"30"})), 4) << "a production schedule in M3 has wrong units";
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3435).size(), 1u);
  EXPECT_NE(p->production_schedule, nullptr) << "the series is kept";
}

TEST_F(PlantSections, GroupBlocksJoinTheGroupOnce) {
  // The group's name is the whole part of the value, so 2.7 means group 2. The block is given
  // twice to show that the second adds neither a member nor a relation.
  ASSERT_EQ(read(axis() + plant_block() + "PLANT bid_group P\n" + txy("NO_UNIT", {"2.7"}) + "PLANT bid_group P\n" +
                 txy("NO_UNIT", {"2.7"}) + "PLANT discharge_group P\n" + txy("NO_UNIT", {"3"})),
            0);
  auto* group = find<tarq_bid_group>("bid_group", "2");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->member_records.size(), 1u);
  EXPECT_EQ(plant()->bid_group, group);
  EXPECT_EQ(relations_between(plant(), group), 1);
  ASSERT_EQ(plant()->discharge_groups.size(), 1u);
  EXPECT_EQ(plant()->discharge_groups[0]->name, "3");
}

TEST_F(PlantSections, PrioritiesAndDistributionEpsilon) {
  // The first line after the keyword is the count, so 2, 3, 1 means two priorities with the values
  // 3 and 1.
  ASSERT_EQ(read(axis() + plant_block() + "PLANT unit_priority P\n2\n3\n1\nPLANT less_distr_eps P\n0.25\n"), 0);
  EXPECT_EQ(plant()->gen_priority, (std::vector<int>{3, 1}));
  EXPECT_EQ(plant()->less_distribution_eps, 0.25);
}

// No value line is taken after an unknown code; otherwise the declaration that follows would be
// lost as data.
TEST_F(PlantSections, UnknownDataCodeReadsNoLine) {
  EXPECT_EQ(read(axis() + plant_block() + "PLANT foo P\nPLANT declaration After\n"), 3);
  EXPECT_EQ(warnings_, 1);
  EXPECT_EQ(printed(1218), std::vector<std::string>{"Unknown data: Plant P foo.\n"});
  EXPECT_TRUE(object("plant", "After"));
}

// Other records hold pointers to the units, so a second block with the same counts must keep the
// generator records and change only their values.
TEST_F(PlantSections, SecondAttributesBlockUpdatesThePlantAndKeepsItsUnits) {
  ASSERT_EQ(read(axis() + plant_block()), 0);
  tarq_plant* p = plant();
  const std::vector<tarq_generator*> generators = p->generators;
  ASSERT_EQ(read("PLANT attributes P\n7 3 0 0 1 2 1\n1 0 0 0.0 12.5\n0.2\n"), 0);
  EXPECT_EQ(p->generators, generators);
  EXPECT_EQ(p->pumps.size(), 1u);
  EXPECT_EQ(p->id, 7);
  EXPECT_EQ(p->outlet_line, 12.5);
  // The new loss list replaces the old one instead of extending it, and a penstock count of 0
  // empties that list.
  EXPECT_EQ(p->main_loss, std::vector<double>{0.2});
  EXPECT_TRUE(p->penstock_loss.empty());
  // The plant's new water course, the 3 in the first line of the block, is passed on to the units
  // that exist already.
  EXPECT_EQ(p->generators[1]->water_course, 3);
  EXPECT_EQ(sys()->generators.size(), 2u);
}

TEST_F(PlantSections, CountsThatCannotBeReadRefuseTheBlockBeforeAnythingChanges) {
  // clang-format off
  const struct {
    const char* block;
    const char* message;
  } cases[] = {
      {"PLANT attributes P\n9 1 0 0 1 3 1\n1 1 0 0.0 99\n0.5\n0.5\n",
       "Plant P: the attributes block gives 3 generators and 1 pumps, the plant has 2 and 1; the block is not read.\n"},
      {"PLANT attributes P\n9 1 0 0 1 -1 1\n1 1 0 0.0 99\n0.5\n0.5\n",
       "Plant P: Num_gen -1 is negative; the attributes block is not read.\n"},
      {"PLANT attributes P\n9 1 0 0 1 2 1\n-2 1 0 0.0 99\n0.5\n",
       "Plant P: Num_main_seg -2 is negative; the attributes block is not read.\n"},
      {"PLANT unit_priority P\n-3\n",
       "Plant P: -3 unit priorities is negative; the priorities are not read.\n"},
  };
  // clang-format on
  ASSERT_EQ(read(axis() + plant_block() + "PLANT unit_priority P\n1\n4\n"), 0);
  tarq_plant* p = plant();
  // No case changes the plant, so all of them can run on the same model, one after the other.
  for (const auto& c : cases) {
    EXPECT_EQ(read(std::string(c.block) + "PLANT declaration After\n"), 4) << c.block;
    EXPECT_EQ(errors_, 1) << c.block;
    EXPECT_EQ(printed(3535).back(), c.message);
    EXPECT_TRUE(object("plant", "After")) << "the block's lines are read past: " << c.block;
    EXPECT_EQ(p->id, 1);
    EXPECT_EQ(p->outlet_line, 10.0);
    EXPECT_EQ(p->generators.size(), 2u);
    EXPECT_EQ(p->main_loss, std::vector<double>{0.1});
    EXPECT_EQ(p->gen_priority, std::vector<int>{4});
  }
}

// Loss lines are read until the counts are met, but a keyword line ends the
// list: it is read as the line it is, and the short list is reported.
TEST_F(PlantSections, AKeywordLineEndsTheLossValues) {
  // Two main values and one penstock value are asked for, but the keyword line comes after 0.3.
  // Both lists end at that line, so there are two errors: one for 1 value of 2, one for 0 of 1.
  // The plant keeps the value it got.
  ASSERT_EQ(read(axis() + "PLANT attributes Q\n1 1 0 0 1 1 0\n2 1 0 0.0 10\n0.3\n"
                          "GENERATOR attributes Q 1\n1 1 1 50 10\nPLANT declaration After\n"),
            4);
  EXPECT_EQ(errors_, 2);
  EXPECT_EQ(printed(3535), (std::vector<std::string>{
                               "Plant Q: Num_main_seg 2 asks for 2 loss values; 1 were read when the keyword line "
                               "GENERATOR attributes Q 1 came.\n",
                               "Plant Q: Num_penstock 1 asks for 1 loss values; 0 were read when the keyword line "
                               "GENERATOR attributes Q 1 came.\n"}));
  auto* q = dynamic_cast<tarq_plant*>(TARQ_find_object(sys(), "Q", HKW_PLANT)->object);
  EXPECT_EQ(q->main_loss, std::vector<double>{0.3});
  EXPECT_TRUE(object("plant", "After")) << "the lines after the keyword line are read as before";
  ASSERT_EQ(q->generators.size(), 1u);
  EXPECT_EQ(q->generators[0]->p_nom, 50.0) << "the generator block is read, not eaten";
}

// The block needs the names P_G1 and P_G2, and the second is taken by a generator declared on its
// own. The names are settled before any unit is made: the system still has one generator, so no
// P_G1 is left behind. The plant itself exists, but without units.
TEST_F(PlantSections, UnitNameInUseRefusesTheBlock) {
  EXPECT_EQ(read(axis() + "GENERATOR declaration P_G2\nPLANT attributes P\n1 1 0 0 1 2 0\n0 0 0 0.0 10.0\n"), 4);
  EXPECT_EQ(printed(3535).back(), "Plant P: generator P_G2 exists already; the attributes block is not read.\n");
  EXPECT_TRUE(plant()->generators.empty());
  EXPECT_EQ(sys()->generators.size(), 1u);
}

// ---- PLANT_OUTLET ----

class PlantOutlets : public UnitSectionTest {
 protected:
  // Plants A (outlet line 10.0), B (10.5) and C (10.0).
  static std::string three_plants() {
    // The plants are made by their outlet_line sections, with no declaration before them. A and C
    // have equal outlet lines, and B differs from both.
    return axis() + "PLANT outlet_line A\n10.0\nPLANT outlet_line B\n10.5\nPLANT outlet_line C\n10.0\n";
  }
};

TEST_F(PlantOutlets, PlantsWithDifferentOutletLinesAreEnteredWithAWarning) {
  // A section line gives the loss factor, the number of plants and then their names. Here 10.0 and
  // 10.5 differ, which is only a warning: the outlet is kept and both plants are entered.
  EXPECT_EQ(read(three_plants() + "PLANT_OUTLET O\n1\n0.001 2 A B\n"), 2);
  EXPECT_EQ(warnings_, 1);
  EXPECT_EQ(printed(3212), std::vector<std::string>{"Outlet O, main outlet segment 1: Plant outlet lines are not equal\n"});
  ASSERT_EQ(sys()->plant_outlets.size(), 1u);
  const PlantOutletRecord& outlet = *sys()->plant_outlets[0];
  ASSERT_EQ(outlet.sections.size(), 1u);
  EXPECT_EQ(outlet.sections[0].loss_factor, 0.001);
  EXPECT_EQ(outlet.sections[0].plants, (std::vector<const tarq_plant*>{plant("A"), plant("B")}));
  EXPECT_EQ(plant("B")->shared_outlet, &outlet);
}

TEST_F(PlantOutlets, UnknownPlantIsLeftOutOfItsSection) {
  // The number in the message counts from 1 within the section, where Nowhere is the first name.
  // Although this is an error, the outlet is kept and its second section holds C alone.
  EXPECT_EQ(read(three_plants() + "PLANT_OUTLET O\n2\n0.001 1 A\n0.002 2 Nowhere C\n"), 4);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3429), std::vector<std::string>{"Outlet O, plant number 1:\nUnknown plant\nShould be in plant list.\n"});
  ASSERT_EQ(sys()->plant_outlets.size(), 1u);
  EXPECT_EQ(sys()->plant_outlets[0]->sections[1].plants, std::vector<const tarq_plant*>{plant("C")});
}

// The first section is complete when the text ends, yet plant A must not be left linked to an
// outlet that the system does not keep.
TEST_F(PlantOutlets, OutletCutShortIsNotKept) {
  EXPECT_EQ(read(three_plants() + "PLANT_OUTLET O\n2\n0.001 1 A\n"), 4);
  EXPECT_EQ(printed(3535).back(), "PLANT_OUTLET O: the count 2 promises 2 sections; 1 came before the end of the input.\n");
  EXPECT_TRUE(sys()->plant_outlets.empty());
  EXPECT_EQ(plant("A")->shared_outlet, nullptr);
}

TEST_F(PlantOutlets, CountsBeyondTheTableRefuseTheOutletAndItsLinesAreReadPast) {
  // Both texts go one over the limit of 25: the first with 26 section lines, the second with 26
  // plant names on a single line.
  std::string many_sections = "PLANT_OUTLET O\n26\n";
  for (int i = 0; i < 26; ++i) many_sections += "0.001 1 A\n";
  std::string many_plants = "PLANT_OUTLET O\n1\n0.001 26";
  for (int i = 0; i < 26; ++i) many_plants += " A";
  many_plants += "\n";
  // clang-format off
  const struct {
    std::string block;
    const char* message;
  } cases[] = {
      {many_sections,
       "Outlet O: 26 sections given, at most 25 and not negative; the outlet is not read.\n"},
      {"PLANT_OUTLET O\n-1\n",
       "Outlet O: -1 sections given, at most 25 and not negative; the outlet is not read.\n"},
      {many_plants,
       "Outlet O: 26 plants in section 1 given, at most 25 and not negative; the outlet is not read.\n"},
      {"PLANT_OUTLET O\n2\n0.001 1 A\n0.001 -1 B\n",
       "Outlet O: -1 plants in section 2 given, at most 25 and not negative; the outlet is not read.\n"},
  };
  // clang-format on
  ASSERT_EQ(read(three_plants()), 0);
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.block + "PLANT declaration After\n"), 4) << c.block;
    EXPECT_EQ(errors_, 1) << c.block;
    EXPECT_EQ(printed(3535).back(), c.message);
    EXPECT_TRUE(object("plant", "After")) << c.block;
    EXPECT_TRUE(sys()->plant_outlets.empty());
    // In the last case the first section, with plant A, is valid and the count -1 comes only in
    // the second. A must be without an outlet there as well.
    EXPECT_EQ(plant("A")->shared_outlet, nullptr);
  }
}

TEST_F(PlantOutlets, AnEleventhOutletIsRefused) {
  std::string outlets = three_plants();
  // The ten outlets O0 to O9 all name plant A, which is accepted without a message, so only the
  // number of outlets is tested here.
  for (int i = 0; i < 10; ++i) outlets += fmt::format("PLANT_OUTLET O{:d}\n1\n0.001 1 A\n", i);
  ASSERT_EQ(read(outlets), 0);
  ASSERT_EQ(sys()->plant_outlets.size(), 10u);
  // The refused outlet names B, which no earlier outlet uses, so a link set before the limit is
  // checked would show on B.
  EXPECT_EQ(read("PLANT_OUTLET Extra\n1\n0.001 1 B\nPLANT declaration After\n"), 4);
  EXPECT_EQ(printed(3535).back(), "Outlet Extra: the model has 10 outlets, at most 10; the outlet is not read.\n");
  EXPECT_TRUE(object("plant", "After"));
  EXPECT_EQ(sys()->plant_outlets.size(), 10u);
  EXPECT_EQ(plant("B")->shared_outlet, nullptr);
}

}  // namespace
