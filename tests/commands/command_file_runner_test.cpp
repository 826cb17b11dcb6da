// The command-file runner: echoed lines, comment lines, '<' switches, the
// status of warnings and errors in batch and interactive use, "quit",
// unopenable and over-long file names, the byte-order mark and the console
// prompt.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/arg_store.h"
#include "commands/command_decoder.h"
#include "commands/command_file_runner.h"
#include "tests/commands/setting_command_fixture.h"

namespace {

// Decoder definitions of the commands the files below use.
constexpr const char* kDefinitions =
    "1 1027 0\n2 SET 0\n2 TIMELIMIT 0\n"
    "1 1044 0\n2 SET 0\n2 UNIVERSAL_MIP 0\n3 ON 85 1\n3 OFF 86 1\n"
    "1 1030 0\n2 INDIVIDUAL 0\n2 PENALTY 0\n"
    "1 1038 0\n2 SET 0\n2 NODELOG 0\n"
    "1 1159 0\n2 SET 0\n2 PLANT_MIN_PROD_RESERVE_STRATEGY 0\n"
    "1 1005 0\n2 QUIT 0\n";

const std::string kSeparator = "--------------*----------------*------------\n";

class Runner : public SettingCommandTest {
 protected:
  Runner() {
    tarq_test::write_file("defs.cmd", kDefinitions);
    EXPECT_EQ(_cd_read_db("defs.cmd"), 0);
  }

  int run_file(const char* path, int interactive = 0, int batch = 1) {
    return TARQ_read_command_file(sys(), nullptr, path, interactive, batch, 0);
  }

