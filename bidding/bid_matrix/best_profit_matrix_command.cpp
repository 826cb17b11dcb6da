// The action of "print bp_bid_matrix", registered with the command layer
// while the library loads: the bid matrices of the best-profit curves, which
// "create bp_curves" must have made first.
#include <algorithm>
#include <optional>
#include <string>

#include "bidding/bid_matrix/best_profit_matrices.h"
#include "bidding/best_profit/bp_command_range.h"
#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "commands/command_refusal.h"
#include "commands/option_codes.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "reports/report_file.h"

namespace {

namespace O = option_code;

constexpr int32_t kPrintBpBidMatrix = 1146;

constexpr BpRangeTexts kBidMatrixTexts{"Start time for BP bid matrix creation is negative: {:d}",
                                       "End time {:d} for BP bid matrix creation is lower than start time {:d}"};

// Without results of the model now loaded there is nothing to bid: the
// command fails as the other bid commands do (message 3541), before it looks
// for the curves, which a run that failed or a model read since leaves to
// no plan.
int print_bp_bid_matrix(CommandCall& call) {
  tarq_sys* system = call.system;
  if (!TARQ_has_optimisation_results(system)) return TARQ_refuse_without_results(system, "print bp_bid_matrix");
  if (!system->bp_curves_created) {
    TARQ_mess_print_mess(system, kMessageBestProfitCurvesMissing);
    return TARQ_cmd_refuse_options(call, "the best-profit curves have not been created");
  }
  const std::optional<BpHourRange> hours = bp_read_hour_range(call, kBidMatrixTexts);
  if (!hours) return 0;
  const bool interpolate = call.option_given(O::kInterpolate);
  const bool merge = !interpolate && call.option_given(O::kMerge);
  int status = 0;
  if (interpolate && call.option_given(O::kMerge)) {
    status = TARQ_mess_print_mess(system, kMessageDiagnosisWarningText,
                                  "print bp_bid_matrix: /interpolate and /merge were both given; the prices are "
                                  "interpolated, /merge is not used");
  }
  return std::max(status, bp_reduce_price_columns(system, hours->first, hours->last, interpolate, merge));
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kPrintBpBidMatrix, print_bp_bid_matrix);
  return true;
}();

}  // namespace
