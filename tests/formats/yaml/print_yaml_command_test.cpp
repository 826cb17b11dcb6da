// The command "print yaml": file name, default name from the settings,
// options, and a file it cannot write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "tests/formats/yaml/yaml_emitter_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class PrintYamlCommand : public YamlEmitterTest {
 protected:
  void SetUp() override {
    YamlEmitterTest::SetUp();
    const int upper = add("reservoir", "Upper");
    set_double(upper, "reservoir", "max_vol", 12.0);
    relate(upper, "connection_standard", add("gate", "Spill"));
  }
  static YAML::Node written(const std::string& name) { return YAML::Load(tarq_test::read_file(name)); }

  tarq_test::TempDir folder;
  tarq_test::ScopedCwd cwd{folder.path()};
};

TEST_F(PrintYamlCommand, WritesTheNamedFileKeepingTheCaseOfItsName) {
  ASSERT_TRUE(TarqExecuteCommand(lib, "print yaml MyModel.yaml"));
  ASSERT_TRUE(std::filesystem::exists("MyModel.yaml"));
  const YAML::Node document = written("MyModel.yaml");
  EXPECT_EQ(document["model"]["reservoir"]["Upper"]["max_vol"].as<std::string>(), "12");
  // The command that wrote the document is not among its commands.
  EXPECT_FALSE(document["commands"].IsDefined());
}

// A document holds the commands a model was run with, but not the lines that
// read and wrote documents: loading it must not load another document again
// nor overwrite the one it reads.
TEST_F(PrintYamlCommand, DocumentsLeaveOutTheirOwnReadAndPrintLines) {
  ASSERT_TRUE(TarqExecuteCommand(lib, "set timelimit 77"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "print yaml first.yaml"));
  EXPECT_EQ(written("first.yaml")["commands"].as<std::vector<std::string>>(),
            std::vector<std::string>{"set timelimit 77"});

  TarqSystem* copy = TarqInit(true, true);
  ASSERT_TRUE(TarqExecuteCommand(copy, "read yaml first.yaml"));
  ASSERT_TRUE(TarqExecuteCommand(copy, "PRINT  YAML /compress_txy second.yaml"));
  std::filesystem::remove("first.yaml");
  TarqYaml::LoadFromFile(copy, "second.yaml", false);
  TarqFree(copy);
  EXPECT_FALSE(std::filesystem::exists("first.yaml"));
  EXPECT_EQ(written("second.yaml")["commands"].as<std::vector<std::string>>(),
            std::vector<std::string>{"set timelimit 77"});
}

// The lines that read a model file and wrote output files are not run
// again by the loader: the document already holds the model they read, and
// running them would read it a second time and overwrite the files.
TEST_F(PrintYamlCommand, DocumentsLeaveOutModelReadingAndOutputLines) {
  tarq_test::write_file("lake.ascii", "RESERVOIR max_vol Lake\n40\n");
  ASSERT_TRUE(TarqExecuteCommand(lib, "read model lake.ascii"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "set timelimit 77"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "print ascii /input_only copy.ascii"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "Add Model lake.ascii"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "save pq_curves /on"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "print yaml lake.yaml"));
  EXPECT_EQ(written("lake.yaml")["commands"].as<std::vector<std::string>>(),
            (std::vector<std::string>{"set timelimit 77", "save pq_curves /on"}));

  TarqSystem* copy = TarqInit(true, true);
  ASSERT_TRUE(TarqExecuteCommand(copy, "read yaml lake.yaml"));
  EXPECT_EQ(TarqGetMessageCallCount(copy, 1000), 0) << "no model file read again";
  TarqFree(copy);
}

// A command that failed, was refused or threw is no command the model ran
// with: the document keeps the ones that worked, and loads with them.
TEST_F(PrintYamlCommand, CommandsThatFailedAreLeftOutOfTheDocument) {
  ASSERT_TRUE(TarqExecuteCommand(lib, "set timelimit 60"));
  EXPECT_FALSE(TarqExecuteCommand(lib, "create bp_curves 1 5")) << "no results to make curves of";
  EXPECT_FALSE(TarqExecuteCommand(lib, "start sim x")) << "no count";
  EXPECT_FALSE(TarqExecuteCommand(lib, "add model no_such_model.ascii")) << "no model to add to";
  EXPECT_THROW(TarqExecuteCommand(lib, "set timelimit /no_such_option"), TarqCoreException);
  const char* values[] = {"0.25"};
  ASSERT_TRUE(TarqExecuteCommand(lib, "set mipgap", 0, nullptr, 1, values));
  ASSERT_TRUE(TarqExecuteCommand(lib, "print yaml run.yaml"));
  EXPECT_EQ(written("run.yaml")["commands"].as<std::vector<std::string>>(),
            (std::vector<std::string>{"set timelimit 60", "set mipgap 0.25"}));

  TarqSystem* copy = TarqInit(true, true);
  EXPECT_NO_THROW(TarqYaml::LoadFromFile(copy, "run.yaml", false));
  EXPECT_DOUBLE_EQ(copy->core->settings->timelimit, 60.0);
  TarqFree(copy);
}

