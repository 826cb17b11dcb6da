// End-to-end runs of the command-line host "tarq": command lines given as
// arguments run against a fresh handle, its messages are printed, and the
// exit status tells whether a command failed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

struct HostRun {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs the host with the arguments (already quoted for the shell).
HostRun run_host(const std::string& arguments) {
  HostRun run;
  const std::string command = std::string(TARQ_HOST_PROGRAM) + " " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Host, RunsTheCommandLinesAndPrintsTheirMessages) {
  const HostRun run = run_host("'Set Mix_Cut_VV' 'set epsilon 2' 'send time'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Future deprecation: The command 'set mix_cut_vv' is deprecated"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Deprecation: The 'send time' command is deprecated"), std::string::npos) << run.output;
}

TEST(Host, StopsWithStatusOneAfterAFailingCommand) {
  const HostRun run = run_host("'bogus words' 'send time'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("ERROR: Unknown command(s): \"bogus words\" / \"bogus\""), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("send time"), std::string::npos) << "ran on after the failure";
}

TEST(Host, WithoutCommandsPrintsItsUsage) {
  const HostRun run = run_host("");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("Usage:"), std::string::npos);
}

}  // namespace
