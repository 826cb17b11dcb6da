// "individual penalty" and "individual endpenalty": deprecated commands that
// set the penalty of one reservoir, read through the command accessors.
#include <optional>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "commands/command_executor.h"
#include "commands/command_number_word.h"
#include "commands/command_record.h"
#include "commands/setting_range_check.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"

namespace {

constexpr int kReservoirKind = 4;
constexpr int kOptionUp = 134;
constexpr int kOptionDown = 135;

// The name and value of a reservoir penalty command, or the kind of the
// pending message that refused them.
struct PenaltyArguments {
  std::string name;
  double value = 0.0;
  int refusal = 0;
};

// The first blank-free token of the word, at most as long as an object name
// may be, so that every reservoir can be named.
std::string reservoir_name_token(const char* word) {
  return std::string(TARQ_cmd_first_token(word).substr(0, static_cast<size_t>(kObjectRecordMaxNameLength)));
}

PenaltyArguments read_penalty_arguments(tarq_sys* sys, CommandRecord* record) {
  PenaltyArguments arguments;
  const char* name_word = TARQ_cmd_next_word(record);
  if (name_word == nullptr) {
    arguments.refusal = TARQ_mess_set_mess(sys, kMessageTooFewParameters, "Individual penalty", "");
    return arguments;
  }
  arguments.name = reservoir_name_token(name_word);
  const char* value_word = TARQ_cmd_next_word(record);
  // A value that is no finite single-precision number counts as a missing
  // value.
  const WordNumber value = value_word != nullptr ? TARQ_cmd_read_number(value_word, ValueConversion::kSingle)
                                                 : WordNumber{};
  arguments.value = value.value;
  if (!value.read()) {
    arguments.refusal =
        TARQ_mess_set_mess(sys, kMessageTooFewParameters, "Individual penalty ", arguments.name.c_str());
  }
  return arguments;
}

// The reservoir's index, or -1 with pending message 1216.
int find_reservoir(tarq_sys* sys, const std::string& name) {
  const int index = TARQ_reservoir_index(TARQ_find_object(sys, name.c_str(), kReservoirKind));
  if (index < 0) TARQ_mess_set_mess(sys, kMessagePenaltyReservoirUnknown, name.c_str());
  return index;
}

// A penalty outside its setting's range: error 3535 naming the command, the
// reservoir and why; nothing changes.
int refuse_out_of_range(tarq_sys* sys, std::string_view command, std::string_view setting,
                        const PenaltyArguments& arguments) {
  const std::optional<std::string> refusal = TARQ_setting_refusal(setting, arguments.value);
  if (!refusal) return 0;
  const std::string text = fmt::format("Command '{:s}': the penalty {:g} of reservoir {:s} {:s}; the penalty keeps its value.",
                                       command, arguments.value, arguments.name, *refusal);
  return TARQ_mess_print_mess(sys, kMessageDiagnosisErrorText, text.c_str());
}

}  // namespace

int TARQ_cmd_individual_penalty(tarq_sys* sys, CommandRecord* record) {
  const PenaltyArguments arguments = read_penalty_arguments(sys, record);
  if (arguments.refusal != 0) return arguments.refusal;
  if (const int refused = refuse_out_of_range(sys, "individual penalty", "rsv_ind_penalty", arguments)) return refused;
  // The list is sized before the lookup, so even an unknown name leaves it
  // filled with "not given".
  TARQ_fill_reservoir_penalties(sys, ReservoirPenalty::kIndividual);
  const int index = find_reservoir(sys, arguments.name);
  if (index < 0) return 3;
  TARQ_set_reservoir_penalty(sys, ReservoirPenalty::kIndividual, index, arguments.value);
  return 0;
}

int TARQ_cmd_individual_endpenalty(tarq_sys* sys, CommandRecord* record) {
  const PenaltyArguments arguments = read_penalty_arguments(sys, record);
  if (arguments.refusal != 0) return arguments.refusal;
  if (const int refused = refuse_out_of_range(sys, "individual endpenalty", "rsv_end_penalty_up", arguments)) {
    return refused;
  }
  const bool up = TARQ_cmd_has_option(record, kOptionUp);
  const bool down = TARQ_cmd_has_option(record, kOptionDown);
  const int index = find_reservoir(sys, arguments.name);
  if (index < 0) return 3;
  if (!(down && !up)) TARQ_set_reservoir_penalty(sys, ReservoirPenalty::kEndUp, index, arguments.value);
  if (!(up && !down)) TARQ_set_reservoir_penalty(sys, ReservoirPenalty::kEndDown, index, arguments.value);
  return 0;
}
