// "print pqcurves [name] [/all /original /convex /final]": chooses which PQ
// curves the curve building writes, and their file name; nothing is written
// now. The options add to what earlier calls chose.
#include <cstdint>

#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"

namespace {

constexpr int32_t kPrintPqCurves = 1034;
constexpr int32_t kOptionAll = 105;
constexpr int32_t kOptionOriginal = 140;
constexpr int32_t kOptionConvex = 275;
constexpr int32_t kOptionFinal = 276;

int print_pq_curves(CommandCall& call) {
  tarq_global_settings& settings = *call.system->settings;
  const bool all = call.option_given(kOptionAll);
  if (all || call.option_given(kOptionOriginal)) settings.print_original_pq_curves = 1;
  if (all || call.option_given(kOptionConvex)) settings.print_convex_pq_curves = 1;
  if (all || call.option_given(kOptionFinal)) settings.print_final_pq_curves = 1;
  if (const char* word = TARQ_cmd_next_word(call.record)) settings.pq_curves_name = word;
  return 0;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kPrintPqCurves, print_pq_curves);
  return true;
}();

}  // namespace
