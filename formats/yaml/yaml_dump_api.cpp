// The model as YAML text into a host buffer, by the size-query protocol.
#include <string>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "api/text_handout.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"

bool TarqDumpYamlString(TarqSystem* libSys, char* buffer, int& size, bool input_only, bool output_only,
                        bool compress_txy, bool compress_connection, bool escape_non_ascii) {
  TARQ_check_handle(libSys);
  // A dump is not a call a replay program repeats, and neither are the
  // getters the writer uses.
  ReplaySuspend suspend(libSys);
  const std::string text =
      TarqYaml::EmitToString(libSys, input_only, output_only, compress_txy, compress_connection, escape_non_ascii);
  return TARQ_hand_out_text(text, buffer, size);
}
