// Name lists, object lists, initial instant values and multi-object
// restriction sections, read from model text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"
#include "records/market/contract.h"
#include "records/reservoir/reservoir_name_list.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

// The text builders return complete sections that can be joined in reading order, and the
// accessors look at the system as the latest read left it.
class RestrictionSections : public AsciiReaderTest {
 protected:
  static std::string plants() { return "PLANT declaration P1\nPLANT declaration P2\n"; }

  // The restriction "cap" over the list "pair" of P1 and P2, with a value
  // block and penalty block given by the caller.
  static std::string cap_restriction(const std::string& value_block, const std::string& penalty_block) {
    // The named list comes first, so that OBJECT_LIST_NAME can refer to it. Neither plant is
    // declared here: the caller must put plants() in front, or the list would have no known
    // members.
    return "OBJECT_LIST pair\nPLANT P1\nPLANT P2\n/OBJECT_LIST\n"
           "MULTI_OBJECT_DATA sum_production_time_step L cap\nOBJECT_LIST_NAME pair\n" +
           value_block + penalty_block + "/MULTI_OBJECT_DATA\n";
  }
  static std::string value_80() { return "DATA_VALUE\n80 MW\n/DATA_VALUE\n"; }
  static std::string soft_up_500() { return "PENALTY_COST\nUP 500 NOK/MWH\nTYPE_UP SOFT\n/PENALTY_COST\n"; }

  // This is a reference to the live container, so elements taken from it must not be used after
  // another read.
  const std::vector<std::unique_ptr<MultiObjectRestriction>>& restrictions() const {
    return sys()->multi_object_restrictions;
  }
  std::vector<std::string> list_names() const {
    std::vector<std::string> names;
    for (const auto& list : sys()->named_object_lists) names.push_back(list->name);
    return names;
  }
  // The index is not checked, so a test first asserts which lists exist. Members are records of
  // declared objects, listed in the order in which they were added.
  std::vector<std::string> member_names(int list) const {
    std::vector<std::string> names;
    for (const ObjectRecord* member : sys()->named_object_lists[static_cast<size_t>(list)]->members) {
      names.push_back(member->name);
    }
    return names;
  }
};

// The whole path in one read: plants, named list, restriction, then one more declaration that
// proves the reader left the section at the right line.
TEST_F(RestrictionSections, CapacityRestrictionOverANamedList) {
  EXPECT_EQ(read(plants() + cap_restriction(value_80(), soft_up_500()) + "PLANT declaration After\n"), 0);
  EXPECT_EQ(errors_ + warnings_, 0);
  ASSERT_EQ(list_names(), std::vector<std::string>{"pair"});
  EXPECT_EQ(member_names(0), (std::vector<std::string>{"P1", "P2"}));
  ASSERT_EQ(restrictions().size(), 1u);
  const MultiObjectRestriction& cap = *restrictions()[0];
  EXPECT_EQ(cap.name, "cap");
  EXPECT_EQ(cap.kind, 254);
  EXPECT_EQ(cap.sense, 'L');
  EXPECT_EQ(cap.ramping_mode, 0);
  // The restriction stores the position of "pair" among the named lists, not its name; it is the
  // only list, so the index is 0.
  EXPECT_EQ(cap.object_list, 0);
  EXPECT_EQ(cap.value.type, kMultiObjectConstantValue);
  EXPECT_EQ(cap.value.constant, 80.0);
  EXPECT_EQ(cap.value.unit, 104);
  ASSERT_NE(cap.penalty, nullptr);
  EXPECT_EQ(cap.penalty->slots[kPenaltyUp].type, kMultiObjectConstantValue);
  EXPECT_EQ(cap.penalty->slots[kPenaltyUp].constant, 500.0);
  EXPECT_EQ(cap.penalty->slots[kPenaltyUp].unit, 128);
  // The penalty block gives the upward side only. The downward slot stays without a value, and its
  // type is 1 where the SOFT given for the upward side is stored as 0.
  EXPECT_EQ(cap.penalty->slots[kPenaltyDown].type, kMultiObjectNoValue);
  EXPECT_EQ(cap.penalty->type_up, 0);
  EXPECT_EQ(cap.penalty->type_down, 1);
  EXPECT_TRUE(object("plant", "After"));
}

