// A "save case" request kept for the next run: the run writes the whole model
// in the section form before its first iteration and forgets the request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/settings/global_settings.h"
#include "tests/e2e/example_run.h"

namespace {

using KeptSaveCase = e2e::ExampleRun;

TEST_F(KeptSaveCase, TheNextRunWritesItFirstAndForgetsIt) {
  load("one_plant.yaml");
  sys().settings->save_case_next_flag = 1;
  sys().settings->save_case_next_name = "kept_case.dat";
  ASSERT_TRUE(command("start sim 1"));
  ASSERT_TRUE(sys().last_run_ok);
  ASSERT_TRUE(std::filesystem::exists("kept_case.dat"));
  std::ifstream file("kept_case.dat");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("CONNECT RESERVOIR/PLANT Lake Plant"), std::string::npos);
  EXPECT_NE(text.str().find("GENERATOR attributes Plant      2"), std::string::npos);
  EXPECT_EQ(sys().settings->save_case_next_flag, 0);
  EXPECT_TRUE(sys().settings->save_case_next_name.empty());

  // Written once: the second run leaves the file alone.
  std::filesystem::remove("kept_case.dat");
  ASSERT_TRUE(command("start sim 1"));
  EXPECT_FALSE(std::filesystem::exists("kept_case.dat"));
}

}  // namespace
