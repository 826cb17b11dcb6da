// The waterway sections other than the reservoir's: GATE, TUNNEL, JUNCTION,
// JUNCTION_GATE, CREEK_INTAKE, RIVER, INTERLOCK_CONSTRAINT and
// FLOW_CONSTRAINT.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/gate/gate.h"
#include "records/groups/discharge_group.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/flow_constraint.h"
#include "records/tunnel/interlock_constraint.h"
#include "records/tunnel/tunnel.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

// Runs the waterway sections on short texts and checks the gates, tunnels, junctions, creek
// intakes, rivers and constraints they make or change. The tests often read twice on one handle:
// the first text makes an object, the second shows whether it is updated in place, kept or
// refused. The sections differ in what they do with an object that does not exist yet: some make
// it, some skip its block quietly, some end the read. A GATE declaration at the end of a text
// tells if the reader got past the block before it.
class WaterwaySections : public AsciiReaderTest {
 protected:
  // Returns null both when no record has the name and kind and when the record's object is of
  // another type, so callers that expect an object must check first or be sure it was made.
  template <typename Object>
  Object* find(const char* name, HKW_HYDCO kind) {
    ObjectRecord* record = TARQ_find_object(sys(), name, kind);
    return record != nullptr ? dynamic_cast<Object*>(record->object) : nullptr;
  }
  tarq_gate* gate(const char* name) { return find<tarq_gate>(name, HKW_GATE); }
  tarq_junction* junction(const char* name) { return find<tarq_junction>(name, HKW_JUNCTION); }
  tarq_junction_gate* junction_gate(const char* name) { return find<tarq_junction_gate>(name, HKW_JUNCTION_GATE); }
  tarq_creek_intake* creek(const char* name) { return find<tarq_creek_intake>(name, HKW_CREEK_INTAKE); }

  // A one-point block on the day of the time section.
  static std::string block(const std::string& unit, const std::string& value) {
    // The count in the header is fixed at 1 and has to match the single dated line. The value is
    // passed as text so that NaN can be given as well.
    return "0 0 20240101000000000 HOUR 0 -1 " + unit + " 1\n20240101000000000 " + value + "\n";
  }
  // Reads the time section and a gate G made by its attributes line.
  int read_gate(const std::string& text) {
    // The attributes line has to come first, because a series block for a gate that does not exist
    // ends the read. It leaves the gate with slack flag 1 and a maximum discharge of 100.
    return read(time_section() + "GATE attributes G\n1 1 0 0 1 1 100.0\n" + text);
  }
};

// ---- GATE ----

TEST_F(WaterwaySections, GateAttributesLineSkipsItsFifthNumberAndKeepsWhatItDoesNotHold) {
  // By position the line gives id 1, time delay 2 as the fourth number, slack flag 0 as the sixth
  // and maximum 150 as the seventh. The 1 in fifth place is skipped; taken as the slack flag it
  // would give 1 instead of 0.
  EXPECT_EQ(read("GATE attributes G\n1 1 0 2 1 0 150.0\n"), 0) << "gates need no time axis";
  ASSERT_NE(gate("G"), nullptr);
  EXPECT_EQ(gate("G")->time_delay, 2);
  EXPECT_EQ(gate("G")->add_slack, 0);
  EXPECT_EQ(gate("G")->max_discharge, 150.0);
  EXPECT_TRUE(object("gate", "G")) << "registered with the lib system";

  // The line as the gate writer writes it: six numbers.
  EXPECT_EQ(read("GATE_PARAM attributes G\n3 1 0 4 1 1\n"), 0);
  // GATE_PARAM works on the same gates as GATE, so the second line changes G and adds no other
  // gate.
  EXPECT_EQ(TARQ_get_n_gates(sys()), 1);
  EXPECT_EQ(gate("G")->id, 3);
  EXPECT_EQ(gate("G")->add_slack, 1);
  // The second line ends before the maximum discharge, which therefore keeps the value of the
  // first.
  EXPECT_EQ(gate("G")->max_discharge, 150.0);
}

