// The command-file runner: echoed lines, comment lines, '<' switches, the
// status of warnings and errors in batch and interactive use, "quit",
// unopenable and over-long file names, the byte-order mark and the console
// prompt.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/arg_store.h"
#include "commands/command_decoder.h"
#include "commands/command_file_runner.h"
#include "tests/commands/setting_command_fixture.h"
#include "tests/support/message_test_fixture.h"
#include "tests/support/stream_redirect.h"

namespace {

// Decoder definitions of the commands the files below use.
constexpr const char* kRunnerDefinitions =
    "1 1027 0\n2 SET 0\n2 TIMELIMIT 0\n"
    "1 1044 0\n2 SET 0\n2 UNIVERSAL_MIP 0\n3 ON 85 1\n3 OFF 86 1\n"
    "1 1030 0\n2 INDIVIDUAL 0\n2 PENALTY 0\n"
    "1 1038 0\n2 SET 0\n2 NODELOG 0\n"
    "1 1159 0\n2 SET 0\n2 PLANT_MIN_PROD_RESERVE_STRATEGY 0\n"
    "1 1043 0\n2 SET 0\n2 EXTRA_FILE 0\n"
    "1 1005 0\n2 QUIT 0\n";

// The line closing each message, for literals joined at compile time.
#define SEPARATOR "--------------*----------------*------------\n"
using tarq_test::kSeparator;

// The console of a test: standard input reads the typed lines, standard
// output goes to screen.txt, and both are put back afterwards.
struct Console {
  explicit Console(const std::string& typed)
      : input(stdin, (tarq_test::write_file("console.txt", typed), std::string("console.txt")), "r"),
        screen(stdout, "screen.txt", "w") {}
  bool ok() const { return input.ok() && screen.ok(); }
  std::string shown() {
    std::fflush(stdout);
    return tarq_test::read_file("screen.txt");
  }
  tarq_test::ScopedStreamRedirect input;
  tarq_test::ScopedStreamRedirect screen;
};

class Runner : public SettingCommandTest {
 protected:
  Runner() {
    tarq_test::write_file("defs.cmd", kRunnerDefinitions);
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
            "Command decode failed no such command: Unknown command(s): \"no such\" / \"no\" error code 899\n" +
                kSeparator);
  // A line that does not decode is not an executed command.
  EXPECT_EQ(lib_->executed_commands, std::vector<std::string>{"set timelimit 60"});
}

// A line whose command misses its word fails the run as a line that does
// not decode does (it used to run on, having done nothing): the refusal
// names the command and the word, and the lines after it do not run.
TEST_F(Runner, CommandMissingItsWordEndsTheRun) {
  capture_all_channels();
  tarq_test::write_file("short.cmd", "set nodelog 5\nset extra_file\nset timelimit 60\n");
  settings().timelimit = 1;
  EXPECT_EQ(run_file("short.cmd"), 4);
  EXPECT_EQ(settings().nodelog, 5);
  EXPECT_EQ(settings().timelimit, 1);
  const std::string text = captured();
  EXPECT_NE(text.find("DIAGNOSIS ERROR: 3535\nFile: short.cmd, line 2\n"
                      "Command 'set extra_file': a value is missing; the setting keeps its value.\n"),
            std::string::npos)
      << text;
}

TEST_F(Runner, ErrorInInteractiveUseGoesOnAtTheConsole) {
  tarq_test::write_file("console.txt", "set nodelog 7\n");
  tarq_test::ScopedStreamRedirect console(stdin, "console.txt", "r");
  ASSERT_TRUE(console.ok());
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
  const std::string line = "set plant_min_prod_reserve_strategy" + std::string(1500, ' ');
  EXPECT_EQ(TARQ_execute_command(sys(), line.c_str(), &quit_, 0, 1, 0, nullptr), 5);
  const std::string reason = "the option /off or /spinning is missing";
  EXPECT_EQ(pending_text(), "Command decode failed " + line.substr(0, 900 - reason.size() - 5) + "...: " + reason +
                                " error code 0\n");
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
  Console console("set nodelog 9\n");
  ASSERT_TRUE(console.ok());
  tarq_test::write_file("one.cmd", "set timelimit 60\n");
  EXPECT_EQ(TARQ_read_command_file(sys(), std::fopen("one.cmd", "r"), nullptr, 1, 0, 0), 0);
  EXPECT_EQ(settings().nodelog, 9);
  EXPECT_EQ(console.shown(), "\nEnter : \nEnter : ");
}

TEST_F(Runner, SilentOptionSuppressesThePrompt) {
  const char* argv[] = {"tarq", "-silent"};
  arg_parse(2, argv);
  Console console("set nodelog 9\n");
  ASSERT_TRUE(console.ok());
  EXPECT_EQ(TARQ_read_command_file(sys(), nullptr, nullptr, 1, 0, 1), 0);
  EXPECT_EQ(settings().nodelog, 9);
  EXPECT_EQ(console.shown(), "");
}

TEST_F(Runner, ExtraDataPointRunsTheGeneralThenTheCaseFile) {
  std::filesystem::create_directories("extra");
  tarq_test::write_file("extra/init_start_sim", "set timelimit 60\n");
  tarq_test::write_file("extra/north_init_start_sim", "set nodelog 5\n");
  tarq_test::write_file("empty.txt", "");
  tarq_test::ScopedStreamRedirect console(stdin, "empty.txt", "r");
  ASSERT_TRUE(console.ok());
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
  unsetenv("TARQ_EXTRA_DATA");
}

// Copies command files of tests/fixtures/commands into the working folder,
// where the '<' lines of the files look for each other.
void copy_fixtures(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    std::filesystem::copy_file(std::filesystem::path(TARQ_FIXTURE_DIR) / "commands" / name, name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// Files the runner must refuse before running them (again): a '<' chain that
// comes back to a file of its own (it used to run for ever), a name that is
// no regular file (reading /dev/zero never ended), and files that are no
// text (NUL bytes dropped the rest of their line, UTF-16 ran nothing and
// answered success). Each ends a batch run with status 5 at once.
struct RefusedFileCase {
  std::initializer_list<const char*> fixtures;
  const char* run;
  double timelimit;  // after the run: 60 when the first line ran
  const char* output;  // what the refusal prints, from its first message on
};

TEST_F(Runner, FilesThatCannotBeRunAreRefusedAtOnce) {
  const RefusedFileCase cases[] = {
      {{"includes_itself.cmd"}, "includes_itself.cmd", 60,
       "ERROR: 3540\nFile: includes_itself.cmd, line 2\nCommand file includes_itself.cmd is already being read: a '<' "
       "line may not return to a file of its own chain\n" SEPARATOR
       "ERROR: 1403\nFile: includes_itself.cmd, line 2\nProgram aborted.\nCommand file includes_itself.cmd not found\n"
       SEPARATOR},
      {{"loop_a.cmd", "loop_b.cmd"}, "loop_a.cmd", 60,
       "ERROR: 3540\nFile: loop_b.cmd, line 2\nCommand file loop_a.cmd is already being read: a '<' line may not "
       "return to a file of its own chain\n" SEPARATOR
       "ERROR: 1403\nFile: loop_b.cmd, line 2\nProgram aborted.\nCommand file loop_a.cmd not found\n" SEPARATOR},
      {{"reads_dev_zero.cmd"}, "reads_dev_zero.cmd", 60,
       "ERROR: 3540\nFile: reads_dev_zero.cmd, line 2\nCommand file /dev/zero is not a regular file\n" SEPARATOR
       "ERROR: 1403\nFile: reads_dev_zero.cmd, line 2\nProgram aborted.\nCommand file /dev/zero not found\n"
       SEPARATOR},
      {{"nul_byte.cmd"}, "nul_byte.cmd", 1,
       "ERROR: 3540\nCommand file nul_byte.cmd holds a NUL byte in line 2; command files are text\n" SEPARATOR},
      {{"utf16.cmd"}, "utf16.cmd", 1,
       "ERROR: 3540\nCommand file utf16.cmd is UTF-16 text; command files are read as UTF-8 or Latin-1 text\n"
       SEPARATOR},
  };
  capture_all_channels();
  for (const RefusedFileCase& c : cases) {
    copy_fixtures(c.fixtures);
    settings().timelimit = 1;
    settings().universal_mip = 0;
    const size_t before = captured().size();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run_file(c.run), 5) << c.run;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.run;
    EXPECT_EQ(settings().timelimit, c.timelimit) << c.run;
    EXPECT_EQ(settings().universal_mip, 0) << c.run;
    const std::string printed_now = captured().substr(before);
    EXPECT_EQ(printed_now.substr(printed_now.find("ERROR")), c.output) << c.run;
  }
}

TEST_F(Runner, FileThatOpensButCannotBeReadIsAFailure) {
  std::filesystem::create_directories("folder.cmd");
  EXPECT_EQ(run_file("folder.cmd"), 5);
  EXPECT_EQ(printed(3540), std::vector<std::string>{"Command file folder.cmd is not a regular file\n"});
  EXPECT_EQ(printed(1403), std::vector<std::string>{"Command file folder.cmd not found\n"});
  // A folder the caller opened fails when it is read.
  capture_all_channels();
  std::FILE* folder = std::fopen("folder.cmd", "r");
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(TARQ_read_command_file(sys(), folder, nullptr, 0, 1, 0), 5);
  EXPECT_EQ(captured(), "ERROR: 3540\nProgram aborted.\nCommand file could not be read: Is a directory\n" + kSeparator);
}

TEST_F(Runner, EveryLineEndEndsALineAndBlankLinesAreSkipped) {
  for (const char* file : {"cr_line_ends.cmd", "crlf_blank_lines.cmd"}) {
    copy_fixtures({file});
    settings().timelimit = 1;
    settings().nodelog = 1;
    EXPECT_EQ(run_file(file), 0) << file;
    EXPECT_EQ(settings().timelimit, 60) << file;
    EXPECT_EQ(settings().nodelog, 5) << file;
  }
  EXPECT_EQ(echoed(), (std::vector<std::string>{"Command: set timelimit 60\n", "Command: set nodelog 5\n",
                                                "Command: set timelimit 60\n", "Command: set nodelog 5\n"}));
}

TEST_F(Runner, UnknownOptionIsRefusedLikeOnTheCommandLine) {
  copy_fixtures({"unknown_option.cmd"});
  capture_all_channels();
  settings().universal_mip = 0;
  EXPECT_EQ(run_file("unknown_option.cmd"), 5);
  EXPECT_EQ(settings().universal_mip, 0);
  EXPECT_NE(settings().timelimit, 60);
  const std::string text = captured();
  EXPECT_EQ(text.substr(text.find("ERROR")),
            "ERROR: 3541\nFile: unknown_option.cmd, line 1\nProgram aborted.\n"
            "Unknown option: \"bogus\" for command: \"set universal_mip\"\n" +
                kSeparator);
}

TEST_F(Runner, FileNameWithAFolderStaysWhole) {
  copy_fixtures({"slash_in_file_name.cmd"});
  EXPECT_EQ(run_file("slash_in_file_name.cmd"), 0);
  EXPECT_EQ(settings().extra_file_name, "sub/more.ascii");
}

TEST_F(Runner, ConsoleStartsANewChain) {
  // A file run from the console may be named again later at the console.
  tarq_test::write_file("one.cmd", "set timelimit 60\n");
  Console console("<one.cmd\nset timelimit 5\n<one.cmd\n");
  ASSERT_TRUE(console.ok());
  EXPECT_EQ(TARQ_read_command_file(sys(), nullptr, nullptr, 1, 0, 1), 0);
  EXPECT_EQ(settings().timelimit, 60);
  EXPECT_TRUE(printed(3540).empty());
}

}  // namespace
