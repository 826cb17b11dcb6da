/*
 * Gathers the outcome of a keyword section in a BlockResult. count_message adds one printed
 * message and add_block_result a finished part, both keeping the worst status so far; the time
 * axis check and section_error report through count_message.
 */
#include "formats/ascii/ascii_section_support.h"

#include <string>

#include "core/global_settings.h"
#include "core/messages.h"
#include "core/tarq_sys.h"
#include "core/time_resolution.h"

namespace {

constexpr int kTimeFirst = 3493;
constexpr int kCarrierError = 3535;

}  // namespace

void count_message(BlockResult& result, int kind, bool error) {
  if (error) ++result.errors;
  else if (kind == 2 || kind == 3) ++result.warnings;
  result.status = TARQ_worst_status(result.status, kind);
}

void add_block_result(BlockResult& total, const BlockResult& part) {
  total.errors += part.errors;
  total.warnings += part.warnings;
  total.status = TARQ_worst_status(total.status, part.status);
}

// Only the status decides, not the error count: a block with counted errors and status 4 still
// passes.
bool block_succeeded(const BlockResult& result) { return result.status != 1 && result.status != 5; }

bool section_has_time_axis(tarq_sys* sys, BlockResult& result) {
  if (!sys->time_resolution && sys->settings && sys->settings->time_resolution) {
    sys->set_time_resolution(sys->settings->start_time, sys->settings->end_time);
  }
  // Tested again because the axis may just have been built from the settings.
  if (sys->time_resolution) return true;
  count_message(result, TARQ_mess_print_mess(sys, kTimeFirst), true);
  return false;
}

void section_error(tarq_sys* sys, std::string_view text, BlockResult& result) {
  // A string_view need not end in a null character, which c_str() guarantees for the message call.
  const std::string owned(text);
  count_message(result, TARQ_mess_print_mess(sys, kCarrierError, owned.c_str()), true);
}