TEST_F(WaterwaySections, GateJoinsTheDischargeGroupItsBlockNamesOnce) {
  // The value is cut to a whole number and used as the group's name, so 3.7 leads to group 3.
  const std::string group_block = "GATE discharge_group G\n" + block("NO_UNIT", "3.7");
  EXPECT_EQ(read_gate(group_block + group_block), 0);
  auto* group = dynamic_cast<tarq_discharge_group*>(lib->FindObject("discharge_group", "3"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->gates, std::vector<ObjectRecord*>{TARQ_find_object(sys(), "G", HKW_GATE)});
  // Matches the relation only in the direction from gate to group, of the standard kind and
  // already applied.
  const auto gate_to_group = [&](const std::unique_ptr<ObjectRelation>& relation) {
    return relation->from == gate("G") && relation->to == group && relation->kind == RELATION_STANDARD &&
           relation->applied;
  };
  // The block was read twice, yet gate and group must be related once.
  EXPECT_EQ(std::count_if(sys()->relations.begin(), sys()->relations.end(), gate_to_group), 1);
  EXPECT_TRUE(printed(3336).empty());
}

TEST_F(WaterwaySections, GateRampingLimitsBothDirectionsWithTheirOwnFlags) {
  // One ramping block serves both directions. The second point is NaN, so from hour 6 on there is
  // no limit and the flag there is 0, while at the start it is 1.
  EXPECT_EQ(read_gate("GATE ramping G\n0 0 20240101000000000 HOUR 0 -1 M3/S 2\n"
                      "20240101000000000 5\n20240101060000000 NaN\n"),
            0);
  tarq_gate& g = *gate("G");
  ASSERT_NE(g.ramping_up, nullptr);
  ASSERT_NE(g.ramping_down, nullptr);
  // Different objects with equal contents: each direction owns its series, so changing one does
  // not alter the other.
  EXPECT_NE(g.ramping_up.get(), g.ramping_down.get());
  EXPECT_TRUE(g.ramping_up->equals(*g.ramping_down));
  ASSERT_NE(g.ramping_up_flag, nullptr);
  ASSERT_NE(g.ramping_down_flag, nullptr);
  EXPECT_NE(g.ramping_up_flag.get(), g.ramping_down_flag.get());
  EXPECT_EQ(g.ramping_up_flag->get_value(0, 0), 1.0);
  // The span does not own the values, so it may be used only while the gate still holds this flag
  // series. It is enough to find one 0 in it, which stands for the unset stretch.
  const std::span<const double> flags = g.ramping_down_flag->scenario_values(0);
  EXPECT_NE(std::find(flags.begin(), flags.end(), 0.0), flags.end());
}

TEST_F(WaterwaySections, GateRampingBlockWithAnErrorIsStoredAndCountsOneErrorMore) {
  // The points run from hour 5 back to hour 2. The series block reports that once and the gate
  // section adds an error of its own, giving two errors and status 4, but the series is stored all
  // the same.
  EXPECT_EQ(read_gate("GATE ramping G\n0 0 20240101000000000 HOUR 0 -1 M3/S 2\n"
                      "20240101050000000 5\n20240101020000000 6\n"),
            4);
  EXPECT_EQ(errors_, 2) << "the points out of order, and one more for the section";
  EXPECT_EQ(printed(3437).size(), 1u);
  EXPECT_NE(gate("G")->ramping_up, nullptr);
}

TEST_F(WaterwaySections, GateRampingFlagWithUnsetValuesIsNotUsed) {
  // One NaN is enough to drop the whole flag series: both directions stay without a flag. The
  // status remains 0, so the printed message is the only sign of it.
  EXPECT_EQ(read_gate("GATE ramping_flag G\n0 0 20240101000000000 HOUR 0 -1 NO_UNIT 2\n"
                      "20240101000000000 1\n20240101060000000 NaN\n"),
            0);
  EXPECT_EQ(printed(3467), std::vector<std::string>{
                               "ramping_flag: can not take NaN values.\nThe time series will not be used in the "
                               "calculation.\n"});
  EXPECT_EQ(gate("G")->ramping_up_flag, nullptr);
  // A block without NaN is accepted for the same gate, and one block again fills both directions
  // with separate series.
  EXPECT_EQ(read("GATE ramping_flag G\n" + block("NO_UNIT", "1")), 0);
  ASSERT_NE(gate("G")->ramping_up_flag, nullptr);
  ASSERT_NE(gate("G")->ramping_down_flag, nullptr);
  EXPECT_NE(gate("G")->ramping_up_flag.get(), gate("G")->ramping_down_flag.get());
}

TEST_F(WaterwaySections, SlackFlagLineTakesItsNumberOrOne) {
  // Sets both flags to 0 first, so that the change to 1 in the next read can be seen.
  EXPECT_EQ(read_gate("GATE slackflag G\n0\nJUNCTION attributes J\n1 0 0 100.0 0\nJUNCTION slackflag J\n0\n"), 0);
  EXPECT_EQ(gate("G")->add_slack, 0);
  EXPECT_EQ(junction("J")->junc_slack, 0);
  // A line that holds no number still counts as the flag's line and switches the slack on.
  EXPECT_EQ(read("GATE slackflag G\nnone\nJUNCTION slackflag J\nnone\n"), 0);
  EXPECT_EQ(warnings_, 0) << "the flag lines are read";
  EXPECT_EQ(gate("G")->add_slack, 1);
  EXPECT_EQ(junction("J")->junc_slack, 1);
}

TEST_F(WaterwaySections, GateLinearRelationAndUnknownDataCode) {
  // The unknown code gives a warning and status 3. It takes no data line with it, otherwise the
  // declaration after it would be lost.
  EXPECT_EQ(read_gate("GATE linear_relation G\n0.5 2.0\nGATE foo G\nGATE declaration After\n"), 3);
  EXPECT_EQ(gate("G")->lin_rel_a, 0.5);
  EXPECT_EQ(gate("G")->lin_rel_b, 2.0);
  EXPECT_EQ(warnings_, 1);
  EXPECT_EQ(printed(1218), std::vector<std::string>{"Unknown data: Gate G foo.\n"});
  EXPECT_TRUE(object("gate", "After")) << "the unknown code reads no line";
}

TEST_F(WaterwaySections, BlockOfAGateOrTunnelNotYetDefinedEndsTheRead) {
  // Unlike an unknown code, a missing gate ends the read; the status is 4 although nothing after
  // the block is read.
  EXPECT_EQ(read("GATE ramping Nowhere\n" + block("M3/S", "1") + "GATE declaration After\n"), 4);
  EXPECT_EQ(printed(3535), std::vector<std::string>{
                               "GATE Nowhere has not been properly defined before attribute ramping was read.\n"});
  EXPECT_FALSE(object("gate", "After"));
  EXPECT_EQ(read("TUNNEL inflow T\n"), 4);
  // The refused block must not leave a tunnel behind.
  EXPECT_EQ(TARQ_object_table(sys(), HKW_TUNNEL)->count, 0);
}

// ---- TUNNEL and RIVER ----

TEST_F(WaterwaySections, TunnelAttributesAndSeries) {
  // The five numbers are loss factor, start height, end height, diameter and length, in that
  // order.
  EXPECT_EQ(read(time_section() + "TUNNEL attributes T\n0.002 90 80 3.5 1200\n"
                                  "TUNNEL adjustment_allowed T\n" + block("NO_UNIT", "1") +
                 "TUNNEL inflow T\n" + block("M3/S", "4")),
            0);
  auto* tunnel = find<tarq_tunnel>("T", HKW_TUNNEL);
  ASSERT_NE(tunnel, nullptr);
  EXPECT_EQ(tunnel->loss_factor, 0.002);
  EXPECT_EQ(tunnel->start_height, 90.0);
  EXPECT_EQ(tunnel->end_height, 80.0);
  EXPECT_EQ(tunnel->diameter, 3.5);
  EXPECT_EQ(tunnel->length, 1200.0);
  ASSERT_NE(tunnel->adjustment_allowed, nullptr);
  ASSERT_NE(tunnel->own_inflow, nullptr);
  EXPECT_EQ(tunnel->own_inflow->get_value(0, 0), 4.0);
}

TEST_F(WaterwaySections, TunnelInflowBlockWithAnErrorLeavesStatusZeroWithItsCounts) {
  // Both points have the same time, which is counted as one error. The tunnel section does not
  // turn it into a failing status, whereas the gate's ramping block with a point error gives 4.
  EXPECT_EQ(read(time_section() + "TUNNEL attributes T\n0.002 90 80 3.5 1200\nTUNNEL inflow T\n"
                                  "0 0 20240101000000000 HOUR 0 -1 M3/S 2\n20240101000000000 4\n20240101000000000 5\n"),
            0);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3437).size(), 1u);
}

