// The family of penalty and reserve cost commands. Only settings change; the
// LP builders read them in the next iteration.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_families.h"
#include "commands/command_number_word.h"
#include "commands/command_record.h"
#include "commands/command_refusal.h"
#include "commands/command_row_lookup.h"
#include "commands/option_codes.h"
#include "commands/penalty_table.h"
#include "commands/command_table.h"
#include "commands/setting_range_check.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"

namespace {

namespace O = option_code;

constexpr int32_t kPenaltyFlag = 1015;
constexpr int32_t kPenaltyCost = 1016;
constexpr int32_t kReserveRampingCost = 1096;

// A row's option counts as given when the row needs none (O::kNone).
bool row_option_given(const CommandCall& call, int32_t option) { return option == O::kNone || call.option_given(option); }

constexpr std::string_view kOutcome = "the settings keep their values";

// The word of the cost and its number. Without a word the command is
// refused (error 3535, which fails it); a word that is no finite number is
// refused with the shared warning. Either way nothing changes and no number
// is given.
struct CostWord {
  const char* word = nullptr;
  std::optional<double> value;
};

CostWord read_cost(CommandCall& call) {
  CostWord cost{TARQ_cmd_next_word(call.record), std::nullopt};
  if (cost.word == nullptr) {
    TARQ_cmd_refuse_missing_word(call, "a number", kOutcome);
    return cost;
  }
  cost.value = TARQ_cmd_number_word(call, cost.word, {.outcome = kOutcome});
  return cost;
}

// Writes the cost into every setting, after it was found within each
// setting's range; a cost outside one fails the command (error 3535) and
// changes none of them.
void write_costs(CommandCall& call, const CostWord& cost, const std::vector<PenaltyCost>& costs) {
  const std::vector<SettingTarget> targets(costs.begin(), costs.end());
  if (!TARQ_cmd_value_in_range(call, cost.word, *cost.value, targets, kOutcome)) return;
  tarq_global_settings& settings = *call.system->settings;
  for (const PenaltyCost member : costs) settings.*member = *cost.value;
}

// The options, in table order and each once, of the rows whose `key` is
// `value` (key: the row's option or its partner).
template <typename Row>
std::vector<int32_t> partners(std::span<const Row> rows, int32_t Row::*key, int32_t value, int32_t Row::*partner) {
  std::vector<int32_t> found;
  for (const Row& row : rows) {
    if (row.*key != value || row.*partner == O::kNone) continue;
    if (std::find(found.begin(), found.end(), row.*partner) == found.end()) found.push_back(row.*partner);
  }
  return found;
}

// The case options of the rows, in table order and each once.
template <typename Row>
std::vector<int32_t> case_options(std::span<const Row> rows) {
  std::vector<int32_t> found;
  for (const Row& row : rows) {
    if (std::find(found.begin(), found.end(), row.option) == found.end()) found.push_back(row.option);
  }
  return found;
}

int refuse_partnerless(const CommandCall& call, int32_t option, const std::vector<int32_t>& needed,
                       std::string_view what) {
  return TARQ_cmd_refuse_options(call, "/" + TARQ_option_word(call.id, option) + " needs " +
                                           TARQ_cmd_options_text(call, needed) + " to say " + std::string(what));
}

// The refusal of "penalty flag" options that name no flag: a kind without
// the option that says which of its flags (/reservoir without /ramping or
// /endpoint), or such an option without its kind (/endpoint alone); none
// when every option given names a flag.
std::optional<int> refuse_flag_options(const CommandCall& call) {
  const std::span<const PenaltyFlagRow> rows = penalty_flag_rows();
  const auto applies = [&](const PenaltyFlagRow& row) {
    return row_option_given(call, row.option) && row_option_given(call, row.with);
  };
  for (const PenaltyFlagRow& row : rows) {
    if (row.with == O::kNone || !call.option_given(row.with)) continue;
    const bool used = std::any_of(rows.begin(), rows.end(), [&](const PenaltyFlagRow& r) { return r.with == row.with && applies(r); });
    if (!used) {
      const std::string_view whose = row.with == O::kRamping ? "whose ramping it is" : "whose flag it is";
      return refuse_partnerless(call, row.with, partners(rows, &PenaltyFlagRow::with, row.with, &PenaltyFlagRow::option),
                                whose);
    }
  }
  for (const PenaltyFlagRow& row : rows) {
    if (row.with == O::kNone || !call.option_given(row.option)) continue;
    const bool used = std::any_of(rows.begin(), rows.end(), [&](const PenaltyFlagRow& r) { return r.option == row.option && applies(r); });
    if (!used) {
      return refuse_partnerless(call, row.option, partners(rows, &PenaltyFlagRow::option, row.option, &PenaltyFlagRow::with),
                                "which of its flags");
    }
  }
  if (std::none_of(rows.begin(), rows.end(), applies)) {
    std::vector<int32_t> kinds{O::kAll};
    for (const int32_t kind : case_options(rows)) kinds.push_back(kind);
    return TARQ_cmd_refuse_missing_option(call, kinds);
  }
  return std::nullopt;
}

// 0 with /off, else 1. Every flag named by the options is set to it; options
// that name no flag refuse the command with pending message 1406, and then
// nothing changes.
int penalty_flag(const CommandCall& call) {
  tarq_global_settings& settings = *call.system->settings;
  const int value = row_option_given(call, O::kOff) ? 0 : 1;
  if (row_option_given(call, O::kAll)) {
    for (const PenaltyFlag flag : penalty_flags_of_all()) settings.*flag = value;
    return 0;
  }
  if (const std::optional<int> refused = refuse_flag_options(call)) return *refused;
  for (const PenaltyFlagRow& row : penalty_flag_rows()) {
    if (row_option_given(call, row.option) && row_option_given(call, row.with)) settings.*row.flag = value;
  }
  return 0;
}

// A ramping or end-point cost given without saying whose: refused naming
// the options that would say it (those the table pairs with the option).
int refuse_cost_of_nothing(const CommandCall& call, std::span<const PenaltyCostRow> rows, int32_t option) {
  return refuse_partnerless(call, option, partners(rows, &PenaltyCostRow::with, option, &PenaltyCostRow::option),
                            "whose cost it is");
}

// The value of the word for the costs of the first case option given. A
// cost that names no setting is refused with pending message 1406: no case
// option, a ramping or end-point cost without saying whose, a kind without
// saying which of its costs (/reservoir without /ramping or /endpoint).
// Without a word (refused, 3535), or with one that is no number (the shared
// warning), nothing changes.
int penalty_cost(CommandCall& call) {
  const CostWord cost = read_cost(call);
  if (!cost.value) return 0;
  const std::span<const PenaltyCostRow> rows = penalty_cost_rows();
  const auto chosen = std::find_if(rows.begin(), rows.end(), [&](const PenaltyCostRow& row) {
    return row_option_given(call, row.option);
  });
  if (chosen == rows.end()) {
    std::vector<int32_t> options;
    for (const PenaltyCostRow& row : rows) {
      if (row.cost != nullptr && std::find(options.begin(), options.end(), row.option) == options.end()) {
        options.push_back(row.option);
      }
    }
    return TARQ_cmd_refuse_missing_option(call, options);
  }
  if (chosen->cost == nullptr) return refuse_cost_of_nothing(call, rows, chosen->option);
  const auto applies = [&](const PenaltyCostRow& row) {
    return row.option == chosen->option && row_option_given(call, row.with);
  };
  if (std::none_of(rows.begin(), rows.end(), applies)) {
    return refuse_partnerless(call, chosen->option,
                              partners(rows, &PenaltyCostRow::option, chosen->option, &PenaltyCostRow::with),
                              "which of its costs");
  }
  std::vector<PenaltyCost> costs;
  for (const PenaltyCostRow& row : rows) {
    if (applies(row)) costs.push_back(row.cost);
  }
  write_costs(call, cost, costs);
  return 0;
}

// The cost of the first reserve type given, else all six ramping costs.
int reserve_ramping_cost(CommandCall& call) {
  const CostWord cost = read_cost(call);
  if (!cost.value) return 0;
  for (const ReserveRampingCostRow& row : reserve_ramping_cost_rows()) {
    if (row_option_given(call, row.option)) {
      write_costs(call, cost, {row.cost});
      return 0;
    }
  }
  const std::span<const PenaltyCost> all = reserve_ramping_costs_of_all();
  write_costs(call, cost, {all.begin(), all.end()});
  return 0;
}

// The settings of the first reserve type given, in the directions given
// (both when neither /up nor /down is); without a type all eight.
int reserve_activation(CommandCall& call, const ReserveActivationRow& row) {
  const CostWord cost = read_cost(call);
  if (!cost.value) return 0;
  const std::span<const int32_t> types = reserve_type_options();
  const auto type = std::find_if(types.begin(), types.end(), [&](int32_t option) { return row_option_given(call, option); });
  if (type == types.end()) {
    write_costs(call, cost, {row.costs.begin(), row.costs.end()});
    return 0;
  }
  const bool up = row_option_given(call, O::kUp);
  const bool down = row_option_given(call, O::kDown);
  const auto first = static_cast<size_t>(2 * (type - types.begin()));
  std::vector<PenaltyCost> costs;
  if (up || !down) costs.push_back(row.costs[first]);
  if (down || !up) costs.push_back(row.costs[first + 1]);
  write_costs(call, cost, costs);
  return 0;
}

}  // namespace

int TARQ_cmd_penalty_and_reserve(CommandCall& call) {
  switch (call.id) {
    case kPenaltyFlag: return penalty_flag(call);
    case kPenaltyCost: return penalty_cost(call);
    case kReserveRampingCost: return reserve_ramping_cost(call);
    default: break;
  }
  const ReserveActivationRow* row = find_command_row(reserve_activation_rows(), call.id);
  return row != nullptr ? reserve_activation(call, *row) : 0;
}
