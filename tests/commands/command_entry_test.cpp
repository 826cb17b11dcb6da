// Command entry through the interface: resolving lines and arrays against the
// command table, the executed-commands list and its read cursor, the command
// names and the command log.
#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "api/tarq_lib_system.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "tests/support/temp_dir.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

class CommandEntry : public ::testing::Test {
 protected:
  void TearDown() override { TarqFree(lib); }

  // Runs a line whose family may have no actions yet: what it was run as is
  // seen in the executed-commands list.
  std::string run(const char* line) {
    return thrown_text<std::exception>([&] { TarqExecuteCommand(lib, line); });
  }
  std::vector<std::string> executed() {
    std::vector<std::string> lines;
    TarqGetExecutedCommands(lib, lines);
    return lines;
  }
  const MessageTypeDescriptor& message(int number) { return *TARQ_mess_find_type(lib->core.get(), number); }

  TarqSystem* lib = TarqInit(true, true);
};

TEST_F(CommandEntry, LinesAreResolvedByTwoWordsThenOneAndLowerCased) {
  EXPECT_EQ(run("SET TIMELIMIT 30"), "no exception");
  EXPECT_EQ(run("quit"), "no exception");
  EXPECT_EQ(run("quit now"), "no exception");
  EXPECT_EQ(run("  set   MipGap\t/ABS 0.01 "), "no exception");
  EXPECT_EQ(lib->core->settings->mipgap_abs, 0.01);
  EXPECT_EQ(executed(), (std::vector<std::string>{"set timelimit 30", "quit", "quit now", "  set   mipgap\t/abs 0.01 "}));
}

// Text after a line end used to be dropped without a word ("set mipgap 0.2"
// below never ran); such a line is refused whole. Line ends that only close
// the line are accepted.
TEST_F(CommandEntry, LineThatGoesOnAfterALineEndIsRefused) {
  lib->core->settings->timelimit = 5;
  for (const char* line : {"set timelimit 60\nset mipgap 0.2", "set timelimit 60\r\nset mipgap 0.2",
                           "set timelimit 60\rquit", "set timelimit 60\n\n  x"}) {
    EXPECT_EQ(run(line), "A command line may not go on after a line end: \"" + std::string(line) + "\"") << line;
  }
  EXPECT_EQ(lib->core->settings->timelimit, 5);
  EXPECT_TRUE(executed().empty());
  EXPECT_EQ(run("set timelimit 60\r\n"), "no exception");
  EXPECT_EQ(run("set mipgap 0.2\n \n"), "no exception");
  EXPECT_EQ(lib->core->settings->timelimit, 60);
  EXPECT_EQ(lib->core->settings->mipgap_rel, 0.2);
}

TEST_F(CommandEntry, FileNamesKeepTheirCase) {
  tarq_test::TempDir folder;
  tarq_test::ScopedCwd cwd(folder.path());
  tarq_test::write_file("MyCase.ascii", "PLANT declaration P\n");
  run("READ MODEL MyCase.ascii");
  run("Log File /LP Run.LOG");
  run("Set Time_Delay_Unit MINUTE");
  EXPECT_EQ(executed(),
            (std::vector<std::string>{"read model MyCase.ascii", "log file /lp Run.LOG", "set time_delay_unit MINUTE"}));
}

TEST_F(CommandEntry, RefusalsThrowAndLeaveNothing) {
  EXPECT_EQ(run("   "), "Could not parse full command into words: \"   \"");
  EXPECT_EQ(run("Bogus Words here"), "Unknown command(s): \"bogus words\" / \"bogus\"");
  EXPECT_EQ(run("bogus"), "Unknown command: \"bogus\"");
  EXPECT_EQ(run("set mipgap /x 0.1"), "Unknown option: \"x\" for command: \"set mipgap\"");
  EXPECT_EQ(run("penalty cost /r 1"), "Unknown option: \"r\" for command: \"penalty cost\"");
  EXPECT_EQ(thrown_text<std::exception>([&] { TarqExecuteCommand(lib, nullptr); }),
            "TarqExecuteCommand: the command line is null");
  EXPECT_TRUE(executed().empty());
}

TEST_F(CommandEntry, CommandsThatActAnswerTrue) {
  EXPECT_TRUE(TarqExecuteCommand(lib, "set epsilon 3"));
  EXPECT_TRUE(TarqExecuteCommand(lib, "Set Mix_Cut_VV"));
  EXPECT_EQ(message(1240).use_count, 1);
  EXPECT_EQ(executed(), (std::vector<std::string>{"set epsilon 3", "set mix_cut_vv"}));
}