TEST_F(WaterwaySections, RiverIsMadeByAnyBlockAndReadsOnlyItsAttributes) {
  // No time section is needed. The second block has an unknown code, and it still creates river S
  // before the warning is given.
  EXPECT_EQ(read("RIVER attributes R\n1500 120.5 110 2\nRIVER foo S\n"), 3);
  auto* river = dynamic_cast<tarq_river*>(lib->FindObject("river", "R"));
  ASSERT_NE(river, nullptr);
  EXPECT_EQ(river->length, 1500.0);
  EXPECT_EQ(river->upstream_elevation, 120.5);
  EXPECT_EQ(river->downstream_elevation, 110.0);
  EXPECT_EQ(river->time_delay_const, 2.0);
  EXPECT_EQ(printed(1218), std::vector<std::string>{"Unknown data: RIVER S foo.\n"});
  EXPECT_NE(lib->FindObject("river", "S"), nullptr);
}

// ---- INTERLOCK_CONSTRAINT and FLOW_CONSTRAINT ----

TEST_F(WaterwaySections, InterlockSwitchTimesAreTheNextLinesFirstNumberAndTheNameFindsTheFirstConstraint) {
  EXPECT_EQ(read("INTERLOCK_CONSTRAINT forward_switch_time I\n120 7\n"
                 "INTERLOCK_CONSTRAINT declaration J\n"
                 "INTERLOCK_CONSTRAINT backward_switch_time I\n30\n"
                 "INTERLOCK_CONSTRAINT other J\n"),
            0);
  ASSERT_EQ(sys()->interlock_constraints.size(), 2u);
  const tarq_interlock_constraint& i = *sys()->interlock_constraints[0];
  EXPECT_EQ(i.name, "I");
  EXPECT_EQ(i.forward_switch_time, 120.0);
  EXPECT_EQ(i.backward_switch_time, 30.0);
  // The index is the constraint's position in the list, counted from 0.
  EXPECT_EQ(sys()->interlock_constraints[1]->index, 1);
  EXPECT_EQ(lib->FindObject("interlock_constraint", "J"), sys()->interlock_constraints[1].get());
}

