// The family of value commands: the plain ones are rows of the value tables;
// the few whose word or options work differently have their own action.
#include <cmath>
#include <optional>

#include "commands/command_families.h"
#include "commands/command_record.h"
#include "commands/command_row_lookup.h"
#include "commands/option_codes.h"
#include "commands/setting_value_table.h"
#include "core/global_settings.h"
#include "core/not_given.h"
#include "core/tarq_sys.h"
#include "objects/waterways/gate_capacity.h"

namespace {

namespace O = option_code;
using S = tarq_global_settings;

constexpr int32_t kSetMipgap = 1029;
constexpr int32_t kSetCapacity = 1056;
constexpr int32_t kSetMipprogress = 1057;
constexpr int32_t kSetComDecPeriod = 1098;
constexpr int32_t kSetDroopDiscretizationLimit = 1137;

const char* next_word(CommandCall& call) { return TARQ_cmd_next_word(call.record); }

// The number a word reads as, or none when it does not convert.
std::optional<double> convert(ValueConversion conversion, const char* word) {
  double number = 0.0;
  int integer = 0;
  switch (conversion) {
    case ValueConversion::kDouble:
      if (TARQ_cmd_convert_double(word, number)) return number;
      return std::nullopt;
    case ValueConversion::kSingle:
      if (TARQ_cmd_convert_single(word, number)) return number;
      return std::nullopt;
    case ValueConversion::kInteger:
      if (TARQ_cmd_convert_int(word, integer)) return integer;
      return std::nullopt;
    case ValueConversion::kIntegerWithBase:
      if (TARQ_cmd_convert_int_base(word, integer)) return integer;
      return std::nullopt;
  }
  return std::nullopt;
}

void write_if_given(tarq_sys* sys, const SettingTarget& target, double value) {
  if (!std::isnan(value)) TARQ_write_setting_number(sys, target, value);
}

int numeric_value(CommandCall& call, const NumericValueRow& row) {
  const char* word = next_word(call);
  if (word == nullptr) {
    write_if_given(call.system, row.target, row.missing);
  } else if (const std::optional<double> value = convert(row.conversion, word)) {
    TARQ_write_setting_number(call.system, row.target, *value);
  } else {
    write_if_given(call.system, row.target, row.start);
  }
  return 0;
}

int text_value(CommandCall& call, const TextValueRow& row) {
  const char* word = next_word(call);
  if (word != nullptr) {
    TARQ_write_setting_text(call.system, row.target, word);
  } else if (row.empty_without_word) {
    TARQ_write_setting_text(call.system, row.target, "");
  }
  return 0;
}

int up_down_value(CommandCall& call, const UpDownValueRow& row) {
  const char* word = next_word(call);
  if (word == nullptr) return 0;
  const std::optional<double> value = convert(row.conversion, word);
  if (!value) return 0;
  const bool all = !call.option_given(O::kUp) && !call.option_given(O::kDown) && call.option_given(O::kAll);
  if (call.option_given(O::kUp) || all) TARQ_write_setting_number(call.system, row.up, *value);
  if ((!call.option_given(O::kUp) && call.option_given(O::kDown)) || all) TARQ_write_setting_number(call.system, row.down, *value);
  return 0;
}

// "set mipgap": the absolute gap with /absolute, else the relative one.
int mipgap(CommandCall& call) {
  const SettingTarget target = call.option_given(O::kAbsolute) ? SettingTarget{&S::mipgap_abs} : SettingTarget{&S::mipgap_rel};
  if (const std::optional<double> value = convert(ValueConversion::kDouble, next_word(call))) {
    TARQ_write_setting_number(call.system, target, *value);
  }
  return 0;
}

// "set mipprogress": the progress gap, then the time after which it counts;
// each keeps its value when its word is missing or not a number.
int mipprogress(CommandCall& call) {
  if (const std::optional<double> gap = convert(ValueConversion::kDouble, next_word(call))) {
    TARQ_write_setting_number(call.system, &S::mip_progress, *gap);
  }
  if (const std::optional<double> time = convert(ValueConversion::kDouble, next_word(call))) {
    TARQ_write_setting_number(call.system, &S::mip_progress_time, *time);
  }
  return 0;
}

// "set com_dec_period": the common-decision period is active from now on,
// whether or not a length follows.
int common_decision_period(CommandCall& call) {
  call.system->common_decision_active = true;
  int steps = 0;
  if (TARQ_cmd_convert_int(next_word(call), steps)) call.system->common_decision_period = steps;
  return 0;
}

// "set capacity": the default capacity of the gate type of the first option
// given; /all sets every type, in table order.
int gate_capacity(CommandCall& call) {
  const std::optional<double> value = convert(ValueConversion::kDouble, next_word(call));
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
// then /all lifts the limit whether or not a word was given.
int droop_discretization_limit(CommandCall& call) {
  if (const char* word = next_word(call)) {
    double limit = -1.0;
    TARQ_cmd_convert_double(word, limit);
    call.system->settings->droop_discretization_limit = limit;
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
