// The actions of "create bp_curves", "print bp_curves" and "print
// mc_curves", registered with the command layer while the library loads:
// they compute the best-profit curves of every plant after an optimisation
// and write them as the per-plant mc_ and bp_ files or as one MCcurves file.
#include <optional>
#include <string>

#include <fmt/format.h>

#include "bidding/bp_command_range.h"
#include "bidding/bp_curve_files.h"
#include "bidding/bp_curve_run.h"
#include "bidding/efficiency_curve_check.h"
#include "bidding/mccurves_file.h"
#include "bidding/ref_prod_schedules.h"
#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "lp/description_mode.h"

namespace {

constexpr int32_t kPrintMcCurves = 1060;
constexpr int32_t kPrintBpCurves = 1109;
constexpr int32_t kCreateBpCurves = 1155;
constexpr int kFutureDeprecation = 1240;

// Option codes of the command table.
constexpr int32_t kDischargeOption = 109;
constexpr int32_t kProductionOption = 117;
constexpr int32_t kOperationOption = 266;
constexpr int32_t kMcFormatOption = 293;
constexpr int32_t kMarketRefMcOption = 318;
constexpr int32_t kNoVerticalStepOption = 321;
constexpr int32_t kCombUploadOption = 324;

constexpr BpRangeTexts kCreateTexts{"Start time for BP curve creation is negative: {:d}",
                                    "End time {:d} for BP curve creation is lower than start time {:d}"};
constexpr BpRangeTexts kPrintTexts{"Start time for printing BP curves is negative: {:d}",
                                   "End time {:d} for printing BP curves is lower than start time {:d}"};

int scenario_count(const tarq_sys* system) { return static_cast<int>(system->scenarios.size()); }

// The options of both curve commands, in the order they act: /comb_upload
// wins over /operation, and /no_vertical_step is never set back.
void apply_curve_options(CommandCall& call) {
  tarq_sys* system = call.system;
  tarq_global_settings& settings = *system->settings;
  if (call.option_given(kMarketRefMcOption)) settings.bp_ref_mc_from_market = 1;
  if (call.option_given(kNoVerticalStepOption)) settings.bp_no_vertical_step = 1;
  settings.bp_mode = 0;
  if (call.option_given(kOperationOption)) settings.bp_mode = 1;
  if (call.option_given(kCombUploadOption)) settings.bp_mode = 2;
  if (call.option_given(kDischargeOption)) settings.bp_print_discharge = 1;
  if (call.option_given(kProductionOption)) {
    for (int s = 0; s < scenario_count(system); ++s) bp_schedule_from_result_production(system, s);
  }
}

bool prod_from_ref_prod(const tarq_sys* system) { return system->settings->prod_from_ref_prod == 1; }

void compute_curves(tarq_sys* system, BpHourRange range) {
  check_turb_eff_curves(system);
  for (int s = 0; s < scenario_count(system); ++s) {
    if (prod_from_ref_prod(system)) bp_fill_unscheduled_production(system, s);
    bp_compute_all_plants(system, range.first, range.last, s, system->settings->bp_min_points);
  }
  system->bp_curves_created = true;
}

// The MCcurves file of every scenario; the dynamic water values serve
// unless the optimisation runs in full mode. Returns the first failure.
int write_mccurves_per_scenario(tarq_sys* system, const std::string& name, int first, int last) {
  for (int s = 0; s < scenario_count(system); ++s) {
    if (prod_from_ref_prod(system)) bp_fill_unscheduled_production(system, s);
    if (const int status = write_mccurves_xml(system, name, first, last, s, !TARQ_is_full_mode(system));
        status != 0) {
      return status;
    }
  }
  return 0;
}

int create_bp_curves(CommandCall& call) {
  tarq_sys* system = call.system;
  TARQ_set_gravity(system->settings->gravity);
  const std::optional<BpHourRange> range = bp_read_hour_range(call, kCreateTexts);
  if (!range) return 0;
  apply_curve_options(call);
  compute_curves(system, *range);
  return 0;
}

std::string token_word(CommandCall& call) {
  std::string token;
  TARQ_cmd_convert_token(call.system, call.id, TARQ_cmd_next_word(call.record), token);
  return token;
}

int print_bp_curves(CommandCall& call) {
  tarq_sys* system = call.system;
  TARQ_set_gravity(system->settings->gravity);
  if (!system->bp_curves_created) {
    TARQ_mess_print_mess(system, kFutureDeprecation,
                         "The command create bp_curves must be called to create the BP curves before they are "
                         "printed in the future");
  }
  const std::optional<BpHourRange> words = bp_read_hour_range(call, kPrintTexts);
  if (!words) return 0;
  const BpHourRange range = *words;
  const std::string mc_name = token_word(call);
  apply_curve_options(call);
  if (!system->bp_curves_created) compute_curves(system, range);
  if (call.option_given(kMcFormatOption)) return write_mccurves_per_scenario(system, mc_name, range.first, range.last);
  for (int s = 0; s < scenario_count(system); ++s) {
    if (prod_from_ref_prod(system)) bp_fill_unscheduled_production(system, s);
    write_mc_curves_xml(system, range.first, range.last, s);
    write_bp_curves_xml(system, range.first, range.last, s);
  }
  return 0;
}

// The file name first, then the first and last step, unchecked.
int print_mc_curves(CommandCall& call) {
  const std::string name = token_word(call);
  const std::optional<BpHourRange> steps = bp_read_step_range(call);
  if (!steps) return 0;
  return write_mccurves_per_scenario(call.system, name, steps->first, steps->last);
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kCreateBpCurves, create_bp_curves);
  TARQ_cmd_register_action(kPrintBpCurves, print_bp_curves);
  TARQ_cmd_register_action(kPrintMcCurves, print_mc_curves);
  return true;
}();

}  // namespace