TEST_F(CommandEntry, CommandThatReportsAnErrorAnswersFalse) {
  // A ramping penalty flag without saying whose is refused with error 1406,
  // which the command leaves pending: the interface prints it, as the
  // command-file runner does, so that its caller sees why.
  std::vector<std::string> shown;
  TarqRegisterPythonCallback(
      lib, [&shown](std::string text, std::string level, std::string) { shown.push_back(level + " " + text); }, "");
  EXPECT_FALSE(TarqExecuteCommand(lib, "penalty flag /ramping"));
  EXPECT_EQ(TARQ_mess_pending_number(lib->core.get()), 0);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().rfind("ERROR ", 0), 0u) << shown.back();
  // A command that failed is none the model ran with.
  EXPECT_TRUE(executed().empty());
}

TEST_F(CommandEntry, ArrayFormLowerCasesCommandAndOptionsOnly) {
  const char* options[] = {"ABSOLUTE", ""};
  const char* values[] = {"0.01"};
  EXPECT_TRUE(TarqExecuteCommand(lib, "Set MipGap", 2, options, 1, values));
  EXPECT_EQ(lib->core->settings->mipgap_abs, 0.01);
  const char* path[] = {"/Abs/Path.mps"};
  EXPECT_TRUE(TarqExecuteCommand(lib, "Print Model", 0, nullptr, 1, path));
  EXPECT_EQ(executed(), (std::vector<std::string>{"set mipgap /absolute 0.01", "print model /Abs/Path.mps"}));
  EXPECT_TRUE(TarqExecuteCommand(lib, "SET EPSILON", 0, nullptr, 0, nullptr));
  const char* bad[] = {"Nope"};
  EXPECT_EQ(thrown_text<std::exception>([&] { TarqExecuteCommand(lib, "Set MipGap", 1, bad, 0, nullptr); }),
            "Unknown option: \"Nope\" for command: \"Set MipGap\"");
  EXPECT_EQ(thrown_text<std::exception>([&] { TarqExecuteCommand(lib, "Set Nothing", 0, nullptr, 0, nullptr); }),
            "Unknown command: \"Set Nothing\"");
  EXPECT_EQ(executed().size(), 3U);
}

TEST_F(CommandEntry, ExecutedCommandsBufferFormReadsThroughItsOwnCursor) {
  for (const char* line : {"set epsilon 1", "set epsilon 2", "set epsilon 3", "set epsilon 4", "set epsilon 5"}) {
    TarqExecuteCommand(lib, line);
  }
  char storage[2][64];
  char* lines[2] = {storage[0], storage[1]};
  const auto read = [&](int max) {
    int count = -1;
    EXPECT_TRUE(TarqGetExecutedCommands(lib, count, lines, max));
    std::vector<std::string> got;
    for (int i = 0; i < count; ++i) got.emplace_back(lines[i]);
    return got;
  };
  EXPECT_TRUE(read(0).empty());
  EXPECT_EQ(read(2), (std::vector<std::string>{"set epsilon 1", "set epsilon 2"}));
  EXPECT_EQ(read(2), (std::vector<std::string>{"set epsilon 3", "set epsilon 4"}));
  EXPECT_EQ(read(2), std::vector<std::string>{"set epsilon 5"});
  EXPECT_EQ(read(2), std::vector<std::string>{"set epsilon 5"});
  EXPECT_EQ(executed().size(), 5U);  // the list is never consumed
}

TEST_F(CommandEntry, ExecutedCommandsBoundedForm) {
  TarqExecuteCommand(lib, "set epsilon 12345");
  TarqExecuteCommand(lib, "set epsilon 1");
  int count = 0;
  int size = 0;
  EXPECT_TRUE(TarqGetExecutedCommands(lib, count, nullptr, 1, size));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(size, 18);
  char small[8];
  char* lines[1] = {small};
  size = sizeof small;
  EXPECT_FALSE(TarqGetExecutedCommands(lib, count, lines, 1, size));
  EXPECT_EQ(size, 18);
  char big[18];
  lines[0] = big;
  EXPECT_TRUE(TarqGetExecutedCommands(lib, count, lines, 1, size));
  EXPECT_STREQ(big, "set epsilon 12345");
  EXPECT_TRUE(TarqGetExecutedCommands(lib, count, lines, 1, size));
  EXPECT_STREQ(big, "set epsilon 1");
}

TEST_F(CommandEntry, ExecutedCommandsRefuseNullBuffersAndMoveNothing) {
  TarqExecuteCommand(lib, "set epsilon 1");
  TarqExecuteCommand(lib, "set epsilon 2");
  char storage[32];
  char* one_missing[2] = {storage, nullptr};
  int count = -1;
  int size = 32;
  EXPECT_FALSE(TarqGetExecutedCommands(lib, count, nullptr, 2));
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(TarqGetExecutedCommands(lib, count, one_missing, 2));
  EXPECT_FALSE(TarqGetExecutedCommands(lib, count, one_missing, 2, size));
  EXPECT_EQ(count, 2);
  // Nothing was handed out: the cursor still stands at the first line.
  EXPECT_TRUE(TarqGetExecutedCommands(lib, count, one_missing, 1, size));
  EXPECT_STREQ(storage, "set epsilon 1");
}

