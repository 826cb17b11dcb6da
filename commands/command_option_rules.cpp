#include "commands/command_option_rules.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <fmt/core.h>

#include "commands/command_executor.h"
#include "commands/command_number_word.h"
#include "commands/command_record.h"
#include "commands/command_refusal.h"
#include "commands/command_row_lookup.h"
#include "commands/command_table.h"

namespace {

constexpr int32_t kOptionStart = 54;
constexpr int32_t kOptionEnd = 55;
constexpr int32_t kOptionNosolve = 236;
constexpr int32_t kOptionMcFormat = 293;

// clang-format off
constexpr OptionalOptionsRow kOptionalOptions[] = {
    {1001, "/gen adds the units' tables to the full tables"},                      // return simres
    {1003, "its options do nothing (warned)"},                                     // start sim
    {1013, "alone it turns the model test on"},                                    // set test
    {1014, "alone it opens the named message log"},                                // log file
    {1015, "it names what is missing itself, by the flags its options select"},    // penalty flag
    {1016, "it names what is missing itself, by the costs its options select"},    // penalty cost
    {1018, "alone it turns the heuristic start basis on"},                         // set optbasis
    {1022, "it refuses itself (3541) when no table is asked"},                     // save tables
    {1026, "reservoir names in place of /all"},                                    // expand window
    {1028, "deprecated: it does nothing and says so"},                             // set presim
    {1029, "without /absolute the gap is the relative one"},                       // set mipgap
    {1031, "without /up or /down both directions"},                                // individual endpenalty
    {1032, "the whole horizon without /start and /end"},                           // save xmlseries
    {1039, "alone the run stops on an infeasible solution, the default"},          // set contiffeassol
    {1048, "deprecated: it does nothing and says so"},                             // lose spill
    {1085, "without an option the units follow the source chosen before"},        // start tarqsim
    {1086, "without /m3s the schedules are in MW"},                                // save optres_for_tarqsim
    {1088, "/generator adds the units' tables"},                                   // return tarqsimres
    {1089, "the whole horizon without /start and /end"},                           // save xmltarqsimseries
    {1096, "without a reserve type every ramping cost"},                           // set reserve_ramping_cost
    {1099, "deprecated: it does nothing and says so"},                             // set iteration_gap
    {1106, "without /system or /plant the matrices of the bid groups"},            // print bid_matrix
    {1109, "its options choose how the curves are made and written"},             // print bp_curves
    {1135, "its options choose what the document holds"},                         // print yaml
    {1137, "a number in place of /all"},                                           // set droop_discretization_limit
    {1146, "without an option the prices stay as they are"},                       // print bp_bid_matrix
    {1151, "without a reserve type every type, without /up or /down both"},        // set reserve_activation_penalty_cost
    {1152, "without a reserve type every type, without /up or /down both"},        // set reserve_activation_time
    {1153, "without a reserve type every type, without /up or /down both"},        // set reserve_activation_factor
    {1155, "its options choose how the curves are made"},                          // create bp_curves
    {1156, "its options choose what the file holds"},                              // print ascii
};

// "set code" switches on or off with /head only: /on, /off and /junction
// alone change nothing. "set merge" also acts on "stop", which only a
// definition file of the decoder gives it.
constexpr RequiredOptionsRow kRequiredOptions[] = {
    {1008, "full,incremental,head"},                                               // set code
    {1072, "on,off,stop"},                                                         // set merge
};

// A command whose row names no value kind but that reads words all the
// same, or one that reads fewer words than its value kind names. An option
// that brings a further word of its own adds one.
struct WordLimitRow {
  int32_t id;
  int words;
  int32_t option_adding_one;
};

constexpr WordLimitRow kWordLimits[] = {
    {1016, 1, 0},                  // penalty cost: its cost
    {1109, 2, kOptionMcFormat},    // print bp_curves: first and last step, and the MCcurves file of /mc_format
    {1140, 0, 0},                  // reset lp_model: its word is read by nothing
};

// Words read by each value kind of the table; -1 for any number.
struct ValueKindWords {
  std::string_view kind;
  int words;
};

constexpr ValueKindWords kValueKindWords[] = {
    {"",                 0},
    {"int",              1},
    {"double",           1},
    {"string",           1},
    {"(int)",            1},
    {"(string)",         1},
    {"string double",    2},
    {"two ints",         2},
    {"two doubles",      2},
    {"string, two ints", 3},
    {"1-4 strings",      4},
    {"list of strings", -1},
    {"list of doubles", -1},
};

constexpr int32_t kValueOptions[] = {kOptionStart, kOptionEnd};

struct IdleOptionsRow {
  int32_t id;
  std::span<const int32_t> options;
};

constexpr int32_t kStartSimIdleOptions[] = {kOptionStart, kOptionEnd, kOptionNosolve};

constexpr IdleOptionsRow kIdleOptions[] = {
    {1003, kStartSimIdleOptions},  // start sim
};
// clang-format on

std::vector<int32_t> option_codes_of(std::string_view words) {
  std::vector<int32_t> codes;
  while (!words.empty()) {
    const size_t comma = words.find(',');
    codes.push_back(TARQ_option_code(words.substr(0, comma)));
    words = comma == std::string_view::npos ? std::string_view() : words.substr(comma + 1);
  }
  return codes;
}

bool contains(std::span<const int32_t> codes, int32_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The options of the call among the codes.
std::vector<int32_t> options_given(const CommandCall& call, std::span<const int32_t> codes) {
  std::vector<int32_t> given;
  for (const int32_t code : codes) {
    if (call.option_given(code)) given.push_back(code);
  }
  return given;
}

}  // namespace

std::span<const OptionalOptionsRow> optional_options_rows() { return kOptionalOptions; }
std::span<const RequiredOptionsRow> required_options_rows() { return kRequiredOptions; }

std::vector<int32_t> TARQ_command_required_options(int32_t id) {
  if (find_command_row(optional_options_rows(), id) != nullptr) return {};
  if (const RequiredOptionsRow* row = find_command_row(required_options_rows(), id)) return option_codes_of(row->options);
  const CommandTableRow* command = find_command_row(command_table_rows(), id);
  return command == nullptr ? std::vector<int32_t>() : option_codes_of(command->options);
}

bool TARQ_option_takes_value(int32_t option) { return contains(kValueOptions, option); }
std::span<const int32_t> TARQ_value_option_codes() { return kValueOptions; }

std::span<const int32_t> TARQ_command_idle_options(int32_t id) {
  const IdleOptionsRow* row = find_command_row(std::span<const IdleOptionsRow>(kIdleOptions), id);
  return row == nullptr ? std::span<const int32_t>() : row->options;
}

std::optional<int> TARQ_command_word_limit(int32_t id, std::span<const int32_t> options) {
  if (const WordLimitRow* row = find_command_row(std::span<const WordLimitRow>(kWordLimits), id)) {
    return row->words + (row->option_adding_one != 0 && contains(options, row->option_adding_one) ? 1 : 0);
  }
  // A code only definition files give: nothing says what it reads.
  const CommandTableRow* command = find_command_row(command_table_rows(), id);
  if (command == nullptr) return std::nullopt;
  for (const ValueKindWords& kind : kValueKindWords) {
    if (kind.kind == command->value_kind) return kind.words < 0 ? std::nullopt : std::optional<int>(kind.words);
  }
  return std::nullopt;
}

std::optional<int> TARQ_cmd_check_options_and_words(CommandCall& call) {
  const std::vector<int32_t> required = TARQ_command_required_options(call.id);
  if (!required.empty() && options_given(call, required).empty()) {
    return TARQ_cmd_refuse_missing_option(call, required);
  }
  const CommandTableRow* command = find_command_row(command_table_rows(), call.id);
  const std::vector<int32_t> given =
      command == nullptr ? std::vector<int32_t>() : options_given(call, option_codes_of(command->options));
  if (const std::optional<int> limit = TARQ_command_word_limit(call.id, given)) {
    if (const char* extra = TARQ_cmd_word_after(call.record, *limit)) {
      const std::string reason = *limit == 0 ? "is not read by this command (options begin with '/')"
                                             : fmt::format("comes after the {:d} word{:s} this command reads",
                                                           *limit, *limit == 1 ? "" : "s");
      TARQ_cmd_refuse_word(call, extra, reason, "nothing changes");
      return call.word_status;
    }
  }
  for (const int32_t idle : TARQ_command_idle_options(call.id)) {
    if (!call.option_given(idle)) continue;
    TARQ_cmd_refuse_word(call, "/" + TARQ_option_word(call.id, idle), "has no effect on this command",
                         "the command goes on without it");
  }
  return std::nullopt;
}