// Four lines are refused, each with one warning: a repeated object, an unknown name, an unknown
// type, and P2 looked up as a reservoir although it is a plant. The name in the messages is blank
// because the list stands outside a restriction.
TEST_F(RestrictionSections, ObjectLinesThatAreRefused) {
  const std::string text = plants() +
                           "OBJECT_LIST twice\nPLANT P1\nPLANT P1\nPLANT Nowhere\nTHING P2\nRESERVOIR P2\n"
                           "/OBJECT_LIST\n";
  EXPECT_EQ(read(text), 2);
  EXPECT_EQ(warnings_, 4);
  EXPECT_EQ(printed(3282), std::vector<std::string>{"Multi object restriction of name : Object P1 twice in input "
                                                    "object_list, only one included in internal object_list.\n"});
  EXPECT_EQ(printed(3285), std::vector<std::string>{"Multi object restriction of name : Object_type THING unknown, "
                                                    "object not included in object list.\n"});
  // This number covers two lines, Nowhere and then P2, so the second message is the one about the
  // wrong type.
  ASSERT_EQ(printed(3286).size(), 2u);
  EXPECT_EQ(printed(3286)[1], "Multi object restriction of name : Object P2 of type RESERVOIR unknown, object not "
                              "included in object list.\n");
  ASSERT_EQ(list_names(), std::vector<std::string>{"twice"});
  EXPECT_EQ(member_names(0), std::vector<std::string>{"P1"});
  // A list of unknown objects only is not made.
  EXPECT_EQ(read("OBJECT_LIST none\nPLANT Nowhere\n/OBJECT_LIST\n"), 2);
  // The first list is still there and no list "none" has been added beside it.
  EXPECT_EQ(list_names(), std::vector<std::string>{"twice"});
}

// R is declared and found, so this differs from an unknown object: the restriction kind does not
// accept reservoirs. Only that member is dropped, and the restriction is built over P1.
TEST_F(RestrictionSections, ObjectKindsTheRestrictionDoesNotTakeAreLeftOut) {
  EXPECT_EQ(read(plants() + "RESERVOIR declaration R\nMULTI_OBJECT_DATA sum_production_time_step G cap\n"
                            "OBJECT_LIST\nPLANT P1\nRESERVOIR R\n/OBJECT_LIST\n" +
                 value_80() + "/MULTI_OBJECT_DATA\n"),
            2);
  EXPECT_EQ(printed(3290), std::vector<std::string>{"Multi object restriction of name cap: \nObject   of type "
                                                    "RESERVOIR: Invalid type for this restriction.\nObject not "
                                                    "included in object list.\n"});
  ASSERT_EQ(restrictions().size(), 1u);
  EXPECT_EQ(list_names(), std::vector<std::string>{"cap"}) << "an unnamed list takes the restriction's name";
  EXPECT_EQ(member_names(0), std::vector<std::string>{"P1"});
}

