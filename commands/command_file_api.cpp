// The exported run of a command file through a handle.
#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "commands/command_file_runner.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "include/tarq_command_file.h"

int TarqRunCommandFile(TarqSystem* libSys, const char* path) {
  TARQ_replay_write(libSys, "  TarqRunCommandFile(libSys, {:s});\n", replay_literal(path));
  TARQ_check_handle(libSys);
  tarq_sys* sys = libSys->core.get();
  // A file runs in batch use; the console runs interactively and allows the
  // extra-data points of a stand-alone front end.
  return path != nullptr ? TARQ_read_command_file(sys, nullptr, path, 0, 1, 0)
                         : TARQ_read_command_file(sys, nullptr, nullptr, 1, 0, 1);
}

void TarqReportAbort(TarqSystem* libSys, const char* reason) {
  TARQ_check_handle(libSys);
  tarq_sys* sys = libSys->core.get();
  TARQ_mess_flush(sys);
  TARQ_mess_set_mess(sys, kMessageErrorText, reason == nullptr ? "" : reason);
  TARQ_mess_prepend_mess(sys, kMessageProgramAborted);
  TARQ_mess_flush(sys);
}
