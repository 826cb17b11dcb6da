// The YAML model writer: sections, the objects and attributes it writes, its
// flags and the executed commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/formats/yaml/yaml_emitter_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds small models through the library interface, writes them as YAML and checks the text or
// the document parsed back from it. The checks cover the order of sections, types, objects and
// attributes, what is left out, and how the flags change the choice. Most tests start from the
// hourly axis of the fixture; the flags fixture adds an input value and an output value on top of
// it. Written numbers are compared as strings, so their exact form is checked too. The last tests
// deal with the command list and with files that cannot be written.
TEST_F(YamlEmitterTest, SectionsStandInOrderAndTheTimeAxisIsWritten) {
  const int upper = add("reservoir", "Upper");
  const int station = add("plant", "Station");
  relate(upper, "connection_standard", station);
  // The executed command is what makes the "commands" section appear.
  ASSERT_TRUE(TarqExecuteCommand(lib, "set timelimit 60"));

  const YAML::Node document = dump();
  EXPECT_EQ(keys_of(document), (std::vector<std::string>{"time", "model", "connections", "commands"}));
  const YAML::Node time = document["time"];
  EXPECT_EQ(keys_of(time), (std::vector<std::string>{"starttime", "endtime", "timeunit", "timeresolution"}));
  EXPECT_EQ(time["starttime"].as<std::string>(), "2024-01-01 00:00:00");
  EXPECT_EQ(time["endtime"].as<std::string>(), "2024-01-02 00:00:00");
  EXPECT_EQ(time["timeunit"].as<std::string>(), "hour");
  // The step lengths as they were given: without change points one point,
  // every step one unit long (it used to be one point per step and the end).
  EXPECT_EQ(keys_of(time["timeresolution"]), (std::vector<std::string>{"2024-01-01 00:00:00"}));
  EXPECT_EQ(time["timeresolution"]["2024-01-01 00:00:00"].as<std::string>(), "1");
  const YAML::Node compressed = dump({.compress_txy = true})["time"]["timeresolution"];
  EXPECT_EQ(keys_of(compressed), (std::vector<std::string>{"2024-01-01 00:00:00"}));
}

// Offsets count in the axis unit from its start: steps are 1 hour long from offset 0 and 3 hours
// from offset 12, so the second point stands at 12:00 on the first day.
TEST_F(YamlEmitterTest, ChangedStepLengthsAreTheTimeResolution) {
  const int times[] = {0, 12};
  const double lengths[] = {1.0, 3.0};
  ASSERT_TRUE(TarqSetTimeResolution(lib, "20240101", "20240102", "hour", 2, times, lengths));
  const YAML::Node steps = dump({.compress_txy = true})["time"]["timeresolution"];
  EXPECT_EQ(keys_of(steps), (std::vector<std::string>{"2024-01-01 00:00:00", "2024-01-01 12:00:00"}));
  EXPECT_EQ(steps["2024-01-01 12:00:00"].as<std::string>(), "3");
}

// Runs without the fixture, whose set-up would give the handle a time axis and so a "time"
// section.
TEST(YamlEmitterWithoutTime, AFreshHandleWritesOnlyItsModelSection) {
  TarqSystem* lib = TarqInit(true, true);
  const YAML::Node document = YAML::Load(TarqYaml::EmitToString(lib, false, false, false, false, false));
  EXPECT_EQ(keys_of(document), (std::vector<std::string>{"model"}));
  // Nothing of "lp_model", the lone scenario "S1" or the untouched objects
  // of types that are not input types.
  const std::vector<std::string> types = keys_of(document["model"]);
  for (const char* absent : {"lp_model", "scenario", "system", "objective"}) {
    EXPECT_EQ(std::count(types.begin(), types.end(), absent), 0) << absent;
  }
  TarqFree(lib);
}

