/*
 * Prints a message at most once per counter and folds its kind into the system's run status.
 */
#include "objects/generator/report_once.h"

#include <cstdarg>

#include "core/messages/messages.h"
#include "core/tarq_sys.h"

bool TARQ_print_once(tarq_sys* system, int& counter, int number, ...) {
  if (counter != 0) return false;
  // Counted before printing, so a message whose printing throws is not tried again.
  ++counter;
  std::va_list args;
  va_start(args, number);
  int kind = 0;
  // The argument list must be ended on the throwing path too.
  try {
    kind = TARQ_mess_vprint_mess(system, number, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  system->run_status = TARQ_worst_status(system->run_status, kind);
  return true;
}
