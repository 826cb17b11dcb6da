#include "commands/command_executor.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "api/tarq_lib_system.h"
#include "commands/command_decoder.h"
#include "commands/command_actions.h"
#include "commands/command_families.h"
#include "commands/command_number_word.h"
#include "commands/command_option_rules.h"
#include "commands/command_record.h"
#include "commands/command_refusal.h"
#include "commands/command_row_lookup.h"
#include "commands/command_table.h"
#include "commands/option_codes.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "core/values/number_text.h"

bool CommandCall::option_given(int32_t option) const { return TARQ_cmd_has_option(record, option); }

namespace {

enum class CommandFamily {
  kDeprecation,
  kIndividualPenalty,
  kIndividualEndpenalty,
  kSettingSwitch,
  kSettingValue,
  kRunModel,
  kLogSolver,
  kResultOutput,
  kBidding,
  kPenaltyReserve,
};

struct CommandDispatchRow {
  int32_t id;
  CommandFamily family;
};

struct DeprecationRow {
  int32_t id;
  int message;
  std::string_view text;
};

// Every code with an action and its family. Codes the command table does not
// hold (1045, 1083, 1092, 1094, 1095, 1117, 1119, 1120) come only through
// definition files of the decoder. "set epsilon" (218) changes nothing and
// says so, as the deprecated commands do.
// clang-format off
constexpr CommandDispatchRow kDispatch[] = {
    { 218, CommandFamily::kDeprecation},           // set epsilon
    { 290, CommandFamily::kDeprecation},           // data
    {1001, CommandFamily::kResultOutput},          // return simres
    {1003, CommandFamily::kRunModel},              // start sim
    {1004, CommandFamily::kDeprecation},           // send time
    {1005, CommandFamily::kRunModel},              // quit
    {1007, CommandFamily::kRunModel},              // read model
    {1008, CommandFamily::kRunModel},              // set code
    {1009, CommandFamily::kSettingSwitch},         // set ramping
    {1010, CommandFamily::kSettingSwitch},         // set method
    {1012, CommandFamily::kResultOutput},          // print model
    {1013, CommandFamily::kSettingSwitch},         // set test
    {1014, CommandFamily::kLogSolver},             // log file
    {1015, CommandFamily::kPenaltyReserve},        // penalty flag
    {1016, CommandFamily::kPenaltyReserve},        // penalty cost
    {1017, CommandFamily::kRunModel},              // add model
    {1018, CommandFamily::kSettingSwitch},         // set optbasis
    {1019, CommandFamily::kSettingValue},          // read optbasis
    {1020, CommandFamily::kSettingValue},          // save optbasis
    {1021, CommandFamily::kResultOutput},          // save case
    {1022, CommandFamily::kResultOutput},          // save tables
    {1025, CommandFamily::kResultOutput},          // save series
    {1026, CommandFamily::kRunModel},              // expand window
    {1027, CommandFamily::kSettingValue},          // set timelimit
    {1028, CommandFamily::kDeprecation},           // set presim
    {1029, CommandFamily::kSettingValue},          // set mipgap
    {1030, CommandFamily::kIndividualPenalty},     // individual penalty
    {1031, CommandFamily::kIndividualEndpenalty},  // individual endpenalty
    {1032, CommandFamily::kResultOutput},          // save xmlseries
    {1033, CommandFamily::kRunModel},              // test case
    {1034, CommandFamily::kResultOutput},          // print pqcurves
    {1035, CommandFamily::kSettingValue},          // set nseg
    {1037, CommandFamily::kSettingSwitch},         // save tunnelloss
    {1038, CommandFamily::kSettingValue},          // set nodelog
    {1039, CommandFamily::kSettingSwitch},         // set contiffeassol
    {1040, CommandFamily::kSettingValue},          // set water_value
    {1041, CommandFamily::kSettingSwitch},         // print result
    {1042, CommandFamily::kSettingValue},          // set time_delay_unit
    {1043, CommandFamily::kSettingValue},          // set extra_file
    {1044, CommandFamily::kSettingSwitch},         // set universal_mip
    {1045, CommandFamily::kResultOutput},
    {1046, CommandFamily::kSettingValue},          // set inteps
    {1048, CommandFamily::kDeprecation},           // lose spill
    {1050, CommandFamily::kSettingSwitch},         // set newgate
    {1051, CommandFamily::kLogSolver},             // set silent
    {1052, CommandFamily::kLogSolver},             // set xmllog
    {1053, CommandFamily::kSettingSwitch},         // set dyn_seg
    {1054, CommandFamily::kSettingValue},          // set mip_nseg
    {1055, CommandFamily::kSettingSwitch},         // set universal_affinity
    {1056, CommandFamily::kSettingValue},          // set capacity
    {1057, CommandFamily::kSettingValue},          // set mipprogress
    {1058, CommandFamily::kSettingValue},          // set gravity
    {1059, CommandFamily::kResultOutput},          // set rsv_storage
    {1060, CommandFamily::kBidding},               // print mc_curves
    {1061, CommandFamily::kSettingValue},          // set dyn_flex_mip
    {1063, CommandFamily::kSettingValue},          // set max_num_threads
    {1064, CommandFamily::kSettingSwitch},         // set parallel_mode
    {1072, CommandFamily::kSettingSwitch},         // set merge
    {1073, CommandFamily::kSettingValue},          // set headopt_feedback
    {1074, CommandFamily::kSettingValue},          // set reserve_min_capacity
    {1075, CommandFamily::kSettingSwitch},         // set scale_mode
    {1076, CommandFamily::kSettingSwitch},         // set bypass_loss
    {1077, CommandFamily::kSettingValue},          // set fcr_n_band
    {1078, CommandFamily::kSettingValue},          // set fcr_d_band
    {1079, CommandFamily::kSettingSwitch},         // set delay_valuation
    {1080, CommandFamily::kLogSolver},             // set solver
    {1082, CommandFamily::kSettingSwitch},         // set tuning
    {1083, CommandFamily::kSettingValue},
    {1084, CommandFamily::kSettingValue},          // set gen_turn_off_limit
    {1085, CommandFamily::kRunModel},              // start tarqsim
    {1086, CommandFamily::kResultOutput},          // save optres_for_tarqsim
    {1087, CommandFamily::kResultOutput},          // save tarqsimseries
    {1088, CommandFamily::kResultOutput},          // return tarqsimres
    {1089, CommandFamily::kResultOutput},          // save xmltarqsimseries
    {1090, CommandFamily::kSettingValue},          // set simtimestep
    {1091, CommandFamily::kDeprecation},           // set mix_cut_vv
    {1092, CommandFamily::kSettingValue},
    {1093, CommandFamily::kSettingValue},          // set reserve_schedule_penalty_cost
    {1094, CommandFamily::kSettingValue},
    {1095, CommandFamily::kSettingValue},
    {1096, CommandFamily::kPenaltyReserve},        // set reserve_ramping_cost
    {1097, CommandFamily::kResultOutput},          // return scenario_result_table
    {1098, CommandFamily::kSettingValue},          // set com_dec_period
    {1099, CommandFamily::kDeprecation},           // set iteration_gap
    {1100, CommandFamily::kSettingSwitch},         // set power_head_optimization
    {1101, CommandFamily::kSettingSwitch},         // set fcr_n_equality_flag
    {1102, CommandFamily::kSettingSwitch},         // set xml_system_name
    {1103, CommandFamily::kSettingValue},          // set reserve_slack_cost
    {1104, CommandFamily::kSettingSwitch},         // set startup_cost_printout
    {1105, CommandFamily::kSettingValue},          // set reserve_penalty_cost
    {1106, CommandFamily::kBidding},               // print bid_matrix
    {1107, CommandFamily::kBidding},               // interpolate bid_matrix
    {1108, CommandFamily::kSettingSwitch},         // set linear_startup
    {1109, CommandFamily::kBidding},               // print bp_curves
    {1110, CommandFamily::kSettingSwitch},         // set duals_from_mip
    {1111, CommandFamily::kSettingSwitch},         // set bid_aggregation_level
    {1113, CommandFamily::kSettingSwitch},         // set safe_mode
    {1114, CommandFamily::kSettingSwitch},         // set ownership_scaling
    {1115, CommandFamily::kSettingSwitch},         // set stop_cost_from_start_cost
    {1117, CommandFamily::kSettingSwitch},
    {1118, CommandFamily::kSettingSwitch},         // set prod_from_ref_prod
    {1119, CommandFamily::kSettingValue},
    {1120, CommandFamily::kSettingValue},
    {1122, CommandFamily::kSettingSwitch},         // set simple_pq_recovery
    {1123, CommandFamily::kSettingSwitch},         // set plant_uploading
    {1124, CommandFamily::kSettingSwitch},         // set lp_info
    {1125, CommandFamily::kSettingSwitch},         // set sim_schedule_correction
    {1126, CommandFamily::kSettingSwitch},         // set pump_head_optimization
    {1127, CommandFamily::kRunModel},              // ignore data
    {1128, CommandFamily::kSettingSwitch},         // set dyn_juncloss
    {1129, CommandFamily::kSettingSwitch},         // save pq_curves
    {1130, CommandFamily::kRunModel},              // reset ownership
    {1131, CommandFamily::kSettingSwitch},         // set overflow_cut_description
    {1132, CommandFamily::kSettingSwitch},         // set plant_unbalance_recommit
    {1133, CommandFamily::kSettingSwitch},         // set initial_reservoir
    {1134, CommandFamily::kSettingSwitch},         // set mip_progress_log
    {1135, CommandFamily::kResultOutput},          // print yaml
    {1136, CommandFamily::kSettingValue},          // set pump_turn_off_limit
    {1137, CommandFamily::kSettingValue},          // set droop_discretization_limit
    {1138, CommandFamily::kSettingSwitch},         // set build_original_pq_curves_by_discharge_limits
    {1139, CommandFamily::kSettingSwitch},         // set universal_overflow_mip
    {1140, CommandFamily::kRunModel},              // reset lp_model
    {1141, CommandFamily::kSettingSwitch},         // set rr_up_schedule_slack_flag
    {1142, CommandFamily::kSettingValue},          // set droop_cost_exponent
    {1143, CommandFamily::kSettingValue},          // set droop_ref_value
    {1144, CommandFamily::kRunModel},              // set lp_row
    {1145, CommandFamily::kRunModel},              // set lp_var
    {1146, CommandFamily::kBidding},               // print bp_bid_matrix
    {1147, CommandFamily::kSettingValue},          // set ramp_scale_factor
    {1148, CommandFamily::kSettingSwitch},         // set recommit
    {1149, CommandFamily::kSettingValue},          // set rsv_hard_limit_penalty_cost
    {1150, CommandFamily::kRunModel},              // read yaml
    {1151, CommandFamily::kPenaltyReserve},        // set reserve_activation_penalty_cost
    {1152, CommandFamily::kPenaltyReserve},        // set reserve_activation_time
    {1153, CommandFamily::kPenaltyReserve},        // set reserve_activation_factor
    {1154, CommandFamily::kSettingValue},          // set reserve_tactical_activation_cost_scaling
    {1155, CommandFamily::kBidding},               // create bp_curves
    {1156, CommandFamily::kResultOutput},          // print ascii
    {1157, CommandFamily::kSettingSwitch},         // set universal_river_mip
    {1158, CommandFamily::kSettingSwitch},         // set plant_max_prod_reserve_strategy
    {1159, CommandFamily::kSettingSwitch},         // set plant_min_prod_reserve_strategy
    {1160, CommandFamily::kSettingSwitch},         // set universal_strict_pq_uploading
    {1161, CommandFamily::kSettingSwitch},         // activate online_optimization
};

constexpr DeprecationRow kDeprecations[] = {
    { 218, kMessageDeprecation, "The command 'set epsilon' has no effect"},
    { 290, kMessageFutureDeprecation, "The command 'data' is deprecated and will cause an error in a future version"},
    {1004, kMessageDeprecation, "The 'send time' command is deprecated"},
    {1028, kMessageDeprecation, "The command 'set presim' is deprecated and will cause an error in a future version"},
    {1048, kMessageDeprecation, "The command 'lose spill' is deprecated and will cause an error in a future version"},
    {1091, kMessageFutureDeprecation, "The command 'set mix_cut_vv' is deprecated and will cause an error in a future version"},
    {1099, kMessageFutureDeprecation, "The command 'set iteration_gap' is deprecated and will cause an error in a future version"},
};
// clang-format on

// A line of a command file with an option its command does not take is
// refused naming the option, as the command entry of the interface refuses
// it: the pending error "Unknown option: ... for command: ...". cd_decode
// records such an option (error 900) and still answers 0; an option typed to
// a command without parameters it ignores without even recording that. Either
// line is refused like one that does not decode, instead of running without
// the option.
int refuse_unknown_option(tarq_sys* system, const CdDecodedLine& decoded) {
  const std::string text = TARQ_unknown_option_text(TARQ_cmd_quoted_line(decoded.unknown_option.c_str()),
                                                    TARQ_command_name(decoded.code));
  return TARQ_mess_set_mess(system, kMessageErrorText, text.c_str());
}

constexpr int32_t kLoseSpill = 1048;

bool names_an_object(const tarq_lib_system& lib, std::string_view name) {
  return std::any_of(lib.objects.begin(), lib.objects.end(),
                     [&](const auto& entry) { return entry != nullptr && entry->name == name; });
}

// "lose spill" changes nothing any more, but a name it is given that no
// object of the model has is refused all the same: a mistyped or stale name
// would otherwise pass unseen.
void refuse_unknown_names(CommandCall& call) {
  if (call.system->lib_system == nullptr) return;
  for (const char* word = TARQ_cmd_next_word(call.record); word != nullptr; word = TARQ_cmd_next_word(call.record)) {
    if (!names_an_object(*call.system->lib_system, word)) {
      TARQ_cmd_refuse_word(call, word, "names no object of the model", "nothing changes", true);
    }
  }
}

int print_deprecation(CommandCall& call) {
  for (const DeprecationRow& row : kDeprecations) {
    if (row.id == call.id) TARQ_mess_print_mess(call.system, row.message, std::string(row.text).c_str());
  }
  if (call.id == kLoseSpill) refuse_unknown_names(call);
  return 0;
}

int run_action(CommandCall& call, CommandFamily family) {
  switch (family) {
    case CommandFamily::kDeprecation: return print_deprecation(call);
    case CommandFamily::kIndividualPenalty: return TARQ_cmd_individual_penalty(call.system, call.record);
    case CommandFamily::kIndividualEndpenalty: return TARQ_cmd_individual_endpenalty(call.system, call.record);
    case CommandFamily::kSettingSwitch: return TARQ_cmd_setting_switches(call);
    case CommandFamily::kSettingValue: return TARQ_cmd_setting_values(call);
    case CommandFamily::kRunModel: return TARQ_cmd_run_and_model(call);
    case CommandFamily::kLogSolver: return TARQ_cmd_log_and_solver(call);
    case CommandFamily::kResultOutput: return TARQ_cmd_result_output(call);
    case CommandFamily::kBidding: return TARQ_cmd_bidding(call);
    case CommandFamily::kPenaltyReserve: return TARQ_cmd_penalty_and_reserve(call);
  }
  return 0;
}

// The command's action with its word checks; the worst status.
int run_decoded(CommandCall& call) {
  const CommandDispatchRow* action = find_command_row<CommandDispatchRow>(kDispatch, call.id);
  if (action == nullptr) return 0;
  if (const std::optional<int> refused = TARQ_cmd_check_options_and_words(call)) return *refused;
  const int status = run_action(call, action->family);
  return TARQ_worst_status(status, call.word_status);
}

}  // namespace

