// The solver plug-in as the host sees it: the folder searched first and the
// load test that tells whether the plug-in can be opened from here.
#include <cstring>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "lp/solver/solver_binding.h"
#include "tarq_lib_interface.h"

namespace {

// Legacy hosts pass buffers of this many bytes.
constexpr size_t kLegacyPathBuffer = 260;

void replay_diagnose(TarqSystem* lib, std::string_view declaration) {
  if (lib == nullptr || !lib->recording) return;
  const int k = TARQ_replay_variable(lib);
  TARQ_replay_write(lib, "\n  {1:s} interfacePath{0:d}{2:s};\n  {1:s} solverPath{0:d}{2:s};\n", k, declaration,
                    declaration == "char" ? "[260]" : "");
  TARQ_replay_write(lib, "  TarqDiagnoseSolver(libSys, interfacePath{0:d}, solverPath{0:d});\n\n", k);
  TARQ_replay_next_variable(lib);
}

// Copies a text into a legacy 260-byte buffer; a text that does not fit is
// given as the empty text rather than cut into another path.
void copy_legacy_path(char* buffer, const std::string& text) {
  if (buffer == nullptr) return;
  if (text.size() >= kLegacyPathBuffer) {
    buffer[0] = '\0';
    return;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// Each recorded folder is a variable of its own, so that a program that sets
// the folder twice still compiles.
void replay_dll_path(TarqSystem* lib, std::string_view declared_type, std::string_view folder) {
  if (lib == nullptr || !lib->recording) return;
  const int k = TARQ_replay_variable(lib);
  TARQ_replay_write(lib, "\n  {1:s} dllPath{0:d} = {2:s};\n  TarqAddDllPath(libSys, dllPath{0:d});\n\n", k,
                    declared_type, replay_literal(folder));
  TARQ_replay_next_variable(lib);
}

}  // namespace

void TarqAddDllPath(TarqSystem* libSys, const char* folder) {
  replay_dll_path(libSys, "const char*", folder == nullptr ? "" : folder);
  TARQ_check_handle(libSys);
  libSys->core->dll_path = folder == nullptr ? "" : folder;
}

void TarqAddDllPath(TarqSystem* libSys, std::string_view folder) {
  replay_dll_path(libSys, "std::string", folder);
  TARQ_check_handle(libSys);
  libSys->core->dll_path.assign(folder);
}

bool TarqDiagnoseSolver(TarqSystem* libSys, char* interface_path, char* solver_path) {
  replay_diagnose(libSys, "char");
  TARQ_check_handle(libSys);
  // Both buffers receive their folder: without them the answer could not be
  // handed over.
  if (interface_path == nullptr || solver_path == nullptr) return false;
  const bool loaded = TARQ_try_load_solver_interface(libSys->core.get());
  copy_legacy_path(interface_path, libSys->core->found_dll_path);
  copy_legacy_path(solver_path, "");
  return loaded;
}

bool TarqDiagnoseSolver(TarqSystem* libSys, std::string& interface_path, std::string& solver_path) {
  replay_diagnose(libSys, "std::string");
  TARQ_check_handle(libSys);
  const bool loaded = TARQ_try_load_solver_interface(libSys->core.get());
  interface_path = libSys->core->found_dll_path;
  solver_path.clear();
  return loaded;
}
