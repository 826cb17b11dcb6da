// The actions of "create bp_curves", "print bp_curves" and "print
// mc_curves", registered with the command layer while the library loads:
// they compute the best-profit curves of every plant after an optimisation
// and write them as the per-plant mc_ and bp_ files or as one MCcurves file.
#include <optional>
#include <string>

#include <fmt/format.h>

#include "api/kept_outputs.h"
#include "bidding/best_profit/bp_command_range.h"
#include "bidding/best_profit/bp_curve_files.h"
#include "bidding/best_profit/bp_curve_run.h"
#include "bidding/best_profit/efficiency_curve_check.h"
#include "bidding/best_profit/mccurves_file.h"
#include "bidding/best_profit/ref_prod_schedules.h"
#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/description_mode.h"
#include "objects/generator/unit_preparation.h"
#include "reports/report_file.h"

namespace {

constexpr int32_t kPrintMcCurves = 1060;
constexpr int32_t kPrintBpCurves = 1109;
constexpr int32_t kCreateBpCurves = 1155;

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

// A plant and step without a running point is reported (3535) and keeps an
// empty curve while every other is made: the command that computed the
// curves then answers with that error, the curves it could make kept.
int computation_status(const tarq_sys* system, int errors_before) {
  return TARQ_mess_errors_printed(system) > errors_before ? kMessageKindDiagnosisError : 0;
}

bool prod_from_ref_prod(const tarq_sys* system) { return system->settings->prod_from_ref_prod == 1; }

// The model's curves are stored by step alone, so they hold one scenario:
// the last. Its curves are computed once; every other scenario gives only
// its reference production.
void compute_curves(tarq_sys* system, BpHourRange range) {
  check_turb_eff_curves(system);
  const int last = scenario_count(system) - 1;
  for (int s = 0; s <= last; ++s) {
    if (prod_from_ref_prod(system)) bp_fill_unscheduled_production(system, s);
    if (s < last) {
      bp_store_reference_productions(system, range.first, range.last, s);
    } else {
      bp_compute_all_plants(system, range.first, range.last, s, system->settings->bp_min_points);
    }
  }
  system->bp_curves_created = true;
}

// The MCcurves file of every scenario, each its own with several; the
// dynamic water values serve unless the optimisation runs in full mode.
// Returns the first failure.
int write_mccurves_per_scenario(tarq_sys* system, const std::string& name, int first, int last) {
  for (int s = 0; s < scenario_count(system); ++s) {
    if (prod_from_ref_prod(system)) bp_fill_unscheduled_production(system, s);
    const std::string path = TARQ_scenario_file_name(system, name, s);
    if (const int status = write_mccurves_xml(system, path, first, last, s, !TARQ_is_full_mode(system)); status != 0) {
      return status;
    }
  }
  return 0;
}

// Sets "bp_mode" for a computation and back when it ends.
class BpModeFor {
 public:
  BpModeFor(tarq_global_settings& settings, int mode) : settings_(settings), kept_(settings.bp_mode) {
    settings.bp_mode = mode;
  }
  BpModeFor(const BpModeFor&) = delete;
  BpModeFor& operator=(const BpModeFor&) = delete;
  ~BpModeFor() { settings_.bp_mode = kept_; }