bool TARQ_cmd_only_sets(int32_t code, const std::function<bool(int32_t)>& option_given) {
  constexpr int32_t kSetCode = 1008;
  constexpr int32_t kSetSolver = 1080;
  constexpr int32_t kPrintPqCurves = 1034;
  if (code == kSetCode) return option_given(option_code::kHead);
  if (code == kSetSolver || code == kPrintPqCurves) return true;
  const CommandDispatchRow* row = find_command_row<CommandDispatchRow>(kDispatch, code);
  if (row == nullptr) return false;
  switch (row->family) {
    case CommandFamily::kSettingSwitch:
    case CommandFamily::kSettingValue:
    case CommandFamily::kPenaltyReserve:
    case CommandFamily::kIndividualPenalty:
    case CommandFamily::kIndividualEndpenalty: return true;
    default: return false;
  }
}

void TARQ_cmd_without_action(const CommandCall& call) {
  throw TarqCoreException("Command '{:s}' reached the executor without an action for its code {:d}",
                          TARQ_command_name(call.id), call.id);
}

bool TARQ_cmd_has_action(int32_t code) {
  const CommandDispatchRow* row = find_command_row<CommandDispatchRow>(kDispatch, code);
  if (row == nullptr) return false;
  switch (row->family) {
    case CommandFamily::kResultOutput:
    case CommandFamily::kBidding: return TARQ_cmd_action_registered(code);
    case CommandFamily::kRunModel: return TARQ_cmd_run_model_acts_itself(code) || TARQ_cmd_action_registered(code);
    default: return true;
  }
}