// Each case lacks one necessary part: objects, data, or values to go with a flag series. The list
// is stored before the section is judged complete, so a refusal must also take it back out.
TEST_F(RestrictionSections, IncompleteRestrictionsAreNotBuiltAndLeaveNoList) {
  // clang-format off
  const struct {
    std::string body;
    int number;
    std::string message;
  } cases[] = {
      {value_80(),
       3477, "Multi object restriction of name cap: No objects in object list.\n"},
      {"OBJECT_LIST\nPLANT P1\n/OBJECT_LIST\n",
       3478, "Multi object restriction of name cap: No data field specified.\n"},
      {"OBJECT_LIST\nPLANT P1\n/OBJECT_LIST\nTXY_SERIES_FLAG\n0 0 20240101000000000 HOUR 0 -1 NO_UNIT 1\n"
       "20240101000000000 1\n/TXY_SERIES_FLAG\n",
       3488, "Multi object restriction of name cap: No data value txy series specified (only flag series).\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The cases share one system, so a restriction or list left by one would show up in the next.
    // The time section is there for the series case, whose points need a time axis.
    EXPECT_EQ(read(time_section() + plants() + "MULTI_OBJECT_DATA sum_production_time_step L cap\n" + c.body +
                   "/MULTI_OBJECT_DATA\nPLANT declaration After\n"),
              4)
        << c.number;
    // Messages add up over the reads of a test, so the last one with this number belongs to the
    // current case.
    EXPECT_EQ(printed(c.number).back(), c.message);
    EXPECT_TRUE(restrictions().empty());
    EXPECT_TRUE(list_names().empty()) << c.number;
    EXPECT_TRUE(object("plant", "After"));
  }
  // A constant for a kind that takes series only.
  EXPECT_EQ(read("MULTI_OBJECT_DATA spinning_reserve L res\nOBJECT_LIST\nPLANT P1\n/OBJECT_LIST\nDATA_VALUE\n"
                 "5 MW\n/DATA_VALUE\n/MULTI_OBJECT_DATA\n"),
            4);
  EXPECT_EQ(printed(3489).back(), "Multi object restriction of name res: \nIllegal pair of key (spinning_reserve) and "
                                  "value type (DATA_VALUE).\n");
  EXPECT_TRUE(restrictions().empty());
  EXPECT_TRUE(list_names().empty());
  // Every list the refused section added goes, whatever their order.
  EXPECT_EQ(read("OBJECT_LIST kept\nPLANT P2\n/OBJECT_LIST\nMULTI_OBJECT_DATA sum_discharge L r\nOBJECT_LIST\nPLANT P1\n"
                 "/OBJECT_LIST\nOBJECT_LIST_NAME Universal\n/MULTI_OBJECT_DATA\n"),
            4);
  // The refused section has no data value, and it had added two lists, its unnamed one and
  // Universal. "kept" came from a section of its own before it and must survive their removal.
  EXPECT_EQ(list_names(), std::vector<std::string>{"kept"});
}

// Five refusals give one error and four warnings, yet the restriction is built from what remains.
// An unknown keyword such as SIDEWAYS is reported with the same message as an unknown penalty
// type.
TEST_F(RestrictionSections, PenaltyAndValueLinesThatAreRefused) {
  EXPECT_EQ(read(plants() + cap_restriction("DATA_VALUE\n80 MW\n90 MW\n/DATA_VALUE\n",
                                            "PENALTY_COST\nUP -5 NOK/MWH\nDOWN 7 MW\nTYPE_DOWN HALF\nSIDEWAYS 1 MW\n"
                                            "/PENALTY_COST\n")),
            4);
  EXPECT_EQ(printed(3480), std::vector<std::string>{"Multi object restriction of name cap has more then one data "
                                                    "value line specified.\n"});
  EXPECT_EQ(printed(3289), std::vector<std::string>{"Multi object restriction of name cap: Negative penalty value, "
                                                    "penalty ignored.\n"});
  EXPECT_EQ(printed(3482), std::vector<std::string>{"Multi object restriction of name cap: Penalty unit, MW, is "
                                                    "illegal.\n"});
  EXPECT_EQ(printed(3287), (std::vector<std::string>{
                               "Multi object restriction of name cap: Penalty type HALF unknown.\n",
                               "Multi object restriction of name cap: Penalty type SIDEWAYS unknown.\n"}));
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(warnings_, 4);
  ASSERT_EQ(restrictions().size(), 1u);
  const MultiObjectRestriction& cap = *restrictions()[0];
  EXPECT_EQ(cap.value.constant, 80.0) << "the first value line is kept";
  // The negative penalty is dropped altogether, so the slot looks as if no UP line had been given.
  EXPECT_EQ(cap.penalty->slots[kPenaltyUp].type, kMultiObjectNoValue);
  EXPECT_EQ(cap.penalty->slots[kPenaltyDown].constant, 7.0) << "kept, though its unit is refused";
}

// No section defines Universal; naming it is enough to have it filled with the declared plants P1
// and P2.
TEST_F(RestrictionSections, UniversalListIsMadeOnDemand) {
  EXPECT_EQ(read(plants() + "MULTI_OBJECT_DATA sum_production_time_step e all\nOBJECT_LIST_NAME Universal\n" +
                 value_80() + "/MULTI_OBJECT_DATA\n"),
            0);
  ASSERT_EQ(list_names(), std::vector<std::string>{"Universal"});
  EXPECT_EQ(member_names(0), (std::vector<std::string>{"P1", "P2"}));
  ASSERT_EQ(restrictions().size(), 1u);
  EXPECT_EQ(restrictions()[0]->sense, 'E') << "the sense is upper-cased";
  EXPECT_EQ(restrictions()[0]->object_list, 0);
}

// The restriction needs no time section, because interval limits are kept as text. The result 4
// comes from the illegal sense X, which is reported without stopping the build.
TEST_F(RestrictionSections, StorageRampingIsSequentialAndTakesIntervals) {
  EXPECT_EQ(read("RESERVOIR declaration R\nMULTI_OBJECT_DATA storage_ramping X ramp\nOBJECT_LIST\nRESERVOIR R\n"
                 "/OBJECT_LIST\nTIME_INTERVAL\n2024010100000000099 20240101060000000\n\n/TIME_INTERVAL\n"
                 "DATA_VALUE\n2 MM3\n/DATA_VALUE\nINITIAL_ACCUM_VALUE\nACCUM_VALUE 3 MM3\n/INITIAL_ACCUM_VALUE\n"
                 "/MULTI_OBJECT_DATA\n"),
            4);
  EXPECT_EQ(printed(3483), std::vector<std::string>{"Multi object restriction of name ramp: sense= X, is illegal.\n"});
  ASSERT_EQ(restrictions().size(), 1u) << "an illegal sense still builds";
  const MultiObjectRestriction& ramp = *restrictions()[0];
  EXPECT_EQ(ramp.ramping_mode, kRampingSequential);
  ASSERT_NE(ramp.intervals, nullptr);
  // The start is written with 19 digits and stored with 17, so the trailing 99 is cut off. The
  // empty line in the block adds no interval, which leaves one start and one end.
  EXPECT_EQ(ramp.intervals->starts, std::vector<std::string>{"20240101000000000"});
  EXPECT_EQ(ramp.intervals->ends, std::vector<std::string>{"20240101060000000"});
  ASSERT_NE(ramp.initial_accumulated, nullptr);
  EXPECT_EQ(ramp.initial_accumulated->constant, 3.0);
  EXPECT_EQ(ramp.initial_accumulated->unit, 101);
}

// Three sections follow each other: an unknown kind, a name of 100 characters, and a good one with
// an unknown block inside. The first two are skipped with all their inner blocks; the last loses
// only COMMENTS, whose free text must not be taken for data.
TEST_F(RestrictionSections, SectionsThatAreNotReadArePassedOverToTheirEnd) {
  const std::string long_name(100, 'n');
  EXPECT_EQ(read(plants() + "MULTI_OBJECT_DATA no_such_kind L r\nOBJECT_LIST\nPLANT P1\n/OBJECT_LIST\n"
                            "/MULTI_OBJECT_DATA\n"
                            "MULTI_OBJECT_DATA sum_discharge L " + long_name + "\n" + value_80() +
                 "/MULTI_OBJECT_DATA\nMULTI_OBJECT_DATA sum_discharge L r\nCOMMENTS\nfree text\n/COMMENTS\n"
                 "OBJECT_LIST\nPLANT P1\n/OBJECT_LIST\nDATA_VALUE\n1 M3/S\n/DATA_VALUE\n/MULTI_OBJECT_DATA\n"
                 "PLANT declaration After\n"),
            4);
  EXPECT_EQ(printed(3283), std::vector<std::string>{"Multi object restriction with name r: Data_type (key), "
                                                    "no_such_kind, is unknown. Multi object restriction not build.\n"});
  // Finding the text at position 0 is a test for how the message begins, so the rest of its
  // wording is left open.
  EXPECT_EQ(printed(3535).back().rfind("MULTI_OBJECT_DATA sum_discharge: the restriction name nnn", 0), 0u);
  EXPECT_EQ(printed(3281), std::vector<std::string>{"Multi object restriction of name r: Unknown multi restriction "
                                                    "data; COMMENTS.\n"});
  EXPECT_EQ(errors_, 2);
  EXPECT_EQ(warnings_, 1);
  // Two sections were named r, but only the second had a known kind, so exactly one restriction
  // exists.
  ASSERT_EQ(restrictions().size(), 1u);
  EXPECT_EQ(restrictions()[0]->name, "r");
  EXPECT_TRUE(object("plant", "After"));
}

// List and value are complete, and only the closing line is missing. The restriction is built at
// that line, so nothing may remain, the list included.
TEST_F(RestrictionSections, EndOfInputInsideASectionBuildsNothing) {
  EXPECT_EQ(read(plants() + "MULTI_OBJECT_DATA sum_production_time_step L cap\nOBJECT_LIST\nPLANT P1\n/OBJECT_LIST\n" +
                 value_80()),
            4);
  EXPECT_EQ(printed(3484), std::vector<std::string>{"Multi object restriction of name cap: reaching end of file while "
                                                    "searching for /MULTI_OBJECT_DATA.\n"});
  EXPECT_TRUE(restrictions().empty());
  EXPECT_TRUE(list_names().empty());
  EXPECT_EQ(read(plants() + "MULTI_OBJECT_DATA sum_production_time_step L cap\nPENALTY_COST\nUP 5 NOK/MWH\n"), 4);
  // When input ends inside an inner block, the message names the end of that block and not the end
  // of the section.
  EXPECT_EQ(printed(3485).back(), "Multi object restriction of name cap: reaching end of file while searching for "
                                  "/PENALTY_COST.\n");
}

// With 1002 plants, P0 to P999 fill the list and P1000 is the first left out. One error covers
// both that plant and P1001, and the reader still has to pass over the remaining lines to reach
// the declaration of After.
TEST_F(RestrictionSections, ListsOfMoreThanAThousandObjectsAreCut) {
  std::string text;
  std::string list = "OBJECT_LIST big\n";
  for (int i = 0; i < 1002; ++i) {
    text += "PLANT declaration P" + std::to_string(i) + "\n";
    list += "PLANT P" + std::to_string(i) + "\n";
  }
  EXPECT_EQ(read(text + list + "/OBJECT_LIST\nPLANT declaration After\n"), 4);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3535).back(), "Object list of : more than 1000 objects; P1000 and the objects after it are not "
                                  "included.\n");
  EXPECT_EQ(sys()->named_object_lists[0]->members.size(), 1000u);
  EXPECT_TRUE(object("plant", "After"));
}

