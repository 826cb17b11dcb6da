// A model built through the interface, written as YAML, loaded into a fresh
// handle and written again gives the same document: the loader reads back
// everything the writer puts into a document.
#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "tests/formats/attribute_sample_values.h"

namespace {

using tarq_test::set_sample_value;

class YamlRoundTripTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TarqFree(original);
    TarqFree(copy);
  }

  int attribute(const char* type, const char* name) { return TarqGetAttributeIndex(original, type, name); }
  int add(const char* type, const char* name) { return TarqAddObject(original, type, name); }

  // Every data type, spill and ordered junction connections, two scenarios,
  // a time axis with change points, a non-ASCII name and a command.
  void BuildModel() {
    const int offsets[] = {0, 12};
    const double lengths[] = {1, 2};
    ASSERT_TRUE(TarqSetTimeResolution(original, "20240101000000", "20240102000000", "hour", 2, offsets, lengths));
    const int upper = add("reservoir", "Upper");
    const int side = add("reservoir", "Bl\xE5vann");
    const int lower = add("reservoir", "Lower");
    const int spill = add("gate", "Spill");
    const int junction = add("junction", "J");
    const int plant = add("plant", "Station");
    // The generator after its plant, as models are usually built: the
    // association is then written from the generator's end.
    const int generator = add("generator", "Station_G1");
    const int busbar = add("busbar", "B");
    const int contract = add("contract", "C");
    // The loader creates new scenarios after every other new object; objects
    // size their own series by the scenarios that exist when they are made.
    const int s2 = add("scenario", "S2");
    ASSERT_TRUE(TarqSetIntAttribute(original, s2, attribute("scenario", "scenario_id"), 2));

    ASSERT_TRUE(TarqSetDoubleAttribute(original, upper, attribute("reservoir", "max_vol"), 12.5));
    const double vol[] = {0, 12, 14};
    const double head[] = {90, 100, 101};
    ASSERT_TRUE(TarqSetXyAttribute(original, upper, attribute("reservoir", "vol_head"), 0, 3, vol, head));
    const int times[] = {0, 6, 7};
    const double first[] = {20, 25, 25};
    const double second[] = {30, 1e40, 35};
    const double* inflow[] = {first, second};
    ASSERT_TRUE(TarqSetTxyAttribute(original, upper, attribute("reservoir", "inflow"), "20240101000000", 3, 2, times,
                                    inflow));
    const double loss[] = {0.0002, 0.0003};
    ASSERT_TRUE(TarqSetDoubleArrayAttribute(original, plant, attribute("plant", "main_loss"), 2, loss));
    ASSERT_TRUE(TarqSetIntAttribute(original, generator, attribute("generator", "penstock"), 1));
    const double refs[] = {85, 95};
    const int counts[] = {3, 2};
    const double q1[] = {10, 40, 70};
    const double e1[] = {80, 93, 88};
    const double q2[] = {10, 70};
    const double e2[] = {82, 90};
    const double* qs[] = {q1, q2};
    const double* es[] = {e1, e2};
    ASSERT_TRUE(TarqSetXyArrayAttribute(original, generator, attribute("generator", "turb_eff_curves"), 2, refs,
                                        counts, qs, es));
    const std::vector<std::pair<std::string, double>> ptdf = {{"L1", 0.5}, {"L2", -0.25}};
    ASSERT_TRUE(TarqSetSyAttribute(original, busbar, attribute("busbar", "ptdf"), ptdf));
    const char* curve_times[] = {"20240101000000000", "20240101060000000"};
    const int curve_counts[] = {2, 2};
    const double volume[] = {-10, 10};
    const double price[] = {30, 40};
    const double* xs[] = {volume, volume};
    const double* ys[] = {price, price};
    ASSERT_TRUE(TarqSetXytAttribute(original, contract, attribute("contract", "trade_curve"), 2, curve_times,
                                    curve_counts, xs, ys));
    const int settings = TarqGetObjectIndex(original, "global_settings", "global_settings");
    ASSERT_TRUE(
        TarqSetStringAttribute(original, settings, attribute("global_settings", "solver_algorithm"), "PRIMAL"));

    TarqAddRelation(original, upper, "connection_spill", spill);
    TarqAddRelation(original, spill, "connection_standard", lower);
    TarqAddRelation(original, upper, "connection_standard", junction);
    TarqAddRelation(original, side, "connection_standard", junction);
    TarqAddRelation(original, junction, "connection_standard", plant);
    TarqAddRelation(original, plant, "connection_standard", lower);
    TarqAddRelation(original, plant, "connection_standard", generator);
    ASSERT_TRUE(TarqExecuteCommand(original, "set timelimit 77"));
  }

  // Writes the original, loads the text into the copy, writes the copy.
  void ExpectSameDocument(bool compress_txy, bool compress_connection) {
    const std::string written = TarqYaml::EmitToString(original, false, false, compress_txy, compress_connection, false);
    TarqYaml::LoadFromString(copy, written, false);
    const std::string rewritten = TarqYaml::EmitToString(copy, false, false, compress_txy, compress_connection, false);
    EXPECT_EQ(rewritten, written);
  }

  TarqSystem* original = TarqInit(true, true);
  TarqSystem* copy = TarqInit(true, true);
};