// A host sizes its buffers first: a null array answers the count (it used
// to be written through), and the 49 characters the header promises hold
// every name with its terminator.
TEST_F(CommandEntry, CommandNamesInRegistrationOrder) {
  int count = -1;
  EXPECT_TRUE(TarqGetCommandTypesInSystem(lib, count, nullptr));
  ASSERT_EQ(count, 135);
  std::vector<std::array<char, 49>> storage(static_cast<size_t>(count));
  std::vector<char*> names;
  for (auto& buffer : storage) names.push_back(buffer.data());
  count = 0;
  EXPECT_TRUE(TarqGetCommandTypesInSystem(lib, count, names.data()));
  ASSERT_EQ(count, 135);
  EXPECT_STREQ(names[0], "set newgate");
  EXPECT_STREQ(names[134], "activate online_optimization");
  size_t longest = 0;
  for (const char* name : names) longest = std::max(longest, std::string_view(name).size());
  EXPECT_EQ(longest + 1, storage[0].size());

  names[7] = nullptr;
  storage[0][0] = 'x';
  EXPECT_FALSE(TarqGetCommandTypesInSystem(lib, count, names.data()));
  EXPECT_EQ(storage[0][0], 'x');
}

// A count and an array that do not agree used to run the command with
// fewer words than the host gave (a null array as none, a negative count as
// 0): "set timelimit" then wrote its default of 900. Each is refused before
// anything runs or is logged.
TEST_F(CommandEntry, ArrayFormRefusesCountsAndArraysThatDisagree) {
  lib->core->settings->timelimit = 60;
  const char* value[] = {"30"};
  const char* null_value[] = {nullptr};
  const char* option[] = {"absolute"};
  struct Case {
    const char* what;
    int option_count;
    const char* const* options;
    int value_count;
    const char* const* values;
    const char* reason;
  };
  const Case cases[] = {
      {"values counted, array null", 0, nullptr, 1, nullptr, "1 values are counted but the array is null."},
      {"negative value count", 0, nullptr, -1, value, "the value count is -1."},
      {"null value", 0, nullptr, 1, null_value, "value 0 is null."},
      {"options counted, array null", 1, nullptr, 1, value, "1 options are counted but the array is null."},
      {"negative option count", -2, option, 1, value, "the option count is -2."},
  };
  for (const Case& c : cases) {
    const size_t before = message(3336).printed_texts.size();
    EXPECT_FALSE(TarqExecuteCommand(lib, "set timelimit", c.option_count, c.options, c.value_count, c.values))
        << c.what;
    ASSERT_EQ(message(3336).printed_texts.size(), before + 1) << c.what;
    EXPECT_EQ(message(3336).printed_texts.back(), std::string("Command \"set timelimit\" not run: ") + c.reason + "\n")
        << c.what;
    EXPECT_EQ(lib->core->settings->timelimit, 60) << c.what;
  }
  EXPECT_TRUE(executed().empty());
  EXPECT_TRUE(TarqExecuteCommand(lib, "set timelimit", 0, nullptr, 1, value));
  EXPECT_EQ(lib->core->settings->timelimit, 30);
}

TEST_F(CommandEntry, LogCommandPrintsWithoutRunning) {
  TarqLogCommand(lib, "log file", {"lp"}, {"\"my file\""});
  ASSERT_EQ(message(1001).use_count, 1);
  EXPECT_EQ(message(1001).printed_texts[0], "Command: log file /lp my file \n");
  EXPECT_TRUE(executed().empty());
}

TEST(CommandEntryReplay, RefusedLineIsRecordedButNotLogged) {
  TarqSystem* lib = TarqInit("replay.cpp", true, true);
  EXPECT_ANY_THROW(TarqExecuteCommand(lib, "Bad \"Line\""));
  const char* options[] = {"abx"};
  const char* values[] = {"0.5"};
  EXPECT_ANY_THROW(TarqExecuteCommand(lib, "set mipgap", 1, options, 1, values));
  TarqFree(lib);
  const std::string program = tarq_test::read_file("replay.cpp");
  EXPECT_NE(program.find("  TarqExecuteCommand(libSys, \"Bad \\\"Line\\\"\");\n"), std::string::npos);
  EXPECT_NE(program.find("  char option0_0[3 + 1];\n  strcpy(option0_0, \"abx\");\n  optionList0[0] = option0_0;\n"),
            std::string::npos);
  EXPECT_NE(program.find("  TarqExecuteCommand(libSys, \"set mipgap\", 1, optionList0, 1, objectList0);\n\n"),
            std::string::npos);
}

}  // namespace
