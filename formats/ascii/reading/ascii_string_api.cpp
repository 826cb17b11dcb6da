// The exported read of the model text handed over by the host, through the
// ASCII model reader.
#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "formats/ascii/reading/ascii_model_reader.h"
#include "include/tarq_lib_interface.h"

namespace {

// Empties the model text when a read of it ends, also when the reader
// throws: the next text handed over starts afresh instead of a later read
// resuming in the middle of this one.
class ModelTextConsumed {
 public:
  explicit ModelTextConsumed(tarq_sys& sys) : sys_(sys) {}
  ~ModelTextConsumed() {
    sys_.model_text.clear();
    sys_.model_text_position = 0;
  }
  ModelTextConsumed(const ModelTextConsumed&) = delete;
  ModelTextConsumed& operator=(const ModelTextConsumed&) = delete;

 private:
  tarq_sys& sys_;
};

}  // namespace

bool TarqReadAsciiStringFile(TarqSystem* libSys) {
  TARQ_replay_write(libSys, "  TarqReadAsciiStringFile(libSys);\n");
  TARQ_check_handle(libSys);
  tarq_sys& sys = *libSys->core;
  // Nothing handed over is nothing read.
  if (sys.model_text.empty()) {
    TARQ_refuse_call(libSys, "TarqReadAsciiStringFile: no model text has been handed over with TarqSetAsciiFileString");
    return false;
  }
  const ModelTextConsumed consumed(sys);
  int errors = 0;
  int warnings = 0;
  // A reader status of 4 or 5 means the model was not read as given.
  return TARQ_read_ascii_model(&sys, nullptr, errors, warnings) < 4;
}
