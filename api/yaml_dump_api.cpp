// The model as YAML text into a host buffer, by the size-query protocol.
#include <cstring>
#include <limits>
#include <string>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/tarq_core_exception.h"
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
  if (text.size() >= static_cast<size_t>(std::numeric_limits<int>::max())) {
    throw TarqCoreException("The YAML text of {:d} bytes is too long to be handed out", text.size());
  }
  const int needed = static_cast<int>(text.size()) + 1;
  if (buffer == nullptr) {
    size = needed;
    return true;
  }
  if (size < needed) {
    size = needed;
    return false;
  }
  std::memcpy(buffer, text.c_str(), static_cast<size_t>(needed));
  return true;
}
