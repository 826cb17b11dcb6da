// Creating, renewing and freeing a handle and its model.
#include <memory>
#include <string>

#include <fmt/core.h>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"

namespace {

TarqSystem* make_handle(const char* record_path, bool silent_console, bool silent_log) {
  auto lib = std::make_unique<tarq_lib_system>();
  TarqInitPSys(lib.get());
  TarqSetSilentConsole(lib.get(), silent_console);
  TarqSetSilentLog(lib.get(), silent_log);
  lib->executed_commands.clear();
  const std::string path = record_path == nullptr ? std::string() : std::string(record_path);
  if (!path.empty() && !TARQ_replay_start(lib.get(), path)) {
    TARQ_mess_print_mess(lib->core.get(), kMessageUnableToOpenFile, path.c_str());
  }
  return lib.release();
}

// A model in use (a command of it runs, or a callback is called for one of
// its messages) is neither freed nor replaced: the code running would go on
// in freed memory. A callback's call is refused with an error message and
// false; a call from another thread, which may not print into the running
// model, with TarqCoreException.
bool refused_while_in_use(const TarqSystem* lib, const char* function) {
  if (lib == nullptr || lib->core == nullptr || !lib->core->use.in_use()) return false;
  const std::string text =
      fmt::format("{:s} is refused while a command or a callback of this handle runs: the model it would free is in use",
                  function);
  if (!lib->core->use.used_by_this_thread()) throw TarqCoreException("{:s}", text);
  TARQ_mess_print_mess(lib->core.get(), kMessageErrorText, text.c_str());
  return true;
}

}  // namespace

TarqSystem* TarqInit() { return make_handle(nullptr, false, false); }

TarqSystem* TarqInit(tarq_sys* /*unused*/) { return make_handle(nullptr, false, false); }

TarqSystem* TarqInit(bool silent_console, bool silent_log) {
  return make_handle(nullptr, silent_console, silent_log);
}

TarqSystem* TarqInit(const char* record_path, bool silent_console, bool silent_log) {
  return make_handle(record_path, silent_console, silent_log);
}

bool TarqInitPSys(TarqSystem* libSys) {
  if (refused_while_in_use(libSys, "TarqInitPSys")) return false;
  TARQ_replay_write(libSys, "  TarqInitPSys(libSys);\n");
  if (libSys == nullptr) throw TarqCoreException("The library system handle is null");
  ReplaySuspend suspend(libSys);
  // A system object that fails half-way takes its registrations with it, so
  // the handle keeps its model and entries.
  auto fresh = std::make_unique<tarq_sys>(libSys);
  // The new model is in place before the previous one is destroyed.
  std::swap(libSys->core, fresh);
  fresh.reset();
  return true;
}

bool TarqFlushObjects(TarqSystem* libSys) {
  if (refused_while_in_use(libSys, "TarqFlushObjects")) return false;
  TARQ_replay_write(libSys, "  TarqFlushObjects(libSys);\n");
  if (libSys == nullptr) throw TarqCoreException("The library system handle is null");
  ReplaySuspend suspend(libSys);
  libSys->core.reset();
  libSys->DropEntriesFrom(0);
  // Drawing positions describe the objects that are gone.
  libSys->vertical_positions.clear();
  libSys->horizontal_positions.clear();
  TarqInitPSys(libSys);
  return true;
}

bool TarqFree(TarqSystem* libSys) {
  if (libSys == nullptr) return true;
  if (refused_while_in_use(libSys, "TarqFree")) return false;
  if (libSys->recording) TARQ_replay_end(libSys, "  TarqFree(libSys);\n}");
  TarqDeleteLibSys(libSys);
  return true;
}

bool TarqDeleteLibSys(TarqSystem*& libSys) {
  if (libSys == nullptr) return true;
  if (refused_while_in_use(libSys, "TarqDeleteLibSys")) return false;
  if (libSys->recording) TARQ_replay_end(libSys, "  TarqDeleteLibSys(libSys);\n}");
  delete libSys;
  libSys = nullptr;
  return true;
}