  std::vector<std::string> echoed() { return printed(1001); }
};

TEST_F(Runner, GoodLinesAreEchoedAndRun) {
  tarq_test::write_file("run.cmd",
                        "set timelimit 60\n# a comment\n\n   \n__COMMENT\nset nodelog 5\n/__COMMENT\n"
                        "set universal_mip /on\n");
  EXPECT_EQ(run_file("run.cmd"), 0);
  EXPECT_EQ(settings().timelimit, 60);
  EXPECT_EQ(settings().universal_mip, 1);
  EXPECT_NE(settings().nodelog, 5);
  EXPECT_EQ(echoed(), (std::vector<std::string>{"Command: set timelimit 60\n", "Command: set universal_mip /on\n"}));
  EXPECT_EQ(printed(1049), std::vector<std::string>{"Read command file run.cmd \n"});
  EXPECT_EQ(lib_->executed_commands, (std::vector<std::string>{"set timelimit 60", "set universal_mip /on"}));
}

TEST_F(Runner, LineNamingAnotherFileContinuesThere) {
  tarq_test::write_file("first.cmd", "set timelimit 60\n<second.cmd trailing words\nset nodelog 5\n");
  tarq_test::write_file("second.cmd", "set universal_mip /off\n");
  settings().nodelog = 1;
  EXPECT_EQ(run_file("first.cmd"), 0);
  EXPECT_EQ(settings().universal_mip, 0);
  EXPECT_EQ(settings().nodelog, 1);
  EXPECT_EQ(echoed(), (std::vector<std::string>{"Command: set timelimit 60\n", "Command: <second.cmd trailing words\n",
                                                "Command: set universal_mip /off\n"}));
}

TEST_F(Runner, WarningIsFlushedAndTheNextLineRuns) {
  capture_all_channels();
  tarq_test::write_file("warn.cmd", "individual penalty\nset timelimit 60\n");
  EXPECT_EQ(run_file("warn.cmd"), 3);
  EXPECT_EQ(settings().timelimit, 60);
  EXPECT_EQ(pending_number(), 0);
  EXPECT_EQ(captured(),
            "INFORMATION: 1049\nRead command file warn.cmd \nINFORMATION: 1001\nCommand: individual penalty\n"
            "WARNING: 1213\nFile: warn.cmd, line 1\n"
            "Command Individual penalty has too few parameters. Will have no effect.\n" +
                kSeparator + "INFORMATION: 1001\nCommand: set timelimit 60\n");
}

TEST_F(Runner, ErrorInBatchUseAbortsTheRun) {
  capture_all_channels();
  tarq_test::write_file("bad.cmd", "set timelimit 60\nno such command\nset nodelog 5\n");
  settings().nodelog = 1;
  EXPECT_EQ(run_file("bad.cmd"), 5);
  EXPECT_EQ(settings().nodelog, 1);
  EXPECT_EQ(pending_number(), 0);
  const std::string text = captured();
  EXPECT_EQ(text.substr(text.find("ERROR")),
            "ERROR: 1406\nFile: bad.cmd, line 2\nProgram aborted.\n"
            "Command decode failed no such command error code 899\n" +
                kSeparator);
  // A line that does not decode is not an executed command.
  EXPECT_EQ(lib_->executed_commands, std::vector<std::string>{"set timelimit 60"});
}

TEST_F(Runner, ErrorInInteractiveUseGoesOnAtTheConsole) {
  tarq_test::write_file("console.txt", "set nodelog 7\n");
  ASSERT_NE(std::freopen("console.txt", "r", stdin), nullptr);
  tarq_test::write_file("bad.cmd", "no such command\nset timelimit 60\n");
  EXPECT_EQ(TARQ_read_command_file(sys(), std::fopen("bad.cmd", "r"), nullptr, 1, 0, 0), 5);
  EXPECT_EQ(settings().nodelog, 7);
  EXPECT_NE(settings().timelimit, 60);
}

TEST_F(Runner, OverLongLineIsRefusedNotRunInPieces) {
  capture_all_channels();
  // The tail after the reader's 2999 characters would read as a command.
  const std::string padding(2999 - std::string("set nodelog 5 ").size(), 'x');
  tarq_test::write_file("long.cmd", "set nodelog 5 " + padding + "set timelimit 60\nset universal_mip /on\n");
  settings().nodelog = 1;
  EXPECT_EQ(TARQ_read_command_file(sys(), nullptr, "long.cmd", 1, 0, 0), 5);
  EXPECT_NE(settings().timelimit, 60);
  EXPECT_EQ(settings().nodelog, 1);
  EXPECT_EQ(echoed().size(), 1u);
  EXPECT_EQ(echoed()[0], "Command: set nodelog 5 " + padding.substr(0, 900 - 14) + "...\n");
  EXPECT_NE(captured().find("Command decode failed set nodelog 5 xxx"), std::string::npos);
  // A line of exactly the reader's length with its line end is whole.
  const std::string exact = "set timelimit 60 " + std::string(2999 - 17, ' ');
  tarq_test::write_file("exact.cmd", exact + "\nset universal_mip /on\n");
  EXPECT_EQ(run_file("exact.cmd"), 0);
  EXPECT_EQ(settings().timelimit, 60);
  EXPECT_EQ(settings().universal_mip, 1);
}

TEST_F(Runner, RefusalQuotesALongLineCut) {
  const std::string line = "set plant_min_prod_reserve_strategy " + std::string(1500, 'w');
  EXPECT_EQ(TARQ_execute_command(sys(), line.c_str(), &quit_, 0, 1, 0, nullptr), 5);
  EXPECT_EQ(pending_text(), "Command decode failed " + line.substr(0, 900) + "... error code 0\n");
}

TEST_F(Runner, MissingFileIsReportedAsAFailure) {
  EXPECT_EQ(run_file("absent.cmd"), 5);
  EXPECT_EQ(printed(1403), std::vector<std::string>{"Command file absent.cmd not found\n"});
  EXPECT_TRUE(printed(1049).empty());
}

TEST_F(Runner, OverLongNamesAreRefusedNeverCut) {
  // A path of exactly the limit, in folders since one file name holds fewer.
  const std::string folder = std::string(200, 'f') + "/";
  std::filesystem::create_directories(folder);
  const std::string cut = folder + std::string(kCommandFileNameMax - folder.size(), 'c');
  tarq_test::write_file(cut, "set timelimit 60\n");
  const std::string longer = cut + "d";
  EXPECT_EQ(run_file(longer.c_str()), 5);
  EXPECT_EQ(printed(1403), std::vector<std::string>{"Command file " + longer + " not found\n"});
  EXPECT_NE(settings().timelimit, 60);
  // The same name after '<'.
  tarq_test::write_file("include.cmd", "<" + longer + "\n");
  EXPECT_EQ(run_file("include.cmd"), 5);
  EXPECT_NE(settings().timelimit, 60);
  // A name of exactly the limit is run.
  EXPECT_EQ(run_file(cut.c_str()), 0);
  EXPECT_EQ(settings().timelimit, 60);
}

TEST_F(Runner, MissingIncludeAbortsABatchRun) {
  capture_all_channels();
  tarq_test::write_file("include.cmd", "<gone.cmd\nset timelimit 60\n");
  EXPECT_EQ(run_file("include.cmd"), 5);
  EXPECT_NE(settings().timelimit, 60);
  EXPECT_EQ(captured(),
            "INFORMATION: 1049\nRead command file include.cmd \nINFORMATION: 1001\nCommand: <gone.cmd\n"
            "ERROR: 1403\nFile: include.cmd, line 1\nProgram aborted.\nCommand file gone.cmd not found\n" +
                kSeparator);
}

TEST_F(Runner, ByteOrderMarkAndWindowsLineEndsAreRead) {
  tarq_test::write_file("bom.cmd", "\xEF\xBB\xBFset timelimit 60\r\n<plain.cmd\r\n");
  tarq_test::write_file("plain.cmd", "set nodelog 5\n");
  EXPECT_EQ(run_file("bom.cmd"), 0);
  EXPECT_EQ(settings().timelimit, 60);
  EXPECT_EQ(settings().nodelog, 5);
  EXPECT_EQ(echoed(), (std::vector<std::string>{"Command: set timelimit 60\n", "Command: <plain.cmd\n",
                                                "Command: set nodelog 5\n"}));
}

TEST_F(Runner, ConsolePromptUnlessSilent) {
  tarq_test::write_file("console.txt", "set nodelog 9\n");
  ASSERT_NE(std::freopen("console.txt", "r", stdin), nullptr);
  ASSERT_NE(std::freopen("screen.txt", "w", stdout), nullptr);
  tarq_test::write_file("one.cmd", "set timelimit 60\n");
  EXPECT_EQ(TARQ_read_command_file(sys(), std::fopen("one.cmd", "r"), nullptr, 1, 0, 0), 0);
  EXPECT_EQ(settings().nodelog, 9);
  std::fflush(stdout);
  EXPECT_EQ(tarq_test::read_file("screen.txt"), "\nEnter : \nEnter : ");
}

TEST_F(Runner, SilentOptionSuppressesThePrompt) {
  const char* argv[] = {"tarq", "-silent"};
  arg_parse(2, argv);
  tarq_test::write_file("console.txt", "set nodelog 9\n");
  ASSERT_NE(std::freopen("console.txt", "r", stdin), nullptr);
  ASSERT_NE(std::freopen("screen.txt", "w", stdout), nullptr);
  EXPECT_EQ(TARQ_read_command_file(sys(), nullptr, nullptr, 1, 0, 1), 0);
  EXPECT_EQ(settings().nodelog, 9);
  std::fflush(stdout);
  EXPECT_EQ(tarq_test::read_file("screen.txt"), "");
}

TEST_F(Runner, ExtraDataPointRunsTheGeneralThenTheCaseFile) {
  std::filesystem::create_directories("extra");
  tarq_test::write_file("extra/init_start_sim", "set timelimit 60\n");
  tarq_test::write_file("extra/north_init_start_sim", "set nodelog 5\n");
  tarq_test::write_file("empty.txt", "");
  ASSERT_NE(std::freopen("empty.txt", "r", stdin), nullptr);
  ASSERT_EQ(setenv("TARQ_EXTRA_DATA", "extra", 1), 0);
  settings().model_name_suffix = "north";
  EXPECT_EQ(TARQ_read_command_file(sys(), nullptr, nullptr, 0, 1, 1), 0);
  EXPECT_EQ(settings().timelimit, 60);
  EXPECT_EQ(settings().nodelog, 5);
  EXPECT_EQ(printed(1049), (std::vector<std::string>{"Read command file extra/init_start_sim \n",
                                                     "Read command file extra/north_init_start_sim \n"}));
  // Files that are not there are skipped without a message.
  settings().model_name_suffix = "south";
  std::filesystem::remove("extra/init_start_sim");
  EXPECT_EQ(TARQ_read_command_file(sys(), nullptr, nullptr, 0, 1, 1), 0);
  EXPECT_TRUE(printed(1403).empty());
}

}  // namespace