// A plant's value is reached through its object record, while a contract's value goes to its
// initial trade. The two warnings are for the unknown object and the unknown type; the repeated
// value for P is passed over without one.
TEST_F(RestrictionSections, InitialInstantValues) {
  EXPECT_EQ(read("PLANT declaration P\nCONTRACT declaration K\n"
                 "INITIAL_INSTANT_VALUE\nPLANT P 12.5 MW\nPLANT P 99 MW\nCONTRACT K 40 MW\n"
                 "PLANT Nowhere 1 MW\nBOAT R 1 MW\n/INITIAL_INSTANT_VALUE\n"),
            2);
  EXPECT_EQ(warnings_, 2);
  const ObjectRecord* plant = TARQ_find_object(sys(), "P", HKW_PLANT);
  ASSERT_NE(plant->initial_value, nullptr);
  // The record points to the place where the value is held, which is itself a pointer, hence the
  // two steps to reach it.
  EXPECT_EQ((*plant->initial_value)->value, 12.5) << "a second value leaves the first";
  EXPECT_EQ((*plant->initial_value)->unit, 104);
  EXPECT_EQ(sys()->contracts[0]->initial_trade, 40.0);
  // Instant values are power values.
  EXPECT_EQ(read("RESERVOIR declaration R\nINITIAL_INSTANT_VALUE\nRESERVOIR R 3 MM3\n/INITIAL_INSTANT_VALUE\n"), 4);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3459).size(), 1u);
  // Both messages come from the first read, since the second one mentions neither name; the
  // section keyword stands where a restriction name would.
  EXPECT_EQ(printed(3286).back(), "Multi object restriction of name INITIAL_INSTANT_VALUE: Object Nowhere of type PLANT "
                                  "unknown, object not included in object list.\n");
  EXPECT_EQ(printed(3285).back(), "Multi object restriction of name INITIAL_INSTANT_VALUE: Object_type BOAT unknown, "
                                  "object not included in object list.\n");
}