// The plant is added between the two reservoirs, yet both reservoirs stand together under their
// type, and the plant type follows because reservoirs were there first.
TEST_F(YamlEmitterTest, ObjectsStandByTypeInRegistrationOrderWithTheirChangedAttributes) {
  const int upper = add("reservoir", "Upper");
  add("plant", "Station");
  const int lower = add("reservoir", "Lower");
  set_double(upper, "reservoir", "max_vol", 12.5);
  set_double(upper, "reservoir", "lrl", 90.0);
  const double x[] = {0.0, 6.0, 12.0};
  const double y[] = {90.0, 95.0, 100.0};
  ASSERT_TRUE(TarqSetXyAttribute(lib, upper, attribute("reservoir", "vol_head"), 0.0, 3, x, y));

  const YAML::Node model = dump()["model"];
  const std::vector<std::string> types = keys_of(model);
  const auto reservoir_at = std::find(types.begin(), types.end(), "reservoir");
  ASSERT_NE(reservoir_at, types.end());
  // The next type is read through this iterator, so it must not be the end of the list.
  ASSERT_NE(reservoir_at + 1, types.end());
  EXPECT_EQ(*(reservoir_at + 1), "plant");
  EXPECT_EQ(keys_of(model["reservoir"]), (std::vector<std::string>{"Upper", "Lower"}));
  // Attributes at their defaults are left out; the others follow the
  // registry order of the type.
  const YAML::Node written = model["reservoir"]["Upper"];
  std::vector<std::string> registry_order;
  for (const char* name : {"max_vol", "lrl", "vol_head"}) registry_order.push_back(name);
  // The expected order is worked out from the attribute indices rather than written down, so the
  // test holds whatever order the registry gives these three names.
  std::sort(registry_order.begin(), registry_order.end(), [&](const std::string& a, const std::string& b) {
    return attribute("reservoir", a.c_str()) < attribute("reservoir", b.c_str());
  });
  EXPECT_EQ(keys_of(written), registry_order);
  EXPECT_EQ(written["max_vol"].as<std::string>(), "12.5");
  // A whole number is written without a decimal part: 100.0 becomes "100".
  EXPECT_EQ(written["vol_head"]["y"][2].as<std::string>(), "100");
  // An object of an input type with nothing to write is an empty map.
  EXPECT_TRUE(model["reservoir"]["Lower"].IsMap());
  EXPECT_EQ(model["reservoir"]["Lower"].size(), 0u);
  EXPECT_EQ(lower, TarqGetObjectIndex(lib, "reservoir", "Lower"));
}

TEST_F(YamlEmitterTest, HiddenAttributesStayOut) {
  // The gate's "type" is hidden; online mode lets it be set.
  const int gate = add("gate", "Spill");
  ASSERT_TRUE(TarqExecuteCommand(lib, "activate online_optimization /on"));
  ASSERT_TRUE(TarqSetIntAttribute(lib, gate, attribute("gate", "type"), 2));
  // Attributes at their defaults are left out anyway, so without this check the test could pass
  // for the wrong reason.
  ASSERT_FALSE(TarqAttributeIsDefault(lib, gate, attribute("gate", "type")));
  EXPECT_FALSE(dump()["model"]["gate"]["Spill"]["type"].IsDefined());
}

// The handle starts with the one scenario "S1", which is not written. Adding "S2" makes both
// appear, not just the new one.
TEST_F(YamlEmitterTest, ScenariosAreWrittenOnlyWhenThereAreSeveral) {
  EXPECT_FALSE(dump()["model"]["scenario"].IsDefined());
  ASSERT_GE(add("scenario", "S2"), 0);
  EXPECT_EQ(keys_of(dump()["model"]["scenario"]), (std::vector<std::string>{"S1", "S2"}));
}

// An output attribute with a value: the objective's total, set in online mode.
class YamlEmitterFlagsTest : public YamlEmitterTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, so the time axis exists before the objects and values are
    // added.
    YamlEmitterTest::SetUp();
    upper = add("reservoir", "Upper");
    set_double(upper, "reservoir", "max_vol", 12.0);
    ASSERT_TRUE(TarqExecuteCommand(lib, "activate online_optimization /on"));
    const int objective = TarqGetObjectIndex(lib, "objective", "average_objective");
    ASSERT_TRUE(TarqSetDoubleAttribute(lib, objective, attribute("objective", "grand_total"), 5.0));
  }
  int upper = -1;
};

// Each flag narrows the choice to one kind of attribute. With both set, no attribute belongs to
// both kinds, so neither value is written.
TEST_F(YamlEmitterFlagsTest, InputAndOutputOnlyChooseTheAttributes) {
  struct Case {
    DumpFlags flags;
    bool reservoir_value;
    bool objective;
  };
  const Case cases[] = {
      {{}, true, true},
      {{.input_only = true}, true, false},
      {{.output_only = true}, false, true},
      {{.input_only = true, .output_only = true}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "input_only " << c.flags.input_only << ", output_only " << c.flags.output_only);
    const YAML::Node model = dump(c.flags)["model"];
    // The reservoir stands in every document, as an empty map when none of
    // its attributes is chosen.
    ASSERT_TRUE(model["reservoir"]["Upper"].IsMap());
    EXPECT_EQ(model["reservoir"]["Upper"]["max_vol"].IsDefined(), c.reservoir_value);
    // The objective has just its output value to show, so the whole type disappears when outputs
    // are not chosen, unlike the reservoir.
    EXPECT_EQ(model["objective"].IsDefined(), c.objective);
    if (c.objective) {
      EXPECT_EQ(model["objective"]["average_objective"]["grand_total"].as<std::string>(), "5");
    }
  }
}