TEST_F(WaterwaySections, FlowConstraintSeriesGoToTheirMembers) {
  // Both series belong to one constraint, found again by its name. The unknown code at the end
  // neither warns nor changes the status.
  EXPECT_EQ(read(time_section() + "FLOW_CONSTRAINT min_flow F\n" + block("M3/S", "4") +
                 "FLOW_CONSTRAINT max_flow F\n" + block("M3/S", "9") + "FLOW_CONSTRAINT other F\n"),
            0);
  ASSERT_EQ(sys()->flow_constraints.size(), 1u);
  const tarq_flow_constraint& f = *sys()->flow_constraints[0];
  ASSERT_NE(f.min_flow, nullptr);
  ASSERT_NE(f.max_flow, nullptr);
  EXPECT_EQ(f.min_flow->get_value(0, 0), 4.0);
  EXPECT_EQ(f.max_flow->get_value(0, 0), 9.0);
}

// ---- JUNCTION and JUNCTION_GATE ----

TEST_F(WaterwaySections, JunctionTakesOneLossFactorPerInputWhereverTheLinesBreak) {
  const struct {
    // Each case has its own junction, as both are made on the same handle.
    const char* name;
    const char* factors;
  } cases[] = {{"J1", "0.5 0.7 0.9\n"}, {"J2", "0.5\n0.7\n"}};
  for (const auto& c : cases) {
    const std::string after = std::string("After") + c.name;
    EXPECT_EQ(read(time_section() + "JUNCTION attributes " + c.name + "\n1 0 2 100.0 0\n" + c.factors +
                   "GATE declaration " + after + "\n"),
              0)
        << c.factors;
    // If the reader took the leftover 0.9 for a line of its own, it would show up here as a
    // warning.
    EXPECT_EQ(warnings_ + errors_, 0) << c.factors << " the rest of the line is not read";
    tarq_junction* j = junction(c.name);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->num_inputs, 2);
    EXPECT_EQ(j->altitude, 100.0);
    EXPECT_EQ(j->junc_slack, 0);
    EXPECT_EQ(j->loss_factors[0], 0.5);
    EXPECT_EQ(j->loss_factors[1], 0.7);
    // Stays at zero for J1 as well, although its line holds 0.9 in third place.
    EXPECT_EQ(j->loss_factors[2], 0.0);
    ASSERT_NE(j->input_flows[1], nullptr);
    ASSERT_NE(j->input_flow_estimates[1], nullptr);
    // The flows made for each input cover the time axis, one point for each hour of the day.
    EXPECT_EQ(j->input_flows[1]->point_count(), 24);
    // Flows are made only for the inputs in use; the slot after the last one stays null.
    EXPECT_EQ(j->input_flows[2], nullptr);
    EXPECT_TRUE(object("gate", after.c_str()));
  }
}

