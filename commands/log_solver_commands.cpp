// The family of log and solver commands: where the system writes its message
// log, whether the log is XML, whether the console channels are quiet, and
// which solver plug-in the next optimisation loads.
#include <cstdio>
#include <string>
#include <utility>

#include "commands/command_families.h"
#include "commands/command_record.h"
#include "commands/command_number_word.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_output.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"

namespace {

constexpr int32_t kLogFile = 1014;
constexpr int32_t kSetSilent = 1051;
constexpr int32_t kSetXmllog = 1052;
constexpr int32_t kSetSolver = 1080;

constexpr int32_t kOptionLp = 100;
constexpr int32_t kOptionLpmin = 102;
constexpr int32_t kOptionOn = 85;
constexpr int32_t kOptionOff = 86;
constexpr int32_t kOptionCplex = 213;
constexpr int32_t kOptionGurobi = 214;
constexpr int32_t kOptionOsi = 226;

constexpr const char* kRunLogName = "tarq_run.log";
constexpr const char* kCplexSolverLog = "cplex.log";
constexpr const char* kOsiSolverLog = "osi.log";
// The channels a quiet console takes off standard output: information,
// warnings and errors, in this order.
constexpr int kQuietChannels[] = {0, 3, 5};

// "log file <name>": the solver's log with /lp, the file of the minimal
// infeasible problem with /lpmin, else the system's own message log. While
// the log is silenced, the solver writes no log. Without a name the command
// is refused: switching the solver's log off on a forgotten name would pass
// unseen.
int log_file(CommandCall& call) {
  tarq_global_settings& settings = *call.system->settings;
  const char* word = TARQ_cmd_next_word(call.record);
  if (word == nullptr || *word == '\0') {
    TARQ_cmd_refuse_missing_word(call, "a file name", "the log names stay as they are");
    return 0;
  }
  if (call.system->silent_log) {
    settings.solver_log_name.clear();
    return 0;
  }
  if (call.option_given(kOptionLp)) {
    settings.solver_log_name = word;
  } else if (call.option_given(kOptionLpmin)) {
    settings.minimal_infeasible_problem_file = word;
  } else {
    // A name that cannot be opened fails the command (message 3267) and
    // leaves the log as it was.
    if (const int refused = TARQ_mess_open_log(call.system, word)) return refused;
    settings.tarq_log_name = word;
    TARQ_mess_diagnostics_to_log(call.system);
  }
  return 0;
}

int set_xmllog(CommandCall& call) {
  tarq_global_settings& settings = *call.system->settings;
  if (call.option_given(kOptionOn)) {
    settings.tarq_xmllog = 1;
    settings.tarq_log_name = std::string(kXmlLogName);
    if (const int refused = TARQ_mess_open_log(call.system, kXmlLogName)) return refused;
    TARQ_mess_xml_log_begin(call.system);
  } else if (call.option_given(kOptionOff)) {
    settings.tarq_xmllog = 0;
    TARQ_mess_xml_log_end(call.system);
    settings.tarq_log_name = std::string(kDefaultLogName);
    return TARQ_mess_open_log(call.system, kDefaultLogName);
  }
  return 0;
}

void route_quiet_channels(tarq_sys* system, std::FILE* file) {
  for (int channel : kQuietChannels) TARQ_mess_set_output_channel(system, channel, file);
}

// "set silent": /on sends the quiet channels to "tarq_run.log", /off back to
// standard output. The run log opened by an earlier /on is closed once no
// channel writes to it, so that repeating the command neither leaks handles
// nor has two handles write one file; a run log another handle of the
// process writes gets a name of its own (warning 3338). When the file cannot
// be opened the channels stay as they were.
int set_silent(CommandCall& call) {
  OutputChannels& channels = call.system->output_channels;
  if (call.option_given(kOptionOn)) {
    LogNameClaim claim;
    std::FILE* file = std::fopen(claim.claim(TARQ_log_holder(call.system), kRunLogName).c_str(), "w");
    if (file == nullptr) return 0;
    std::setvbuf(file, nullptr, _IONBF, 0);
    route_quiet_channels(call.system, file);
    const std::string note = claim.renamed() ? TARQ_log_renamed_note("run log", claim) : std::string();
    channels.replace_run_log(file, std::move(claim));
    if (!note.empty()) TARQ_mess_print_mess(call.system, kMessageWarningText, note.c_str());
  } else if (call.option_given(kOptionOff)) {
    route_quiet_channels(call.system, stdout);
    channels.replace_run_log(nullptr);
  }
  return 0;
}

// The OSI plug-in writes its own log: the default CPLEX log name becomes
// "osi.log" and the solver log starts empty.
void prepare_osi_log(tarq_sys* system) {
  if (system->silent_log) return;
  std::string& name = system->settings->solver_log_name;
  if (name == kCplexSolverLog) name = kOsiSolverLog;
  // The file this handle's solver will write: another handle's log stays.
  const std::string& file_name = TARQ_claim_solver_log(system);
  if (file_name.empty()) return;
  if (std::FILE* file = std::fopen(file_name.c_str(), "w"); file != nullptr) std::fclose(file);
}

int set_solver(CommandCall& call) {
  if (call.option_given(kOptionCplex)) {
    call.system->solver_kind = 4;
  } else if (call.option_given(kOptionGurobi)) {
    call.system->solver_kind = 5;
  } else if (call.option_given(kOptionOsi)) {
    call.system->solver_kind = 6;
    prepare_osi_log(call.system);
  }
  return 0;
}

}  // namespace

int TARQ_cmd_log_and_solver(CommandCall& call) {
  switch (call.id) {
    case kLogFile: return log_file(call);
    case kSetXmllog: return set_xmllog(call);
    case kSetSilent: return set_silent(call);
    case kSetSolver: return set_solver(call);
    default: TARQ_cmd_without_action(call);
  }
}
