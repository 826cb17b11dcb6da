// The family of switch commands: each command's action is found in the
// switch tables by its code.
#include <algorithm>
#include <span>
#include <vector>

#include "commands/command_families.h"
#include "commands/command_record.h"
#include "commands/command_row_lookup.h"
#include "commands/option_codes.h"
#include "commands/setting_switch_table.h"

namespace {

void write_choice(const CommandCall& call, const SwitchChoiceRow& row) {
  if (!TARQ_write_setting_number(call.system, row.target, row.number)) {
    TARQ_write_setting_text(call.system, row.target, row.text);
  }
}

int on_off(const CommandCall& call, const OnOffSwitchRow& row) {
  if (call.option_given(option_code::kOn)) {
    TARQ_write_setting_number(call.system, row.target, 1);
  } else if (call.option_given(option_code::kOff)) {
    TARQ_write_setting_number(call.system, row.target, 0);
  }
  return 0;
}

int three_way(const CommandCall& call, const ThreeWaySwitchRow& row) {
  const double value = call.option_given(option_code::kOn) ? 1 : call.option_given(option_code::kOff) ? 0 : -1;
  TARQ_write_setting_number(call.system, row.target, value);
  return 0;
}

// Writes the rows of the first option given, in the command's test order;
// without one, the command's kNone rows.
int choose(const CommandCall& call, std::span<const SwitchChoiceRow> rows) {
  for (const SwitchChoiceRow& row : rows) {
    if (row.option == option_code::kNone || !call.option_given(row.option)) continue;
    for (const SwitchChoiceRow& chosen : rows) {
      if (chosen.option == row.option) write_choice(call, chosen);
    }
    return 0;
  }
  for (const SwitchChoiceRow& row : rows) {
    if (row.option == option_code::kNone) write_choice(call, row);
  }
  return 0;
}

// The rows of one command: they stand together in the choice table.
std::span<const SwitchChoiceRow> choice_rows_of(int32_t id) {
  const std::span<const SwitchChoiceRow> rows = switch_choice_rows();
  const auto first = std::find_if(rows.begin(), rows.end(), [id](const SwitchChoiceRow& row) { return row.id == id; });
  const auto last = std::find_if(first, rows.end(), [id](const SwitchChoiceRow& row) { return row.id != id; });
  return {first, last};
}

}  // namespace

int TARQ_cmd_setting_switches(CommandCall& call) {
  if (const OnOffSwitchRow* row = find_command_row(on_off_switch_rows(), call.id)) return on_off(call, *row);
  if (const ThreeWaySwitchRow* row = find_command_row(three_way_switch_rows(), call.id)) return three_way(call, *row);
  const std::span<const SwitchChoiceRow> rows = choice_rows_of(call.id);
  if (!rows.empty()) return choose(call, rows);
  return 0;
}