TEST_F(WaterwaySections, JunctionWithoutInputsReadsNoFactorsAndKeepsNoFlows) {
  // With no inputs there is no factor line to wait for, so the line after the attributes is
  // already the next keyword.
  EXPECT_EQ(read(time_section() + "JUNCTION attributes J\n1 0 0 100.0 1\nGATE declaration After\n"), 0);
  EXPECT_EQ(junction("J")->num_inputs, 0);
  EXPECT_EQ(junction("J")->input_flows[0], nullptr);
  EXPECT_TRUE(object("gate", "After"));
}

TEST_F(WaterwaySections, CountsOutsideTheInputSlotsRefuseTheBlockBeforeAnythingChanges) {
  // Gives J known values, so the checks after the loop can tell that the refused block left them
  // alone. The time axis also stays in place for the cases.
  ASSERT_EQ(read(time_section() + "JUNCTION attributes J\n1 0 2 100.0 0\n0.5 0.7\n"), 0);
  // clang-format off
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"JUNCTION attributes J\n7 0 16 90.0 1\n1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16\n",
       "Junction J: 16 inputs given, a number from 0 to 15 is allowed; the attributes block is not read.\n"},
      {"JUNCTION attributes New\n7 0 -1 90.0 1\n",
       "Junction New: -1 inputs given, a number from 0 to 15 is allowed; the attributes block is not read.\n"},
      {"JUNCTION_GATE attributes JG\n1 0 -3 90.0\n0.1\n",
       "Junction_Gate JG: -3 branches given, a number from 0 to 15 is allowed; the attributes block is not read.\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The error is counted once for each block, and the status is 4.
    EXPECT_EQ(read(std::string(c.text) + "GATE declaration After\n"), 4) << c.text;
    EXPECT_EQ(errors_, 1) << c.text;
    EXPECT_EQ(warnings_, 0) << c.text << ": every line of the block is read past, none as a keyword line";
    EXPECT_EQ(printed(3535).back(), c.message);
  }
  EXPECT_TRUE(object("gate", "After"));
  // The refused block carried id 7, so an id of 1 shows that the count is checked before anything
  // is stored.
  EXPECT_EQ(junction("J")->id, 1);
  EXPECT_EQ(junction("J")->num_inputs, 2);
  EXPECT_EQ(junction("J")->loss_factors[0], 0.5);
  // For names not seen before, the refusal also means that no junction or junction gate is made.
  EXPECT_EQ(junction("New"), nullptr);
  EXPECT_EQ(junction_gate("JG"), nullptr);
}

TEST_F(WaterwaySections, JunctionBeforeTheTimeAxisReadsNothing) {
  // A junction's input flows are laid out on the time axis, so attributes that come before it are
  // refused with one message and no junction is made.
  EXPECT_EQ(read("JUNCTION attributes J\n1 0 2 100.0 0\n"), 4);
  EXPECT_EQ(printed(3493).size(), 1u);
  EXPECT_EQ(junction("J"), nullptr);
}

TEST_F(WaterwaySections, JunctionPressureBalanceSegmentationWithUnsetValuesIsNotUsed) {
  const std::string text = time_section() + "JUNCTION attributes J\n1 0 0 100.0 0\n";
  // NaN drops the series with a message, but the status stays 0 and the junction has none.
  EXPECT_EQ(read(text + "JUNCTION pressure_balance_segmentation J\n" + block("NO_UNIT", "NaN")), 0)
      << "blocks other than attributes are not gathered";
  EXPECT_EQ(printed(3467), std::vector<std::string>{"junction pressure_balance_segmentation: can not take NaN "
                                                    "values.\nThe time series will not be used in the calculation.\n"});
  EXPECT_EQ(junction("J")->pressure_balance_segmentation, nullptr);
  // The junction is still there from the read before, and a block with a real value is stored.
  EXPECT_EQ(read("JUNCTION pressure_balance_segmentation J\n" + block("NO_UNIT", "3")), 0);
  EXPECT_NE(junction("J")->pressure_balance_segmentation, nullptr);
}

