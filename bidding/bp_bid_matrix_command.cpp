// The action of "print bp_bid_matrix", registered with the command layer
// while the library loads: the bid matrices of the best-profit curves, which
// "create bp_curves" must have made first.
#include <string>

#include "bidding/bp_bid_matrices.h"
#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "commands/command_refusal.h"
#include "commands/option_codes.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"

namespace {

namespace O = option_code;

constexpr int32_t kPrintBpBidMatrix = 1146;
constexpr int kCurvesMissing = 3542;

// The words' first and last hour; none gives 0 to 0, one word that hour
// alone. A negative start is refused before the end is read.
struct HourRange {
  int first = 0;
  int last = 0;
};

HourRange read_hours(CommandCall& call) {
  HourRange range;
  TARQ_cmd_convert_int_base(TARQ_cmd_next_word(call.record), range.first);
  if (range.first < 0) throw TarqCoreException("Start time for BP bid matrix creation is negative: {:d}", range.first);
  range.last = range.first;
  TARQ_cmd_convert_int_base(TARQ_cmd_next_word(call.record), range.last);
  if (range.last < range.first) {
    throw TarqCoreException("End time {:d} for BP bid matrix creation is lower than start time {:d}", range.last,
                            range.first);
  }
  return range;
}

int print_bp_bid_matrix(CommandCall& call) {
  tarq_sys* system = call.system;
  if (!system->bp_curves_created) {
    TARQ_mess_print_mess(system, kCurvesMissing);
    return TARQ_cmd_refuse_options(call);
  }
  const HourRange hours = read_hours(call);
  const bool interpolate = call.option_given(O::kInterpolate);
  const bool merge = !interpolate && call.option_given(O::kMerge);
  bp_reduce_price_columns(system, hours.first, hours.last, interpolate, merge);
  return 0;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kPrintBpBidMatrix, print_bp_bid_matrix);
  return true;
}();

}  // namespace
