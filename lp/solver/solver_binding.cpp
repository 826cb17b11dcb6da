#include "lp/solver/solver_binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"

namespace {

struct SolverInterfaceRow {
  int solver_kind;
  std::string_view file;
  std::string_view display_name;
};

// clang-format off
constexpr std::array<SolverInterfaceRow, 3> kSolverInterfaces{{
  {4, "tarq_cplex_interface.so",  "CPLEX" },
  {5, "tarq_gurobi_interface.so", "Gurobi"},
  {6, "tarq_osi_interface.so",    "OSI"   },
}};
// clang-format on

const SolverInterfaceRow* solver_row(int solver_kind) {
  for (const SolverInterfaceRow& row : kSolverInterfaces) {
    if (row.solver_kind == solver_kind) return &row;
  }
  return nullptr;
}

std::string join_path(const std::string& folder, std::string_view file) {
  if (folder.empty()) return std::string(file);
  if (folder.back() == '/') return folder + std::string(file);
  return folder + "/" + std::string(file);
}

// The folder of the file this library was loaded from, as the loader named
// it (empty when the loader cannot tell).
std::string library_folder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&TARQ_find_interface_library), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  const std::string_view file(info.dli_fname);
  const size_t slash = file.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(file.substr(0, slash == 0 ? 1 : slash));
}

// The folders to search, in order: the host's folder alone; or the first set
// of the two environment variables followed by the current folder (""); or,
// when neither names a folder, the library's own folder and the plug-in
// folder below it (where an installed library keeps its plug-in) before the
// current folder. The plug-in shares the library's records, so the one
// installed with the library comes before a stray file of the working
// folder. The variable's bytes are the folder's name as the file system
// knows it, so they are used as given (a folder with non-ASCII letters is
// found).
std::vector<std::string> candidate_folders(const tarq_sys* sys) {
  if (!sys->dll_path.empty()) return {sys->dll_path};
  std::vector<std::string> folders;
  for (const char* variable : {"TARQ_BINARY_PATH", "HKW_COMMAND_PATH"}) {
    if (const char* value = std::getenv(variable); value != nullptr) {
      folders.emplace_back(value);
      break;
    }
  }
  if (folders.empty()) {
    if (const std::string own = library_folder(); !own.empty()) {
      folders.push_back(own);
      folders.push_back(join_path(own, TARQ_PLUGIN_SUBFOLDER));
    }
  }
  folders.emplace_back();
  return folders;
}

std::string with_slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// Opens the plug-in file. The loader searches its own library folders for a
// name without a slash, so a file found in the current folder is named
// "./file"; an empty path (nothing found) is never handed over, since the
// loader would answer with the main program itself.
void* open_plugin(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string loader_path = path.find('/') == std::string::npos ? "./" + path : path;
  return dlopen(loader_path.c_str(), RTLD_LAZY);
}

}  // namespace

std::string_view TARQ_solver_interface_file(int solver_kind) {
  const SolverInterfaceRow* row = solver_row(solver_kind);
  return row != nullptr ? row->file : kSolverInterfaces.back().file;
}

std::string_view TARQ_solver_display_name(int solver_kind) {
  const SolverInterfaceRow* row = solver_row(solver_kind);
  return row != nullptr ? row->display_name : std::string_view();
}

std::string TARQ_find_interface_library(tarq_sys* sys) {
  const std::string_view file = TARQ_solver_interface_file(sys->solver_kind);
  for (const std::string& candidate : candidate_folders(sys)) {
    const std::string folder = with_slashes(candidate);
    const std::string path = join_path(folder, file);
    if (access(path.c_str(), F_OK) == 0) {
      sys->found_dll_path = folder;
      return path;
    }
  }
  return {};
}

bool TARQ_try_load_solver_interface(tarq_sys* sys) {
  sys->solver_library = open_plugin(TARQ_find_interface_library(sys));
  return sys->solver_library != nullptr;
}

int TARQ_load_solver_interface(tarq_sys* sys) {
  if (!TARQ_try_load_solver_interface(sys)) return TARQ_mess_print_mess(sys, kMessageSolverInterfaceNotFound);
  sys->call_solver = reinterpret_cast<TarqCallSolverFn>(dlsym(sys->solver_library, "TARQ_call_cplex"));
  sys->close_solver = reinterpret_cast<TarqCloseSolverFn>(dlsym(sys->solver_library, "TARQ_close_cplex"));
  return 0;
}

void TARQ_close_solver(tarq_sys* sys) {
  if (sys->close_solver != nullptr) sys->close_solver(sys);
}