TEST_F(WaterwaySections, BlocksOfUnknownJunctionsAndJunctionGatesAreSkippedWithTheirData) {
  // These three sections pass over an object that does not exist, together with its data lines,
  // without a warning, unlike GATE, where such a block ends the read. The data must be skipped
  // too, or its lines would be taken for keyword lines.
  EXPECT_EQ(read(time_section() + "JUNCTION slackflag X\n0\nJUNCTION_GATE foo Y\n" + block("NO_UNIT", "1") +
                 "CREEK_INTAKE inflow_percent Z\nLake 50 20\nGATE declaration After\n"),
            0);
  EXPECT_EQ(warnings_ + errors_, 0);
  EXPECT_EQ(TARQ_get_n_junctions(sys()), 0);
  EXPECT_EQ(TARQ_get_n_junction_gates(sys()), 0);
  EXPECT_EQ(TARQ_get_n_creek_intakes(sys()), 0);
  EXPECT_TRUE(object("gate", "After"));
}

TEST_F(WaterwaySections, JunctionGateAttributesUpdateTheRecordInPlace) {
  // The third number is the branch count, followed by the height and the slack flag; the factors
  // are on the next line.
  EXPECT_EQ(read("JUNCTION_GATE attributes JG\n4 1 2 85.0 0\n0.25 0.5\n"), 0) << "no time axis needed";
  ASSERT_NE(junction_gate("JG"), nullptr);
  EXPECT_EQ(junction_gate("JG")->branch_count, 2);
  EXPECT_EQ(junction_gate("JG")->height_1, 85.0);
  EXPECT_EQ(junction_gate("JG")->add_slack, 0);
  // The list is longer than the branch count: two branches give five entries and one branch gives
  // four, with zeros after the factors that were read.
  EXPECT_EQ(junction_gate("JG")->loss_factors, (std::vector<double>{0.25, 0.5, 0.0, 0.0, 0.0}));
  // The line as its writer writes it: four numbers; the slack flag is 1.
  EXPECT_EQ(read("JUNCTION_GATE attributes JG\n4 1 1 86.0\n0.75\nJUNCTION_GATE foo JG\n"), 0);
  EXPECT_EQ(TARQ_get_n_junction_gates(sys()), 1);
  // The first line had set 0, so this 1 comes from the shorter line, which has no flag.
  EXPECT_EQ(junction_gate("JG")->add_slack, 1);
  // The list is built anew for the new count, so the old 0.5 is gone.
  EXPECT_EQ(junction_gate("JG")->loss_factors, (std::vector<double>{0.75, 0.0, 0.0, 0.0}));
  EXPECT_EQ(printed(1218), std::vector<std::string>{"Unknown data: Junction_Gate JG foo.\n"});
  EXPECT_EQ(warnings_, 0) << "blocks other than attributes are not gathered";
}

// ---- CREEK_INTAKE ----

TEST_F(WaterwaySections, CreekIntakeMakesItsJunctionAndChecksTheLossFactors) {
  // The line gives id 1, loss factors 0.0 and 2.5 and net head 100. A factor of zero is reported
  // and the status is 4, but the intake and its junction are made all the same.
  EXPECT_EQ(read(time_section() + "CREEK_INTAKE attributes C1\n1 0.0 2.5 100\n"), 4);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3506), std::vector<std::string>{
                               "Creek intake C1:\nLoss coefficient error\nShould both be larger than zero.\n"});
  ObjectRecord* creek_record = TARQ_find_object(sys(), "C1", HKW_CREEK_INTAKE);
  ObjectRecord* junction_record = TARQ_find_object(sys(), "C1", HKW_JUNCTION);
  ASSERT_NE(creek_record, nullptr);
  ASSERT_NE(junction_record, nullptr);
  EXPECT_EQ(creek_record->outputs[0], junction_record);
  // The intake is connected to input slot 1 of the junction with its own name. Slot 0 is not the
  // one used, even though the junction has just one connected input.
  EXPECT_EQ(junction_record->inputs[1], creek_record);
  EXPECT_EQ(junction_record->n_inputs, 1);
  EXPECT_EQ(creek("C1")->net_head, 100.0);
  tarq_junction& j = *junction("C1");
  EXPECT_EQ(j.loss_factors[1], 2.5);
  // Counts the slots with a loss factor, not the connections: there are two factors but one
  // connected input.
  EXPECT_EQ(j.num_inputs, 2);
  EXPECT_EQ(j.junc_slack, 0);
  EXPECT_TRUE(object("creek_intake", "C1"));
  EXPECT_TRUE(object("junction", "C1"));

  // A second block updates both in place.
  EXPECT_EQ(read("CREEK_INTAKE attributes C1\n2 0.5 2.5 90\n"), 0);
  EXPECT_EQ(TARQ_get_n_creek_intakes(sys()), 1);
  EXPECT_EQ(TARQ_get_n_junctions(sys()), 1);
  EXPECT_EQ(creek("C1")->id, 2);
  EXPECT_EQ(junction("C1")->loss_factors[0], 0.5);
}