int TARQ_execute_command(tarq_sys* system, const char* line, int* quit_requested, int interactive, int batch,
                         int extra_data, CommandRecord* record) {
  if (system == nullptr) throw TarqCoreException("The command executor has no system object");
  // The handle's own gravity is the one in force while its command runs.
  const GravityScope gravity(system->settings != nullptr ? system->settings->gravity : TARQ_get_gravity());
  const SystemInUse in_use(system->use);
  int quit_flag = 0;
  int* quit = quit_requested != nullptr ? quit_requested : &quit_flag;
  *quit = 0;
  CommandCall call{system, line, record, quit, interactive, batch, extra_data, 0};
  // A decoded line is kept among the executed commands while it runs, and
  // only when it worked.
  tarq_lib_system* lib = record == nullptr && line != nullptr ? system->lib_system : nullptr;
  std::optional<size_t> noted;
  // A line is decoded once into a record of its own: the command reads its
  // words and options from that, never from the decoder, which another
  // thread may use meanwhile.
  std::optional<CommandRecord> decoded_record;
  if (record != nullptr) {
    call.id = record->command_id;
  } else {
    CdDecodedLine decoded = TARQ_cd_decode_line(line, TARQ_value_option_codes());
    if (decoded.result == 0 && !decoded.unknown_option.empty()) return refuse_unknown_option(system, decoded);
    if (decoded.result != 0) {
      return TARQ_mess_set_mess(system, kMessageCommandDecodeFailed,
                                TARQ_cmd_decode_failure_text(line, decoded.result, decoded.error_text).c_str(),
                                decoded.result);
    }
    if (lib != nullptr) noted = lib->NoteExecutedCommand(line);
    call.id = decoded.code;
    decoded_record.emplace(decoded.code, std::move(decoded.options), std::move(decoded.words),
                           std::move(decoded.option_values));
    call.record = &*decoded_record;
    call.from_line = true;
  }
  int status = 0;
  try {
    status = run_decoded(call);
  } catch (...) {
    if (noted) lib->ForgetExecutedCommand(*noted);
    throw;
  }
  if (noted && status >= kMessageKindDiagnosisError) lib->ForgetExecutedCommand(*noted);
  return status;
}