TEST_F(YamlRoundTripTest, FullDocumentLoadsBackToTheSameDocument) {
  BuildModel();
  ExpectSameDocument(false, false);
  const std::string written = TarqYaml::EmitToString(original, false, false, false, false, false);
  for (const char* part : {"Station_G1", "connection_spill", "trade_curve", "ptdf", "Bl\xC3\xA5vann", "set timelimit 77"}) {
    EXPECT_NE(written.find(part), std::string::npos) << part << " missing from\n" << written;
  }
  // The generator made after its plant is connected to it again.
  std::vector<int> outputs(TarqGetObjectCount(copy) + 2);
  int count = 0;
  TarqGetOutputRelations(copy, TarqGetObjectIndex(copy, "generator", "Station_G1"), "connection_standard", count,
                         outputs.data(), static_cast<int>(outputs.size()));
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(TarqGetObjectName(copy, outputs[0]), "Station");
}

TEST_F(YamlRoundTripTest, CompressedDocumentLoadsBackToTheSameDocument) {
  BuildModel();
  ExpectSameDocument(true, true);
  // The junction's inputs keep their order through the short form.
  std::vector<int> inputs(TarqGetObjectCount(copy) + 2);
  int count = 0;
  TarqGetInputRelations(copy, TarqGetObjectIndex(copy, "junction", "J"), "connection_standard", count, inputs.data(),
                        static_cast<int>(inputs.size()));
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(TarqGetObjectName(copy, inputs[0]), "Upper");
  EXPECT_STREQ(TarqGetObjectName(copy, inputs[1]), "Bl\xE5vann");
}

// Every attribute of every object type holding a value: whatever the
// catalogue registers, the writer's form of it is what the loader reads.
TEST_F(YamlRoundTripTest, EveryAttributeOfEveryTypeLoadsBackToTheSameDocument) {
  ASSERT_TRUE(TarqSetTimeResolution(original, "2024010100", "2024010200", "hour"));
  for (TarqSystem* lib : {original, copy}) ASSERT_TRUE(TarqExecuteCommand(lib, "activate online_optimization /on"));
  std::vector<int> attributes(static_cast<size_t>(TarqGetAttributeCount(original)));
  for (int type = 0; type < TarqGetObjectTypeCount(original); ++type) {
    const char* type_name = TarqGetObjectTypeName(original, type);
    const int object = TarqAddObject(original, type_name, (std::string("Sample ") + type_name).c_str());
    if (object < 0) continue;  // the types of which every model has its one object
    int count = static_cast<int>(attributes.size());
    ASSERT_TRUE(TarqGetObjectTypeAttributeIndices(original, type_name, count, attributes.data()));
    for (int i = 0; i < count; ++i) set_sample_value(original, object, attributes[static_cast<size_t>(i)]);
  }
  // The copy is in online mode before it loads, as objects of the types that
  // are not input types need; its commands are its own.
  const std::string written = TarqYaml::EmitToString(original, false, false, false, false, false);
  TarqYaml::LoadFromString(copy, written, true);
  const YAML::Node expected = YAML::Load(written)["model"];
  const YAML::Node rewritten = YAML::Load(TarqYaml::EmitToString(copy, false, false, false, false, false))["model"];
  EXPECT_EQ(rewritten.size(), expected.size());
  for (const auto& type : expected) {
    EXPECT_EQ(YAML::Dump(rewritten[type.first.Scalar()]), YAML::Dump(type.second)) << type.first.Scalar();
  }
}

