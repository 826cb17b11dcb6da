// The tables of the setting, penalty and reserve-cost commands: each code
// belongs to one table, a command's choice rows stand together, every code
// is a registered command or one that only decoder definitions give, and
// every option a choice tests is registered for its command.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "commands/command_table.h"
#include "commands/penalty_table.h"
#include "commands/setting_switch_table.h"
#include "commands/setting_value_table.h"

namespace {

// Codes with actions but no entry in the command table.
const std::set<int32_t> kDecoderOnly = {1083, 1092, 1094, 1095, 1117, 1119, 1120};

template <typename Rows>
void count_ids(std::map<int32_t, int>& tables, Rows rows) {
  std::set<int32_t> ids;
  for (const auto& row : rows) ids.insert(row.id);
  for (const int32_t id : ids) ++tables[id];
}

const CommandTableRow* registered(int32_t id) {
  for (const CommandTableRow& row : command_table_rows()) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

bool registers_option(const CommandTableRow& command, int32_t option) {
  std::string_view rest = command.options;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view word = rest.substr(0, comma);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    if (TARQ_option_code(word) == option) return true;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return false;
}

TEST(SettingTables, EachCodeInOneTableAndRegistered) {
  std::map<int32_t, int> tables;
  count_ids(tables, on_off_switch_rows());
  count_ids(tables, three_way_switch_rows());
  count_ids(tables, switch_choice_rows());
  count_ids(tables, numeric_value_rows());
  count_ids(tables, text_value_rows());
  count_ids(tables, up_down_value_rows());
  count_ids(tables, reserve_activation_rows());
  for (const auto& [id, count] : tables) {
    EXPECT_EQ(count, 1) << id;
    EXPECT_TRUE(registered(id) != nullptr || kDecoderOnly.count(id) == 1) << id;
  }
  // 20 on/off, 3 three-way and 26 other switches; 28 numeric, 4 text and 2
  // segment values; 3 activation commands. ("print model" has an action of
  // its own: after a solve it writes the program.)
  EXPECT_EQ(tables.size(), 86u);
}

TEST(SettingTables, ChoiceRowsOfACommandStandTogetherAndUseItsOptions) {
  std::set<int32_t> finished;
  int32_t current = 0;
  for (const SwitchChoiceRow& row : switch_choice_rows()) {
    if (row.id != current) {
      EXPECT_EQ(finished.count(row.id), 0u) << row.id << " appears in two places";
      finished.insert(current);
      current = row.id;
    }
    if (row.option == 0 || (row.id == 1072 && row.option == 156)) continue;
    const CommandTableRow* command = registered(row.id);
    ASSERT_NE(command, nullptr) << row.id;
    EXPECT_TRUE(registers_option(*command, row.option)) << command->name << " " << row.option;
  }
}

}  // namespace
