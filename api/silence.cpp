// The silence switches of the current model: console output and the message
// log. Both belong to the system object, so a new model starts with both off.
#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"

bool TarqSetSilentConsole(TarqSystem* libSys, bool on) {
  TARQ_replay_write(libSys, "  TarqSetSilentConsole(libSys, {});\n", replay_bool(on));
  TARQ_check_handle(libSys);
  libSys->core->silent_console = on;
  return true;
}

bool TarqSetSilentLog(TarqSystem* libSys, bool on) {
  TARQ_replay_write(libSys, "  TarqSetSilentLog(libSys, {});\n", replay_bool(on));
  TARQ_check_handle(libSys);
  tarq_sys& sys = *libSys->core;
  sys.silent_log = on;
  std::string& solver_log = sys.settings->solver_log_name;
  if (on) {
    // The writer does not open the log again while the flag is on, and the
    // solver writes no log of its own.
    sys.output_channels.close_log();
    solver_log.clear();
  } else if (solver_log.empty()) {
    if (sys.solver_kind == 4) solver_log = "cplex.log";
    if (sys.solver_kind == 6) solver_log = "osi.log";
  }
  return true;
}
