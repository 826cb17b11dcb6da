/*
 * Commands reach the library through captured(), which runs a call inside the handle's folder,
 * sends standard output and error to two files there, and afterwards appends their lines to
 * console_. load() and the run functions differ only in the call they hand over. flagged() and
 * errors() then search the accumulated console_, so they also report lines from earlier calls on
 * the same handle.
 */
#include "tests/sweeps/sweep_handle.h"

#include <exception>
#include <fstream>
#include <sstream>

#include "include/tarq_command_file.h"
#include "tests/support/stream_redirect.h"

namespace sweeps {
namespace {

bool is_flagged(const std::string& line) {
  return line.find("WARNING") != std::string::npos || line.find("ERROR") != std::string::npos;
}

void keep_lines(const std::string& path, std::vector<std::string>& into) {
  std::istringstream lines(tarq_test::read_file(path));
  std::string line;
  while (std::getline(lines, line)) into.push_back(line);
}

}  // namespace

SweepHandle::SweepHandle() {
  lib_ = TarqInit(false, true);
  TarqAddDllPath(lib_, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
}

SweepHandle::~SweepHandle() {
  // The folder is still there at this point: members are destroyed after this body, and the
  // working directory is put back before that.
  const tarq_test::ScopedCwd in(folder_.path());
  TarqFree(lib_);
}

template <typename Call>
bool SweepHandle::captured(const Call& call) {
  const tarq_test::ScopedCwd in(folder_.path());
  bool ok = false;
  std::string thrown;
  {
    // Opening with "w" empties both files on each call, so keep_lines() appends only this call's
    // output to console_. Output lines come before error lines, whatever order they were printed
    // in.
    const tarq_test::ScopedStreamRedirect out(stdout, folder_.file("console_out.txt"), "w");
    const tarq_test::ScopedStreamRedirect err(stderr, folder_.file("console_err.txt"), "w");
    try {
      ok = call();
    } catch (const std::exception& e) {
      thrown = e.what();
    }
    // Text still buffered must reach the files before the redirects end with this block, since the
    // files are read right after it.
    std::fflush(stdout);
    std::fflush(stderr);
  }
  keep_lines(folder_.file("console_out.txt"), console_);
  keep_lines(folder_.file("console_err.txt"), console_);
  if (!thrown.empty()) console_.push_back("ERROR: " + thrown);
  thrown_ = thrown;
  return ok && thrown.empty();
}

bool SweepHandle::load(const SweepModel& model) {
  tarq_test::write_file(folder_.file("model.yaml"), model.yaml);
  return run_on_file("read yaml", "model.yaml");
}

bool SweepHandle::run(const std::string& line) {
  return captured([&] { return TarqExecuteCommand(lib_, line.c_str()); });
}

bool SweepHandle::run_on_file(const std::string& command, const std::string& file) {
  return captured([&] {
    const char* values[] = {file.c_str()};
    return TarqExecuteCommand(lib_, command.c_str(), 0, nullptr, 1, values);
  });
}

bool SweepHandle::run_commands(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  const std::string path = folder_.file("commands.cmd");
  tarq_test::write_file(path, text);
  // A status of 4 or 5 means the run failed.
  return captured([&] { return TarqRunCommandFile(lib_, path.c_str()) < 4; });
}

bool SweepHandle::run_iterations() {
  // A failed step stops the sequence, so the incremental iterations run only after the full ones
  // succeeded.
  return run("start sim 3") && run("set code /incremental") && run("start sim 2");
}

std::vector<std::string> SweepHandle::flagged() const {
  std::vector<std::string> lines;
  for (const std::string& line : console_) {
    if (is_flagged(line)) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> SweepHandle::errors() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < console_.size(); ++i) {
    if (console_[i].find("ERROR") == std::string::npos) continue;
    // The text follows the number, after the command file's position.
    std::string error = console_[i];
    // Looks at most two lines ahead and skips a "File: " line. For "ERROR 12", "File: a.cmd", "bad
    // value" the entry becomes "ERROR 12 bad value"; an ERROR on the last line stands alone.
    for (std::size_t next = i + 1; next < console_.size() && next <= i + 2; ++next) {
      if (console_[next].rfind("File: ", 0) == 0) continue;
      error += " " + console_[next];
      break;
    }
    lines.push_back(error);
  }
  return lines;
}

}  // namespace sweeps
