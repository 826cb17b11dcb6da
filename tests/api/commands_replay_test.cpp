// Replay programs of command entry, executed commands, command names,
// progress polling and drawing positions compile against the public header
// and run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "tests/api/replay_compile.h"
#include "tests/support/temp_dir.h"

namespace {

using tarq_test::compile_command;
using tarq_test::run;

// Records a short session into a C++ source file, checks parts of the recorded text, then compiles
// that source and runs it as a program. The order matters: the refused command comes last among
// the calls because the replayed program throws there and would not reach anything after it. The
// handle is freed before the recording is read back.
TEST(CommandsReplay, RecordedProgramCompilesAndRuns) {
  tarq_test::TempDir dir;
  const std::string path = dir.file("replay.cpp");
  TarqSystem* lib = TarqInit(path.c_str(), true, true);
  TarqExecuteCommand(lib, "set timelimit 60");
  const char* options[] = {"ABS"};
  const char* values[] = {"0.01"};
  // One option and one value are passed through arrays. The recorded call spells the command "set
  // mipgap", in lower case, and refers to the arrays as optionList0 and objectList0.
  TarqExecuteCommand(lib, "Set MipGap", 1, options, 1, values);
  int count = 0;
  // The strings own the memory that the raw pointers below refer to, so this vector must not grow
  // or be destroyed while lines is in use.
  std::vector<std::string> storage(4, std::string(64, '\0'));
  std::vector<char*> lines;
  for (std::string& s : storage) lines.push_back(s.data());
  TarqGetExecutedCommands(lib, count, lines.data(), 4);
  std::vector<std::string> all;
  TarqGetExecutedCommands(lib, all);
  // The call gets no buffer length, so the caller must provide enough rows beforehand: 135 names
  // of 49 characters here.
  std::vector<std::string> names_storage(135, std::string(49, '\0'));
  std::vector<char*> names;
  for (std::string& s : names_storage) names.push_back(s.data());
  TarqGetCommandTypesInSystem(lib, count, names.data());
  std::vector<std::string> texts(4, std::string(1000, '\0')), severities(4, std::string(18, '\0'));
  std::vector<char*> text_ptrs, severity_ptrs;
  // Pointers are taken once both vectors have their final size; a later reallocation could leave
  // them dangling.
  for (int i = 0; i < 4; ++i) {
    text_ptrs.push_back(texts[i].data());
    severity_ptrs.push_back(severities[i].data());
  }
  int values_out[4], times[4], numbers[4];
  TarqGetProgress(lib, count, text_ptrs.data(), values_out, times, severity_ptrs.data(), numbers, 4);
  int position = 0;
  TarqGetVerticalPosition(lib, 0, position);
  TarqGetHorizontalPosition(lib, 1, position);
  // Refused, recorded all the same; the replay ends here as the run did.
  EXPECT_ANY_THROW(TarqExecuteCommand(lib, "Set \"Mix_Cut_VV\"\\"));
  TarqFree(lib);

  const std::string text = tarq_test::read_file(path);
  // The command ends in a backslash and holds quotes. Written unescaped, that backslash would
  // swallow the closing quote of the recorded literal and the program would not compile.
  EXPECT_NE(text.find("  TarqExecuteCommand(libSys, \"Set \\\"Mix_Cut_VV\\\"\\\\\");\n"), std::string::npos);
  EXPECT_NE(text.find("  TarqExecuteCommand(libSys, \"set mipgap\", 1, optionList0, 1, objectList0);\n"),
            std::string::npos);
  EXPECT_NE(text.find("  TarqGetVerticalPosition(libSys, 0, verticalPosition"), std::string::npos);
  const std::string program = dir.file("replay");
  const std::string log = dir.file("log");
  // A fatal check, since there is no program to run when compilation fails; the compiler's log
  // becomes the failure text.
  ASSERT_EQ(run(compile_command(path, program), log), 0) << tarq_test::read_file(log);
  // Every call runs; the refused line at the end throws as it did when recorded.
  EXPECT_NE(run("cd " + dir.path().string() + " && " + program + " > replay.out", log), 0);
  // A nonzero exit could also come from a crash or a failed cd, so the log must name the refusal
  // itself.
  EXPECT_NE(tarq_test::read_file(log).find("Unknown command"), std::string::npos) << tarq_test::read_file(log);
}

}  // namespace
