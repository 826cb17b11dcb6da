/*
 * Refuses every model: it leaves one error and no warnings in the counts and returns the status of
 * the printed message.
 */
#include "formats/ascii/ascii_model_reader.h"

#include "core/messages.h"

int TARQ_read_ascii_model(tarq_sys* sys, std::FILE* /*input*/, int& errors, int& warnings) {
  errors = 0;
  warnings = 0;
  ++errors;
  return TARQ_mess_print_mess(sys, 3535, "The ASCII model cannot be read: the ASCII model reader is not available yet");
}
