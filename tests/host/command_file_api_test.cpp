// Command files run through the exported interface alone, as a host sees it:
// the library sets up the command definitions itself, without a file of its
// own, and the commands take effect on the handle's model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tarq_command_file.h"
#include "tarq_lib_interface.h"
#include "tests/support/temp_dir.h"
#include "tests/support/thrown_text.h"

namespace {

namespace fs = std::filesystem;

double setting(TarqSystem* lib, const char* name) {
  int settings = -1;
  for (int i = 0; i < TarqGetObjectCount(lib); ++i) {
    if (std::string(TarqGetObjectType(lib, i)) == "global_settings") settings = i;
  }
  double value = -1.0;
  EXPECT_TRUE(TarqGetDoubleAttribute(lib, settings, TarqGetAttributeIndex(lib, "global_settings", name), value));
  return value;
}

// The temporary folder points at an empty folder while the test runs, so a
// file the library might write there shows.
class CommandFileApi : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("tmp");
    ASSERT_EQ(setenv("TMPDIR", fs::absolute("tmp").c_str(), 1), 0);
    lib_ = TarqInit(true, true);
  }
  void TearDown() override { TarqFree(lib_); }

  TarqSystem* lib_ = nullptr;
};

TEST_F(CommandFileApi, SettingFromACommandFileReadsBack) {
  tarq_test::write_file("limit.cmd", "set timelimit 30\n");
  EXPECT_EQ(TarqRunCommandFile(lib_, "limit.cmd"), 0);
  EXPECT_EQ(setting(lib_, "timelimit"), 30.0);
  EXPECT_TRUE(fs::is_empty("tmp")) << "the command definitions went through a file";
}

TEST_F(CommandFileApi, FailuresReportTheirStatus) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    int status;
  };
  constexpr Case kCases[] = {
      {"missing.cmd", nullptr, 5},
      {"unknown.cmd", "set no_such_setting 1\n", 5},
  };
  for (const Case& c : kCases) {
    if (c.text != nullptr) tarq_test::write_file(c.name, c.text);
    EXPECT_EQ(TarqRunCommandFile(lib_, c.name), c.status) << c.name;
  }
  EXPECT_NE(setting(lib_, "timelimit"), 30.0);
}

TEST(CommandFileApiHandle, NullHandleIsMisuse) {
  EXPECT_EQ(tarq_test::thrown_text([] { TarqRunCommandFile(nullptr, "limit.cmd"); }),
            "The library system handle is null");
}

}  // namespace
