// A fresh library handle for a sweep's check: able to run the solver
// plug-in, working in a temporary folder of its own (every call runs there,
// so that two handles side by side keep their files apart), with what the
// console prints kept: every line, and the numbered WARNING and ERROR lines
// among them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "tests/support/temp_dir.h"
#include "tests/sweeps/sweep_model.h"

namespace sweeps {

class SweepHandle {
 public:
  SweepHandle();
  ~SweepHandle();
  SweepHandle(const SweepHandle&) = delete;
  SweepHandle& operator=(const SweepHandle&) = delete;

  TarqSystem* lib() const { return lib_; }
  const std::filesystem::path& folder() const { return folder_.path(); }
  // Path of a file in the handle's folder.
  std::string file(const std::string& name) const { return folder_.file(name); }

  // Writes the model's document as "model.yaml" in the folder and reads it
  // with "read yaml"; false when the command failed.
  bool load(const SweepModel& model);
  // Runs one command line; false when it failed (or threw: the exception's
  // text is kept as a console line "ERROR: <text>").
  bool run(const std::string& line);
  // Runs a command whose single value word is a file name (a leading '/'
  // would start an option on a command line).
  bool run_on_file(const std::string& command, const std::string& file);
  // Runs the lines as a command file (written to the folder) as the host
  // runs one; false when a line failed.
  bool run_commands(const std::vector<std::string>& lines);
  // The three full and two incremental iterations the examples run.
  bool run_iterations();

  // Every line printed since the handle was made, in order.
  const std::vector<std::string>& console() const { return console_; }
  // The numbered WARNING and ERROR lines among them.
  std::vector<std::string> flagged() const;
  // The ERROR lines alone, each with the text printed after it.
  std::vector<std::string> errors() const;
  // The text of what the last call threw, or empty when it threw nothing.
  const std::string& thrown() const { return thrown_; }

 private:
  // Calls `call` in the handle's folder with standard output and error kept.
  template <typename Call>
  bool captured(const Call& call);

  tarq_test::TempDir folder_;
  TarqSystem* lib_ = nullptr;
  std::vector<std::string> console_;
  std::string thrown_;
};

}  // namespace sweeps
