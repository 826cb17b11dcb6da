// Finding and loading the solver plug-in: the order of the candidate
// folders (the library's own folder among them), the load with its entry
// points, and the load test behind the host's diagnosis.
#include "lp/solver/solver_binding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A handle whose system object finds the plug-in where a test puts it (and,
// when no folder is named, beside the library).
class SolverBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TARQ_BINARY_PATH");
    unsetenv("HKW_COMMAND_PATH");
  }
  void TearDown() override { TarqFree(lib); }

  // A folder holding a copy of the plug-in built with the library.
  std::string folder_with_plugin(const std::string& name) const {
    const fs::path folder = fs::path(dir.path()) / name;
    fs::create_directories(folder);
    fs::copy_file(TARQ_CPLEX_PLUGIN, folder / "tarq_cplex_interface.so");
    return folder.string();
  }
  std::string empty_folder(const std::string& name) const {
    const fs::path folder = fs::path(dir.path()) / name;
    fs::create_directories(folder);
    return folder.string();
  }
  tarq_sys* sys() const { return lib->core.get(); }

  tarq_test::TempDir dir;
  TarqSystem* lib = TarqInit(true, true);
};

TEST(SolverInterfaceFiles, KindsNameTheirPluginAndSolver) {
  struct Case {
    int kind;
    const char* file;
    const char* name;
  };
  for (const Case& c : {Case{4, "tarq_cplex_interface.so", "CPLEX"}, Case{5, "tarq_gurobi_interface.so", "Gurobi"},
                        Case{6, "tarq_osi_interface.so", "OSI"}, Case{7, "tarq_osi_interface.so", ""},
                        Case{0, "tarq_osi_interface.so", ""}}) {
    EXPECT_EQ(TARQ_solver_interface_file(c.kind), c.file) << c.kind;
    EXPECT_EQ(TARQ_solver_display_name(c.kind), c.name) << c.kind;
  }
}

TEST_F(SolverBinding, HostFolderAloneIsSearchedWhenGiven) {
  setenv("TARQ_BINARY_PATH", folder_with_plugin("env").c_str(), 1);
  sys()->dll_path = empty_folder("host");
  EXPECT_EQ(TARQ_find_interface_library(sys()), "");
  sys()->dll_path = folder_with_plugin("host_with");
  EXPECT_EQ(TARQ_find_interface_library(sys()), sys()->dll_path + "/tarq_cplex_interface.so");
  EXPECT_EQ(sys()->found_dll_path, sys()->dll_path);
}

TEST_F(SolverBinding, OnlyTheFirstSetVariableIsSearchedThenTheCurrentFolder) {
  setenv("TARQ_BINARY_PATH", empty_folder("binary").c_str(), 1);
  setenv("HKW_COMMAND_PATH", folder_with_plugin("command").c_str(), 1);
  EXPECT_EQ(TARQ_find_interface_library(sys()), "");

  const std::string here = folder_with_plugin("here");
  tarq_test::ScopedCwd cwd(here);
  EXPECT_EQ(TARQ_find_interface_library(sys()), "tarq_cplex_interface.so");
  EXPECT_EQ(sys()->found_dll_path, "");
  // A file in the current folder is opened there, not looked up in the
  // loader's own library folders.
  EXPECT_TRUE(TARQ_try_load_solver_interface(sys()));

  unsetenv("TARQ_BINARY_PATH");
  const std::string command = getenv("HKW_COMMAND_PATH");
  EXPECT_EQ(TARQ_find_interface_library(sys()), command + "/tarq_cplex_interface.so");
}