std::string TARQ_cmd_quoted_line(const char* line) {
  constexpr size_t kQuotedLineMax = 900;
  std::string quoted = line == nullptr ? "" : line;
  if (quoted.size() > kQuotedLineMax) quoted = quoted.substr(0, kQuotedLineMax) + "...";
  return quoted;
}

namespace {

// Writes a number that read into the target; anything else leaves it.
template <typename Target, typename Reader>
bool convert_word(const char* word, Target& target, Reader reader) {
  if (word == nullptr) return false;
  const auto number = reader(word);
  if (!number.read()) return false;
  target = static_cast<Target>(number.value);
  return true;
}

}  // namespace

bool TARQ_cmd_convert_double(const char* word, double& target) {
  return convert_word(word, target, TARQ_number_double);
}

bool TARQ_cmd_convert_single(const char* word, double& target) {
  return convert_word(word, target, TARQ_number_single);
}

bool TARQ_cmd_convert_int(const char* word, int& target) { return convert_word(word, target, TARQ_number_int); }

bool TARQ_cmd_convert_int_base(const char* word, int& target) {
  return convert_word(word, target, TARQ_number_int_base);
}

std::string_view TARQ_cmd_first_token(std::string_view word) {
  constexpr std::string_view kBlanks = " \t\r\n\f\v";
  const size_t start = word.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  word.remove_prefix(start);
  return word.substr(0, word.find_first_of(kBlanks));
}

bool TARQ_cmd_convert_token(tarq_sys* system, int32_t command_id, const char* word, std::string& target) {
  if (word == nullptr) return false;
  const std::string_view text = TARQ_cmd_first_token(word);
  if (text.empty()) return false;
  if (text.size() > kCommandTokenMaxLength) {
    const std::string refusal = fmt::format("A word of command '{:s}' is longer than {:d} characters and is ignored.",
                                            TARQ_command_name(command_id), kCommandTokenMaxLength);
    TARQ_mess_set_mess(system, kMessageWarningText, refusal.c_str());
    return false;
  }
  target = std::string(text);
  return true;
}