// ---- Reservoir name lists ----

TEST_F(RestrictionSections, NameListBeforeAnyReservoirIsRefused) {
  // Result 5 goes beyond the 4 of ordinary errors. The message is looked up as the pending one in
  // the system's message state, and no name list is created.
  EXPECT_EQ(read("NAMELIST\nR1 1\n-1\n"), 5);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(sys()->message_state.pending_number, 1411);
  EXPECT_STREQ(sys()->message_state.pending_text, "Error reading model file: \nModel must be read before NAMELIST.\n");
  EXPECT_EQ(sys()->reservoir_names, nullptr);
}

// Entries follow the order of the name lines, not that of the reservoirs: R2 comes first with
// reservoir index 1, counted from 0. Other is no reservoir and is passed over without a warning.
// Once both reservoirs are named, R3 is skipped on the way to the closing -1.
TEST_F(RestrictionSections, NameListNamesEveryReservoirThenSkipsToItsEnd) {
  EXPECT_EQ(read("RESERVOIR declaration R1\nRESERVOIR declaration R2\nNAMELIST\nR2 7\nOther 3\nR1 4\nR3 9\n-1\n"
                 "PLANT declaration After\n"),
            0);
  ASSERT_NE(sys()->reservoir_names, nullptr);
  const ReservoirNameList& list = *sys()->reservoir_names;
  ASSERT_EQ(list.filled, 2);
  EXPECT_EQ(list.entries[0].name, "R2");
  EXPECT_EQ(list.entries[0].module, 7);
  EXPECT_EQ(list.entries[0].reservoir_index, 1);
  EXPECT_EQ(list.entries[1].name, "R1");
  EXPECT_EQ(list.entries[1].module, 4);
  EXPECT_TRUE(object("plant", "After"));
  // Every reservoir is named here, but the closing -1 is missing, so the skip runs into the end of
  // the input and fails.
  EXPECT_EQ(read("NAMELIST\nR1 1\nR2 2\n"), 5);
  EXPECT_EQ(sys()->message_state.pending_number, 1412);
}