// With no folder named, the plug-in beside the library (the build puts both
// in one folder) wins over a copy in the current folder; a named folder
// keeps the library's folder out of the search.
TEST_F(SolverBinding, WithNoFolderNamedThePluginBesideTheLibraryComesFirst) {
  const fs::path beside_library = fs::path(TARQ_CPLEX_PLUGIN).parent_path();
  tarq_test::ScopedCwd cwd(folder_with_plugin("here"));
  const std::string found = TARQ_find_interface_library(sys());
  EXPECT_TRUE(fs::equivalent(found, TARQ_CPLEX_PLUGIN)) << found;
  EXPECT_TRUE(fs::equivalent(sys()->found_dll_path, beside_library)) << sys()->found_dll_path;
  EXPECT_EQ(TARQ_load_solver_interface(sys()), 0);
  EXPECT_NE(sys()->call_solver, nullptr);

  setenv("TARQ_BINARY_PATH", empty_folder("named").c_str(), 1);
  EXPECT_EQ(TARQ_find_interface_library(sys()), "tarq_cplex_interface.so");
  EXPECT_EQ(sys()->found_dll_path, "");
}

TEST_F(SolverBinding, BackslashesAreSearchedAsSlashes) {
  const std::string folder = folder_with_plugin("win");
  std::string written = folder;
  for (char& c : written) {
    if (c == '/') c = '\\';
  }
  sys()->dll_path = written;
  EXPECT_EQ(TARQ_find_interface_library(sys()), folder + "/tarq_cplex_interface.so");
  EXPECT_EQ(sys()->found_dll_path, folder);
}

TEST_F(SolverBinding, AFolderFromTheEnvironmentIsUsedAsGiven) {
  const std::string folder = folder_with_plugin("Kraftst\xc3\xa5sj\xc3\xb8");  // UTF-8 letters
  setenv("TARQ_BINARY_PATH", folder.c_str(), 1);
  EXPECT_EQ(TARQ_find_interface_library(sys()), folder + "/tarq_cplex_interface.so");
  EXPECT_EQ(sys()->found_dll_path, folder);
}

TEST_F(SolverBinding, LoadBindsBothEntryPoints) {
  sys()->dll_path = folder_with_plugin("plugin");
  EXPECT_EQ(TARQ_load_solver_interface(sys()), 0);
  EXPECT_NE(sys()->solver_library, nullptr);
  EXPECT_NE(sys()->call_solver, nullptr);
  EXPECT_NE(sys()->close_solver, nullptr);
}

TEST_F(SolverBinding, MissingPluginIsReportedAndNeverTheMainProgram) {
  sys()->dll_path = empty_folder("none");
  const TarqCallSolverFn earlier = sys()->call_solver;
  EXPECT_EQ(TARQ_load_solver_interface(sys()), 4);
  EXPECT_EQ(sys()->solver_library, nullptr);
  EXPECT_EQ(sys()->call_solver, earlier);
  EXPECT_FALSE(TARQ_try_load_solver_interface(sys()));
  EXPECT_EQ(sys()->solver_library, nullptr);
}

TEST_F(SolverBinding, DiagnosisGivesTheFolderFound) {
  const std::string folder = folder_with_plugin("diagnose");
  TarqAddDllPath(lib, folder.c_str());
  char interface_path[260] = "x";
  char solver_path[260] = "x";
  EXPECT_TRUE(TarqDiagnoseSolver(lib, interface_path, solver_path));
  EXPECT_EQ(std::string(interface_path), folder);
  EXPECT_STREQ(solver_path, "");
  // Only the load test runs: no entry point is bound.
  EXPECT_EQ(sys()->call_solver, nullptr);

  // A folder too long for the legacy buffers comes whole through the bounded
  // form and as the empty text through the legacy one.
  const std::string deep = folder_with_plugin(std::string(250, 'd'));
  TarqAddDllPath(lib, deep.c_str());
  EXPECT_TRUE(TarqDiagnoseSolver(lib, interface_path, solver_path));
  EXPECT_STREQ(interface_path, "");
  std::string interface_folder, solver_folder = "x";
  EXPECT_TRUE(TarqDiagnoseSolver(lib, interface_folder, solver_folder));
  EXPECT_EQ(interface_folder, deep);
  EXPECT_EQ(solver_folder, "");

  TarqAddDllPath(lib, empty_folder("empty").c_str());
  EXPECT_FALSE(TarqDiagnoseSolver(lib, interface_folder, solver_folder));
}

}  // namespace
