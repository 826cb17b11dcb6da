// Handles of their own for the model-form tests, each able to run the
// solver plug-in, freed at the end of the test, all working in one
// temporary folder; and the two ways they run a command.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "tests/support/temp_dir.h"

namespace e2e {

inline bool run(TarqSystem* lib, const std::string& line) { return TarqExecuteCommand(lib, line.c_str()); }

// The file name goes as the command's value word: a leading '/' would start
// an option.
inline bool run_on_file(TarqSystem* lib, const char* command, const std::string& file) {
  const char* values[] = {file.c_str()};
  return TarqExecuteCommand(lib, command, 0, nullptr, 1, values);
}

class FreshHandles : public testing::Test {
 protected:
  void TearDown() override {
    for (TarqSystem* lib : handles_) TarqFree(lib);
  }

  TarqSystem* fresh() {
    TarqSystem* lib = TarqInit(true, true);
    TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
    handles_.push_back(lib);
    return lib;
  }

  tarq_test::TempDir folder_;
  tarq_test::ScopedCwd cwd_{folder_.path()};
  std::vector<TarqSystem*> handles_;
};

}  // namespace e2e