// A curve of a list without points is written with its reference value
// alone and loads back; so do numbers near the top of a double's range.
// (Infinities are no model values: the setters refuse them.)
TEST_F(YamlRoundTripTest, CurvesWithoutPointsAndExtremeValuesLoadBack) {
  ASSERT_TRUE(TarqSetTimeResolution(original, "2024010100", "2024010103", "hour"));
  const double inf = std::numeric_limits<double>::infinity();
  const double largest_value = 1e300;
  const int upper = add("reservoir", "Upper");
  EXPECT_FALSE(TarqSetDoubleAttribute(original, upper, attribute("reservoir", "max_vol"), inf));
  ASSERT_TRUE(TarqSetDoubleAttribute(original, upper, attribute("reservoir", "max_vol"), largest_value));
  const int offsets[] = {0, 1, 2};
  const double values[] = {largest_value, -largest_value, 3};
  const double* rows[] = {values};
  ASSERT_TRUE(TarqSetTxyAttribute(original, upper, attribute("reservoir", "inflow"), "2024010100", 3, 1, offsets,
                                  rows));
  const int generator = add("generator", "G1");
  const double refs[] = {85, 90};
  const int counts[] = {2, 0};
  const double q[] = {10, 40};
  const double e[] = {80, 93};
  const double* qs[] = {q, nullptr};
  const double* es[] = {e, nullptr};
  ASSERT_TRUE(TarqSetXyArrayAttribute(original, generator, attribute("generator", "turb_eff_curves"), 2, refs, counts,
                                      qs, es));

  ExpectSameDocument(false, false);
  double max_vol = 0;
  ASSERT_TRUE(TarqGetDoubleAttribute(copy, TarqGetObjectIndex(copy, "reservoir", "Upper"),
                                     TarqGetAttributeIndex(copy, "reservoir", "max_vol"), max_vol));
  EXPECT_EQ(max_vol, largest_value);
  int curves = 0;
  int largest = 0;
  ASSERT_TRUE(TarqGetXyArrayDimensions(copy, TarqGetObjectIndex(copy, "generator", "G1"),
                                       TarqGetAttributeIndex(copy, "generator", "turb_eff_curves"), curves, largest));
  EXPECT_EQ(curves, 2);
}

// Every number reads back as the same double: values of 15 to 17
// significant digits, in attributes and series, come back bit for bit, so
// that a copy builds the same program.
TEST_F(YamlRoundTripTest, NumbersOfSeventeenDigitsLoadBackExactly) {
  ASSERT_TRUE(TarqSetTimeResolution(original, "2024010100", "2024010103", "hour"));
  const double max_vol = 0.1 + 0.2;
  const double values[] = {1.0 / 3, 2.0 / 3 * 1e-9, 123456.78901234567};
  const int upper = add("reservoir", "Upper");
  ASSERT_TRUE(TarqSetDoubleAttribute(original, upper, attribute("reservoir", "max_vol"), max_vol));
  const int offsets[] = {0, 1, 2};
  const double* rows[] = {values};
  ASSERT_TRUE(TarqSetTxyAttribute(original, upper, attribute("reservoir", "inflow"), "2024010100", 3, 1, offsets,
                                  rows));
  ExpectSameDocument(false, false);
  const int copied = TarqGetObjectIndex(copy, "reservoir", "Upper");
  double read_vol = 0;
  ASSERT_TRUE(TarqGetDoubleAttribute(copy, copied, TarqGetAttributeIndex(copy, "reservoir", "max_vol"), read_vol));
  EXPECT_EQ(read_vol, max_vol);
  int times[4] = {};
  double read[4] = {};
  double* read_rows[] = {read};
  ASSERT_TRUE(TarqGetTxyAttribute(copy, copied, TarqGetAttributeIndex(copy, "reservoir", "inflow"), 3, 1, times,
                                  read_rows));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read[i], values[i]) << i;
}

