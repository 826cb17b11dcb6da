// The family of value commands: the plain ones are rows of the value tables;
// the few whose word or options work differently have their own action.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_families.h"
#include "commands/command_number_word.h"
#include "commands/command_record.h"
#include "commands/command_row_lookup.h"
#include "commands/option_codes.h"
#include "commands/setting_range_check.h"
#include "commands/setting_value_table.h"
#include "core/settings/gate_type_settings.h"
#include "core/settings/global_settings.h"
#include "core/string_utils.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"

namespace {

namespace O = option_code;
using S = tarq_global_settings;

constexpr int32_t kSetMipgap = 1029;
constexpr int32_t kSetCapacity = 1056;
constexpr int32_t kSetMipprogress = 1057;
constexpr int32_t kSetComDecPeriod = 1098;
constexpr int32_t kSetDroopDiscretizationLimit = 1137;

const char* next_word(CommandCall& call) { return TARQ_cmd_next_word(call.record); }

// The number of a word by the row's reading rule; none for a missing word
// and, after the shared warning, for a refused one.
std::optional<double> checked_number(CommandCall& call, const char* word, ValueConversion conversion,
                                     double start = kNoValue) {
  return TARQ_cmd_number_word(call, word, {.conversion = conversion, .start = start});
}

// The number of a word that goes to the targets: read by the rule, then
// within the range of every target's setting (error 3535 otherwise). None
// when the word is missing or refused.
std::optional<double> setting_number(CommandCall& call, const char* word, ValueConversion conversion,
                                     std::initializer_list<SettingTarget> targets, double start = kNoValue) {
  const std::optional<double> value = checked_number(call, word, conversion, start);
  if (!value || !TARQ_cmd_value_in_range(call, word, *value, targets)) return std::nullopt;
  return value;
}

void write_if_given(tarq_sys* sys, const SettingTarget& target, double value) {
  if (!std::isnan(value)) TARQ_write_setting_number(sys, target, value);
}

// The refusal of a value command given without its number: error 3535,
// which fails the command; nothing changes.
int refuse_without_number(CommandCall& call) {
  TARQ_cmd_refuse_missing_word(call, "a number", "the setting keeps its value");
  return 0;
}

int numeric_value(CommandCall& call, const NumericValueRow& row) {
  const char* word = next_word(call);
  if (word == nullptr && (row.word_required || std::isnan(row.missing))) {
    refuse_without_number(call);
  } else if (word == nullptr) {
    write_if_given(call.system, row.target, row.missing);
  } else if (const std::optional<double> value = TARQ_cmd_number_word(
                 call, word, {.conversion = row.conversion, .start = row.start, .fails_command = row.word_required});
             value && TARQ_cmd_value_in_range(call, word, *value, {row.target})) {
    TARQ_write_setting_number(call.system, row.target, *value);
  }
  return 0;
}

// Whether the row takes the word: any word, or one of its known words in
// any case (the settings are read in upper case).
bool known_word(CommandCall& call, const TextValueRow& row, std::string_view word) {
  if (row.known_words.empty()) return true;
  const std::string upper = upper_case(word);
  if (std::find(row.known_words.begin(), row.known_words.end(), upper) != row.known_words.end()) return true;
  std::string listed;
  for (const std::string_view known : row.known_words) listed += (listed.empty() ? "" : ", ") + std::string(known);
  TARQ_cmd_refuse_word(call, word, "is not one of " + listed, "the setting keeps its value");
  return false;
}

int text_value(CommandCall& call, const TextValueRow& row) {
  const char* word = next_word(call);
  if (word != nullptr) {
    if (!known_word(call, row, word)) return 0;
    TARQ_write_setting_text(call.system, row.target, word);
  } else if (row.empty_without_word) {
    TARQ_write_setting_text(call.system, row.target, "");
  } else {
    TARQ_cmd_refuse_missing_word(call, "a value", "the setting keeps its value");
  }
  return 0;
}

int up_down_value(CommandCall& call, const UpDownValueRow& row) {
  const char* word = next_word(call);
  if (word == nullptr) return refuse_without_number(call);
  const std::optional<double> value = setting_number(call, word, row.conversion, {row.up, row.down});
  if (!value) return 0;
  const bool all = !call.option_given(O::kUp) && !call.option_given(O::kDown) && call.option_given(O::kAll);
  if (call.option_given(O::kUp) || all) TARQ_write_setting_number(call.system, row.up, *value);
  if ((!call.option_given(O::kUp) && call.option_given(O::kDown)) || all) TARQ_write_setting_number(call.system, row.down, *value);
  return 0;
}

// "set mipgap": the absolute gap with /absolute, else the relative one.
int mipgap(CommandCall& call) {
  const SettingTarget target = call.option_given(O::kAbsolute) ? SettingTarget{&S::mipgap_abs} : SettingTarget{&S::mipgap_rel};
  const char* word = next_word(call);
  if (word == nullptr) return refuse_without_number(call);
  if (const std::optional<double> value = setting_number(call, word, ValueConversion::kDouble, {target})) {
    TARQ_write_setting_number(call.system, target, *value);
  }
  return 0;
}

// "set mipprogress": the progress gap, then the time after which it counts;
// each keeps its value when its word is not a number, and the time when its
// word is missing. Without any word the command is refused.
int mipprogress(CommandCall& call) {
  const char* first = next_word(call);
  if (first == nullptr) return refuse_without_number(call);
  if (const std::optional<double> gap = setting_number(call, first, ValueConversion::kDouble, {&S::mip_progress})) {
    TARQ_write_setting_number(call.system, &S::mip_progress, *gap);
  }
  if (const std::optional<double> time =
          setting_number(call, next_word(call), ValueConversion::kDouble, {&S::mip_progress_time})) {
    TARQ_write_setting_number(call.system, &S::mip_progress_time, *time);
  }
  return 0;
}

// "set com_dec_period": the common-decision period is active from now on,
// whether or not a length follows; a refused length changes nothing.
int common_decision_period(CommandCall& call) {
  const char* word = next_word(call);
  const std::optional<double> steps =
      setting_number(call, word, ValueConversion::kInteger, {&tarq_sys::common_decision_period});
  if (word != nullptr && !steps) return 0;
  call.system->common_decision_active = true;
  if (steps) call.system->common_decision_period = static_cast<int>(*steps);
  return 0;
}

// "set capacity": the default capacity of the gate type of the first option
// given; /all sets every type, in table order. Refused without the capacity
// (and, before it runs, without a gate type).
int gate_capacity(CommandCall& call) {
  const char* word = next_word(call);
  if (word == nullptr) return refuse_without_number(call);
  const std::optional<double> value =
      setting_number(call, word, ValueConversion::kDouble, {&S::gate_maxcap, &S::overflow_maxcap, &S::bypass_maxcap});
  if (!value) return 0;
  for (const GateCapacityOptionRow& row : gate_capacity_option_rows()) {
    if (call.option_given(row.option)) {
      TARQ_set_gate_capacity(call.system, row.gate_type, *value);
      return 0;
    }
  }
  if (call.option_given(O::kAll)) {
    for (const GateCapacityOptionRow& row : gate_capacity_option_rows()) {
      TARQ_set_gate_capacity(call.system, row.gate_type, *value);
    }
  }
  return 0;
}

// "set droop_discretization_limit": the word (-1 when it is not a number),
// then /all lifts the limit whether or not a word was given; with neither
// the command is refused.
int droop_discretization_limit(CommandCall& call) {
  constexpr double kStart = -1.0;
  const char* word = next_word(call);
  if (word == nullptr && !call.option_given(O::kAll)) return refuse_without_number(call);
  if (const std::optional<double> limit = setting_number(call, word, ValueConversion::kDouble,
                                                        {&S::droop_discretization_limit}, kStart)) {
    call.system->settings->droop_discretization_limit = *limit;
  }
  if (call.option_given(O::kAll)) call.system->settings->droop_discretization_limit = kValueNotGiven;
  return 0;
}

}  // namespace

int TARQ_cmd_setting_values(CommandCall& call) {
  if (const NumericValueRow* row = find_command_row(numeric_value_rows(), call.id)) return numeric_value(call, *row);
  if (const TextValueRow* row = find_command_row(text_value_rows(), call.id)) return text_value(call, *row);
  if (const UpDownValueRow* row = find_command_row(up_down_value_rows(), call.id)) return up_down_value(call, *row);
  switch (call.id) {
    case kSetMipgap: return mipgap(call);
    case kSetMipprogress: return mipprogress(call);
    case kSetComDecPeriod: return common_decision_period(call);
    case kSetCapacity: return gate_capacity(call);
    case kSetDroopDiscretizationLimit: return droop_discretization_limit(call);
    default: return 0;
  }
}