// A document keeps the lines that change settings alone: loaded, it runs
// nothing by itself, so that a copy run with the original's command file runs
// as the original did. "set code" moves the run with /full and
// /incremental; with /head it chooses head optimisation, a setting.
TEST_F(PrintYamlCommand, DocumentsKeepOnlyTheLinesThatChangeSettings) {
  for (const char* line : {"set timelimit 60", "set code /full", "set code /head", "ignore data reservoir max_vol",
                           "penalty cost /reservoir /endpoint 500", "reset ownership", "set mipgap /absolute 2"}) {
    ASSERT_TRUE(TarqExecuteCommand(lib, line)) << line;
  }
  ASSERT_TRUE(TarqExecuteCommand(lib, "print yaml /input_only copy.yaml"));
  EXPECT_EQ(written("copy.yaml")["commands"].as<std::vector<std::string>>(),
            (std::vector<std::string>{"set timelimit 60", "set code /head", "penalty cost /reservoir /endpoint 500",
                                      "set mipgap /absolute 2"}));
}

TEST_F(PrintYamlCommand, WithoutANameWritesTheFileTheSettingNames) {
  ASSERT_TRUE(TarqExecuteCommand(lib, "print yaml"));
  EXPECT_TRUE(written("tarq_yaml.yaml")["model"].IsMap());

  const int settings = TarqGetObjectIndex(lib, "global_settings", "global_settings");
  ASSERT_TRUE(TarqSetStringAttribute(lib, settings, attribute("global_settings", "tarq_yaml_log_name"), "dump.yml"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "print yaml"));
  EXPECT_TRUE(written("dump.yml")["model"].IsMap());
}

TEST_F(PrintYamlCommand, OptionsAreTheWriterFlags) {
  ASSERT_TRUE(TarqExecuteCommand(lib, "print yaml /compress_connection /output_only /compress_txy flags.yaml"));
  const YAML::Node document = written("flags.yaml");
  EXPECT_FALSE(document["model"]["reservoir"]["Upper"]["max_vol"].IsDefined());
  EXPECT_EQ(keys_of(document["connections"][0]), (std::vector<std::string>{"from", "to"}));
  EXPECT_EQ(document["time"]["timeresolution"].size(), 1u);

  ASSERT_TRUE(TarqExecuteCommand(lib, "print yaml /input_only input.yaml"));
  EXPECT_TRUE(written("input.yaml")["model"]["reservoir"]["Upper"]["max_vol"].IsDefined());
}

TEST_F(PrintYamlCommand, AWrittenFileLoadsIntoAFreshHandle) {
  ASSERT_TRUE(TarqExecuteCommand(lib, "print yaml model.yaml"));
  TarqSystem* copy = TarqInit(true, true);
  TarqYaml::LoadFromFile(copy, "model.yaml", true);
  const YAML::Node loaded = YAML::Load(TarqYaml::EmitToString(copy, false, false, false, false, false));
  TarqFree(copy);
  const YAML::Node original = written("model.yaml");
  for (const char* section : {"time", "model", "connections"}) {
    EXPECT_EQ(YAML::Dump(loaded[section]), YAML::Dump(original[section])) << section;
  }
}

TEST_F(PrintYamlCommand, AFileThatCannotBeWrittenIsAnError) {
  EXPECT_FALSE(TarqExecuteCommand(lib, "print yaml no_such_folder/model.yaml"));
  EXPECT_EQ(TarqGetMessageCallCount(lib, 3460), 1);
  // A name too long for a message is cited by its beginning.
  const std::string long_name = "no_such_folder/" + std::string(2000, 'm');
  EXPECT_FALSE(TarqExecuteCommand(lib, ("print yaml " + long_name).c_str()));
  EXPECT_EQ(TarqGetMessageCallCount(lib, 3460), 2);
}

// A system object made without an interface handle has no model the writer
// could read: the command refuses rather than answer success with no file.
TEST(YamlCommandsWithoutHandle, AreRefusedLikeEachOther) {
  tarq_test::TempDir folder;
  tarq_test::ScopedCwd cwd{folder.path()};
  tarq_sys bare{nullptr};
  int quit = 0;
  CommandRecord print(1135, {}, {"bare.yaml"});
  EXPECT_EQ(thrown_text([&] { TARQ_execute_command(&bare, nullptr, &quit, 0, 0, 0, &print); }),
            "The command 'print yaml' needs a model created through the interface");
  EXPECT_FALSE(std::filesystem::exists("bare.yaml"));
  CommandRecord read(1150, {}, {"bare.yaml"});
  EXPECT_EQ(thrown_text([&] { TARQ_execute_command(&bare, nullptr, &quit, 0, 0, 0, &read); }),
            "The command 'read yaml' needs a model created through the interface");
}

}  // namespace