 private:
  tarq_global_settings& settings_;
  int kept_;
};

// The mc_ and bp_ files of every scenario. With several scenarios each
// scenario's curves are computed right before its files are written, in
// `mode` (the mode the kept curves were created in), so that every file
// holds its own scenario's curves; the last scenario's stay on the model,
// as after "create bp_curves".
int write_curve_files_per_scenario(tarq_sys* system, BpHourRange range, int mode) {
  const bool several = scenario_count(system) > 1;
  int status = 0;
  for (int s = 0; s < scenario_count(system); ++s) {
    if (prod_from_ref_prod(system)) bp_fill_unscheduled_production(system, s);
    if (several) {
      const BpModeFor creation_mode(*system->settings, mode);
      bp_compute_all_plants(system, range.first, range.last, s, system->settings->bp_min_points);
    }
    status = TARQ_worst_status(status, write_mc_curves_xml(system, range.first, range.last, s));
    status = TARQ_worst_status(status, write_bp_curves_xml(system, range.first, range.last, s));
  }
  return status;
}

// The refusal of a curve command run before any optimisation.
std::optional<int> refused_without_results(tarq_sys* system, const char* command) {
  if (TARQ_has_optimisation_results(system)) return std::nullopt;
  return TARQ_refuse_without_results(system, command);
}

// The MCcurves file needs a name: message 3541 and its kind without one.
std::optional<int> refused_without_name(tarq_sys* system, const std::string& name, const char* command) {
  if (!name.empty()) return std::nullopt;
  const std::string text = fmt::format("{:s}: the MCcurves file needs a file name", command);
  return TARQ_mess_print_mess(system, kMessageErrorText, text.c_str());
}

// The words are read first, so that words that cannot be used are refused
// as such; a model without results is refused next, before anything is set.
int create_bp_curves(CommandCall& call) {
  tarq_sys* system = call.system;
  const std::optional<BpHourRange> range = bp_read_hour_range(call, kCreateTexts);
  if (!range) return 0;
  if (const auto refused = refused_without_results(system, "create bp_curves")) return *refused;
  const OwnershipScaledScope owned_share(system);
  apply_curve_options(call);
  const int errors_before = TARQ_mess_errors_printed(system);
  compute_curves(system, *range);
  return computation_status(system, errors_before);
}

std::string token_word(CommandCall& call) {
  std::string token;
  TARQ_cmd_convert_token(call.system, call.id, TARQ_cmd_next_word(call.record), token);
  return token;
}

int print_bp_curves(CommandCall& call) {
  tarq_sys* system = call.system;
  const std::optional<BpHourRange> words = bp_read_hour_range(call, kPrintTexts);
  if (!words) return 0;
  const BpHourRange range = *words;
  const std::string mc_name = token_word(call);
  if (const auto refused = refused_without_results(system, "print bp_curves")) return *refused;
  // Curve files are written per plant: without plants the command would
  // succeed without writing.
  if (system->object_tables.plants.count < 1) {
    return TARQ_refuse_nothing_to_write(system, "print bp_curves", "the model has no plants");
  }
  const bool mc_format = call.option_given(kMcFormatOption);
  if (mc_format) {
    if (const auto refused = refused_without_name(system, mc_name, "print bp_curves /mc_format")) return *refused;
  }
  // Curves created before keep the mode they were created in.
  const int created_mode = system->settings->bp_mode;
  const bool created_before = system->bp_curves_created;
  if (!system->bp_curves_created) {
    TARQ_mess_print_mess(system, kMessageFutureDeprecation,
                         "The command create bp_curves must be called to create the BP curves before they are "
                         "printed in the future");
  }
  // The curves of a part-owned plant are those of its share, as planned.
  const OwnershipScaledScope owned_share(system);
  apply_curve_options(call);
  const int errors_before = TARQ_mess_errors_printed(system);
  const bool computed_per_scenario = !mc_format && scenario_count(system) > 1;
  if (!system->bp_curves_created && !computed_per_scenario) compute_curves(system, range);
  system->bp_curves_created = true;
  if (mc_format) {
    const int status = write_mccurves_per_scenario(system, mc_name, range.first, range.last);
    return TARQ_worst_status(status, computation_status(system, errors_before));
  }
  // The files of several scenarios are computed scenario by scenario; curves
  // created before stay as they were created (a report changes nothing
  // stored). Before any, the command creates them, as it says.
  std::optional<KeptOutputs> created;
  if (created_before && computed_per_scenario && system->lib_system != nullptr) created.emplace(*system->lib_system);
  const int status =
      write_curve_files_per_scenario(system, range, created_before ? created_mode : system->settings->bp_mode);
  if (created) created->restore();
  return TARQ_worst_status(status, computation_status(system, errors_before));
}

// The file name first, then the first and last step, unchecked.
int print_mc_curves(CommandCall& call) {
  tarq_sys* system = call.system;
  const std::string name = token_word(call);
  const std::optional<BpHourRange> steps = bp_read_step_range(call);
  if (!steps) return 0;
  if (const auto refused = refused_without_results(system, "print mc_curves")) return *refused;
  if (const auto refused = refused_without_name(system, name, "print mc_curves")) return *refused;
  const OwnershipScaledScope owned_share(system);
  return write_mccurves_per_scenario(system, name, steps->first, steps->last);
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kCreateBpCurves, create_bp_curves);
  TARQ_cmd_register_action(kPrintBpCurves, print_bp_curves);
  TARQ_cmd_register_action(kPrintMcCurves, print_mc_curves);
  return true;
}();

}  // namespace