TEST_F(YamlEmitterFlagsTest, AnObjectOfANonInputTypeWithNothingToWriteIsLeftOut) {
  ASSERT_GE(add("objective", "scen_2"), 0);
  // The text is taken before the second objective gets a value, since the load below must work on
  // this state.
  const std::string written = text();
  const YAML::Node objectives = YAML::Load(written)["model"]["objective"];
  // The second objective has no value: a null entry there would make the
  // document unloadable, so it is not written at all.
  EXPECT_EQ(keys_of(objectives), (std::vector<std::string>{"average_objective"}));
  TarqSystem* copy = TarqInit(true, true);
  // The copy is put in the same online mode as the handle that wrote the document before it loads
  // it.
  ASSERT_TRUE(TarqExecuteCommand(copy, "activate online_optimization /on"));
  EXPECT_NO_THROW(TarqYaml::LoadFromString(copy, written, true));
  TarqFree(copy);
  // Once it has a value the same object is written, which shows that the missing value had kept it
  // out.
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, TarqGetObjectIndex(lib, "objective", "scen_2"),
                                     attribute("objective", "grand_total"), 7.0));
  EXPECT_EQ(keys_of(dump()["model"]["objective"]), (std::vector<std::string>{"average_objective", "scen_2"}));
}

TEST_F(YamlEmitterTest, NamesAreUtf8OrEscaped) {
  // The hex escape ends at the "s", which is no hex digit, so the name is the byte C5 followed by
  // "sen".
  add("reservoir", "\xC5sen");  // "Åsen" in ISO-8859-1
  const std::string plain = text();
  // The one byte C5 becomes the two UTF-8 bytes C3 85.
  EXPECT_NE(plain.find("\xC3\x85sen"), std::string::npos);
  const std::string escaped = text({.escape_non_ascii = true});
  EXPECT_TRUE(
      std::none_of(escaped.begin(), escaped.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
  // Reading the escaped text back must give the same name as the plain form.
  EXPECT_TRUE(YAML::Load(escaped)["model"]["reservoir"]["\xC3\x85sen"].IsMap());
}

// Even turns run the time limit and odd turns the gap, so entry 0 and entry 1099 differ and a list
// cut short or shifted would show.
TEST_F(YamlEmitterTest, CommandsAreCopiedWholeAndLeaveTheReadCursorAlone) {
  for (int i = 0; i < 1100; ++i)
    ASSERT_TRUE(TarqExecuteCommand(lib, i % 2 == 0 ? "set timelimit 60" : "set mipgap 0.01"));
  // Writing twice shows that the first pass does not use up the list.
  for (int round = 0; round < 2; ++round) {
    const YAML::Node commands = dump()["commands"];
    ASSERT_EQ(commands.size(), 1100u);
    EXPECT_EQ(commands[0].as<std::string>(), "set timelimit 60");
    EXPECT_EQ(commands[1099].as<std::string>(), "set mipgap 0.01");
  }
  // The buffer form still starts at the first line.
  std::vector<std::string> storage(2, std::string(64, '\0'));
  char* lines[] = {storage[0].data(), storage[1].data()};
  int count = 0;
  int line_size = 64;
  // There is room for two lines of 64 characters, so two of the 1100 commands come back, beginning
  // with the first.
  ASSERT_TRUE(TarqGetExecutedCommands(lib, count, lines, 2, line_size));
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(lines[0], "set timelimit 60");
}

// The line is 3014 characters long, 14 of text and 3000 digits, and must come back without being
// cut.
TEST_F(YamlEmitterTest, ALongCommandLineIsWrittenWhole) {
  const std::string line = "set timelimit " + std::string(3000, '6');
  ASSERT_TRUE(TarqExecuteCommand(lib, line.c_str()));
  EXPECT_EQ(dump()["commands"][0].as<std::string>(), line);
}

TEST_F(YamlEmitterTest, EmitToFileWritesTheDocumentAndThrowsForAFileItCannotWrite) {
  add("reservoir", "Upper");
  TarqYaml::EmitToFile(lib, "model.yaml", false, false, false, false);
  // The file must hold byte for byte what the string form gives with the same flags.
  EXPECT_EQ(tarq_test::read_file("model.yaml"), text());

  EXPECT_EQ(thrown_text([&] { TarqYaml::EmitToFile(lib, "no_such_folder/model.yaml", false, false, false, false); }),
            "The YAML document could not be written to the file \"no_such_folder/model.yaml\"");
  // Besides the exception, the failed open leaves one call of message 3460, which the handle
  // counts.
  EXPECT_EQ(TarqGetMessageCallCount(lib, 3460), 1);
  std::string printed(256, '\0');
  char* texts[] = {printed.data()};
  int count = 1;
  int size = 256;
  ASSERT_TRUE(TarqGetPrintedMessagesForCode(lib, 3460, texts, count, size));
  EXPECT_STREQ(texts[0],
               "File no_such_folder/model.yaml is locked for read "
               "and write file access.\n");
  // A file that opens but takes no data: the write fails when the document is flushed.
  EXPECT_EQ(thrown_text([&] { TarqYaml::EmitToFile(lib, "/dev/full", false, false, false, false); }),
            "The YAML document could not be written to the file \"/dev/full\"");
  // The failed flush reports through the same message, bringing its count to two.
  EXPECT_EQ(TarqGetMessageCallCount(lib, 3460), 2);
  EXPECT_EQ(thrown_text([&] { TarqYaml::EmitToFile(lib, nullptr, false, false, false, false); }),
            "TarqYaml::EmitToFile: the file name is null");
}

}  // namespace