TEST_F(WaterwaySections, CreekIntakeBeforeTheTimeAxisReadsNothing) {
  // The refusal comes before anything is made, so neither the intake nor its junction is left half
  // done.
  EXPECT_EQ(read("CREEK_INTAKE attributes C1\n1 0.5 2.5 100\n"), 4);
  EXPECT_EQ(printed(3493).size(), 1u);
  EXPECT_EQ(TARQ_get_n_creek_intakes(sys()), 0);
  EXPECT_EQ(TARQ_get_n_junctions(sys()), 0);
}

TEST_F(WaterwaySections, CreekInflowIsAShareOfTheReservoirInflowNeverBelowZero) {
  // The reservoir's inflow is 10 at the start and -4 from hour 5. Half of it would be 5 and -2,
  // and the negative share is raised to 0.
  const std::string text = time_section() +
                           "RESERVOIR attributes Lake\n1 1 0 100 90 100\n"
                           "RESERVOIR inflow Lake\n0 0 20240101000000000 HOUR 0 -1 M3/S 2\n"
                           "20240101000000000 10\n20240101050000000 -4\n"
                           "CREEK_INTAKE attributes C1\n1 0.5 2.5 100\n";
  // The data line names the reservoir, then the percentage and then the maximum inflow of the
  // creek.
  EXPECT_EQ(read(text + "CREEK_INTAKE inflow_percent C1\nLake 50 20\n"), 0);
  // This reference is used again after the second read below, which works because the intake is
  // kept and not made anew.
  tarq_creek_intake& c = *creek("C1");
  EXPECT_EQ(c.max_inflow, 20.0);
  ASSERT_NE(c.inflow, nullptr);
  EXPECT_EQ(c.inflow->get_value(0, 0), 5.0);
  // The last point falls in the stretch where the reservoir has -4.
  EXPECT_EQ(c.inflow->get_value(c.inflow->point_count() - 1, 0), 0.0);
  EXPECT_EQ(find<tarq_reservoir>("Lake", HKW_RESERVOIR)->inflow->get_value(0, 0), 10.0) << "the reservoir's stays";

  // An unknown reservoir gives a message but no error. The new maximum of 30 is still taken, while
  // the inflow keeps the series worked out before.
  EXPECT_EQ(read("CREEK_INTAKE inflow_percent C1\nNowhere 50 30\n"), 0);
  EXPECT_EQ(printed(3328), std::vector<std::string>{"Creek system C1, Reservoir Nowhere:\nReservoir inflow is "
                                                    "undefined. Creek inflow percent unknown.\n"});
  EXPECT_EQ(c.max_inflow, 30.0);
  EXPECT_EQ(c.inflow->get_value(0, 0), 5.0);
}

TEST_F(WaterwaySections, CreekOverflowCostFlagWithUnsetValuesIsNotUsed) {
  const std::string text = time_section() + "CREEK_INTAKE attributes C1\n1 0.5 2.5 100\n";
  // A flag with NaN is dropped with one message and status 0, as for gates and junctions.
  EXPECT_EQ(read(text + "CREEK_INTAKE overflow_cost_flag C1\n" + block("NO_UNIT", "NaN")), 0);
  EXPECT_EQ(printed(3467).size(), 1u);
  EXPECT_EQ(creek("C1")->overflow_cost_flag, nullptr);
  // The second block is valid and is stored. The unknown code after it prints its message, yet the
  // status stays 0.
  EXPECT_EQ(read("CREEK_INTAKE overflow_cost_flag C1\n" + block("NO_UNIT", "1") + "CREEK_INTAKE foo C1\n"), 0);
  EXPECT_NE(creek("C1")->overflow_cost_flag, nullptr);
  EXPECT_EQ(printed(1218), std::vector<std::string>{"Unknown data: Creek_Intake C1 foo.\n"});
}

}  // namespace
