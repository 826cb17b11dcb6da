// Model files: the names "read model" tries, a missing file, "add model"
// before any model, the case name and extra model file of the extra-data
// hook.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/settings/global_settings.h"
#include "formats/ascii/reading/extra_data_hook.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

using AsciiFiles = AsciiReaderTest;

TEST_F(AsciiFiles, ReadModelTriesTheAsciiNameThenTheBareName) {
  write_model("m.ascii", "PLANT declaration FromAscii\n");
  write_model("m", "PLANT declaration FromBare\n");
  write_model("n", "PLANT declaration OnlyBare\n");
  EXPECT_TRUE(TarqExecuteCommand(lib, "read model m"));
  EXPECT_TRUE(TarqExecuteCommand(lib, "read model n"));
  EXPECT_TRUE(object("plant", "FromAscii"));
  EXPECT_FALSE(object("plant", "FromBare"));
  EXPECT_TRUE(object("plant", "OnlyBare"));
  EXPECT_EQ(printed(1000), (std::vector<std::string>{"Reading data file m.ascii\n", "Reading data file n\n"}));
}

TEST_F(AsciiFiles, MissingFile) {
  EXPECT_EQ(read_file("missing"), 5);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(TARQ_mess_pending_number(sys()), 1404);
  EXPECT_STREQ(TARQ_mess_pending_text(sys()), "Reading data from file failed. File missing not found\n");
  EXPECT_FALSE(TarqExecuteCommand(lib, "read model missing.ascii"));
  EXPECT_EQ(sys()->model_read_ok, 0);
}

// Refused, the command fails: a host or command file stops there.
TEST_F(AsciiFiles, AddModelNeedsAModelFirst) {
  write_model("extra.ascii", "PLANT declaration Added\n");
  EXPECT_FALSE(TarqExecuteCommand(lib, "add model extra.ascii"));
  EXPECT_EQ(printed(1405).back(), "A model must be present before using <ADD MODEL>.\n");
  EXPECT_FALSE(object("plant", "Added"));
  write_model("base.ascii", "PLANT declaration Base\n");
  EXPECT_TRUE(TarqExecuteCommand(lib, "read model base.ascii"));
  // With a model, a missing file name is named as what is missing.
  for (const char* command : {"add model", "read model"}) {
    EXPECT_FALSE(TarqExecuteCommand(lib, command)) << command;
    EXPECT_EQ(printed(3535).back(), fmt::format("Command '{}': a file name is missing; nothing is read.\n", command));
  }
  EXPECT_TRUE(object("plant", "Base"));
  EXPECT_TRUE(TarqExecuteCommand(lib, "add model extra.ascii"));
  EXPECT_TRUE(object("plant", "Added"));
}

// A read that fails leaves the model as it was: still present (a further
// file can be added to it), and a file that is not there changes nothing,
// not even the run state a successful read resets.
TEST_F(AsciiFiles, AFailedReadChangesNothing) {
  write_model("base.ascii", "PLANT declaration Base\n");
  write_model("extra.ascii", "PLANT declaration Added\n");
  write_model("broken.ascii", "PLANT declaration Half\nCONNECT PLANT/RESERVOIR Half Nowhere\n");
  ASSERT_TRUE(TarqExecuteCommand(lib, "read model base.ascii"));
  sys()->iterations_done = 4;
  sys()->settings->plant_code = 2;

  EXPECT_FALSE(TarqExecuteCommand(lib, "read model missing.ascii"));
  EXPECT_EQ(sys()->iterations_done, 4);
  EXPECT_EQ(sys()->settings->plant_code, 2);
  EXPECT_EQ(sys()->model_read_ok, 1);

  EXPECT_FALSE(TarqExecuteCommand(lib, "read model broken.ascii"));
  EXPECT_EQ(sys()->model_read_ok, 1);
  EXPECT_TRUE(object("plant", "Base"));
  EXPECT_TRUE(TarqExecuteCommand(lib, "add model extra.ascii"));
  EXPECT_TRUE(object("plant", "Added"));
  EXPECT_TRUE(printed(1405).empty());
}

TEST_F(AsciiFiles, PercentSignsStayAsWritten) {
  write_model("text.ascii", "PLANT ramping_steps_direction P\n5% UP\r\nFOO bad x\r\n");
  EXPECT_EQ(read_file("text.ascii"), 3);
  const auto type = lib->FindObjectTypeIndex("plant");
  const auto direction = lib->FindAttributeTypeIndex(*type, "ramping_steps_direction");
  EXPECT_EQ(lib->GetStringValue(*object("plant", "P"), *direction).value_or(""), "5% UP");
  EXPECT_NE(output().find("File: text.ascii, line 3\n"), std::string::npos) << "CR LF is one line end";
}

class ExtraDataFolder : public AsciiReaderTest {
 protected:
  ExtraDataFolder() {
    std::filesystem::create_directory(dir_.file("extra"));
    setenv("TARQ_EXTRA_DATA", dir_.file("extra").c_str(), 1);
    write_model("river_north.ascii", "PLANT declaration Base\n");
  }
  ~ExtraDataFolder() override { unsetenv("TARQ_EXTRA_DATA"); }
  void write_extra(const std::string& name, const std::string& text) { write_model("extra/" + name, text); }
};

TEST_F(ExtraDataFolder, CaseNameAndExtraModelFile) {
  ASSERT_TRUE(TarqExecuteCommand(lib, "read model river_north.ascii"));
  EXPECT_EQ(sys()->settings->model_name_suffix, "north");
  // Neither file there: nothing is read.
  EXPECT_EQ(TARQ_run_extra_data(sys(), 0, 0, 2), 0);
  EXPECT_EQ(printed(1000).size(), 1u);
  // The case's file when the general one is missing ...
  write_extra("north_extra_data.ascii", "PLANT declaration FromCase\n");
  EXPECT_EQ(TARQ_run_extra_data(sys(), 0, 0, 2), 0);
  EXPECT_TRUE(object("plant", "FromCase"));
  // ... and the general extra file in preference to it.
  write_extra("extra_data.ascii", "PLANT declaration FromGeneral\n");
  write_extra("north_extra_data.ascii", "PLANT declaration FromCaseAgain\n");
  EXPECT_EQ(TARQ_run_extra_data(sys(), 0, 0, 2), 0);
  EXPECT_TRUE(object("plant", "FromGeneral"));
  EXPECT_FALSE(object("plant", "FromCaseAgain"));
}

}  // namespace