// A record starting with 2 gives a module number, and the next one starting with 3 gives the name
// it belongs to: 17 goes to "Upper lake" and 18 to Low. Quotes keep the space in the name, and 99
// ends the section.
TEST_F(RestrictionSections, CommaRecordsSetModuleNumbers) {
  EXPECT_EQ(read("RESERVOIR declaration \"Upper lake\"\nRESERVOIR declaration Low\nNAMELIST_HKW\n2,17\n"
                 "3,\"Upper lake\"\n2,18\n3,Low\n99\n3,Low\nPLANT declaration After\n"),
            3);
  // The comma has become a point in the message, as the model reader treats it as a decimal sign.
  // Inside the section the comma had to separate fields instead, so the setting must be restored
  // at the end.
  EXPECT_EQ(printed(1218).back(), "Unknown data: 3.Low  .\n") << "lines after 99 are the model reader's again";
  const ReservoirNameList& list = *sys()->reservoir_names;
  ASSERT_EQ(list.filled, 2);
  EXPECT_EQ(list.entries[0].name, "Upper lake");
  EXPECT_EQ(list.entries[0].module, 17);
  EXPECT_EQ(list.entries[1].module, 18);
  EXPECT_EQ(sys()->decimal_comma, 1) << "commas are decimal points again after the section";
  EXPECT_TRUE(object("plant", "After"));
}

}  // namespace