// Memberships made from the member's end are written from the group's end,
// and load back: the member takes them whichever end names it first.
TEST_F(YamlRoundTripTest, GroupMembershipsLoadBackFromTheGroupsEnd) {
  ASSERT_TRUE(TarqSetTimeResolution(original, "2024010100", "2024010200", "hour"));
  const int plant = add("plant", "P");
  const int generator = add("generator", "P_G1");
  ASSERT_TRUE(TarqAddRelation(original, plant, "connection_standard", generator));
  const std::pair<const char*, int> memberships[] = {
      {"commit_group", generator}, {"reserve_group", generator}, {"bid_group", plant},
      {"production_group", plant}, {"discharge_group", plant}};
  for (const auto& [type, member] : memberships) {
    const int group = add(type, (std::string("Group_") + type).c_str());
    ASSERT_TRUE(TarqAddRelation(original, member, "connection_standard", group)) << type;
  }
  const std::string written = TarqYaml::EmitToString(original, false, false, false, false, false);
  EXPECT_NE(written.find("from: Group_commit_group"), std::string::npos) << written;
  ExpectSameDocument(false, false);
  EXPECT_EQ(TarqYaml::EmitToString(copy, false, false, false, false, false), written);
}

// History times are handed out in minutes (hours in models that count in
// hours), whatever unit the series' points count in: in every unit the
// history is written at its own time before the start and loads back.
TEST_F(YamlRoundTripTest, HistoryIsWrittenAtItsTimeInEveryTimeUnit) {
  struct Case {
    const char* unit;
    const char* end;
    std::vector<int> offsets;  // from 23:58 or 22:00, in the unit
    const char* start;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"hour", "2024010103", {0, 1, 2, 3}, "20231231220000000",
       {"2023-12-31 22:00:00", "2023-12-31 23:00:00", "2024-01-01 00:00:00", "2024-01-01 01:00:00"}},
      {"minute", "202401010003", {0, 1, 2, 3}, "20231231235800000",
       {"2023-12-31 23:58:00", "2023-12-31 23:59:00", "2024-01-01 00:00:00", "2024-01-01 00:01:00"}},
      {"second", "20240101000003", {0, 60, 120, 121}, "20231231235800000",
       {"2023-12-31 23:58:00", "2023-12-31 23:59:00", "2024-01-01 00:00:00", "2024-01-01 00:00:01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    TarqFree(original);
    TarqFree(copy);
    original = TarqInit(true, true);
    copy = TarqInit(true, true);
    ASSERT_TRUE(TarqSetTimeResolution(original, "2024010100", c.end, c.unit));
    const int upper = add("reservoir", "Upper");
    const double values[] = {1, 2, 3, 4};
    const double* rows[] = {values};
    ASSERT_TRUE(TarqSetTxyAttribute(original, upper, attribute("reservoir", "inflow"), c.start, 4, 1,
                                    c.offsets.data(), rows));
    const YAML::Node inflow =
        YAML::Load(TarqYaml::EmitToString(original, false, false, false, false, false))["model"]["reservoir"]["Upper"]
                                                                                        ["inflow"];
    std::vector<std::string> keys;
    for (const auto& entry : inflow) keys.push_back(entry.first.Scalar());
    keys.resize(std::min(keys.size(), c.keys.size()));
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(inflow[c.keys[1]].Scalar(), "2");
    ExpectSameDocument(false, false);
  }
}

}  // namespace
