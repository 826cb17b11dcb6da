// The command table as a handle registers it: order, codes, options, the
// option prefix rule and the refusal of non-ASCII descriptions.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/tarq_lib_system.h"
#include "commands/command_table.h"
#include "tests/support/thrown_text.h"

namespace {

// Works on the static rows alone, without a handle. Both sets report a repeat through the bool of
// `insert`, and the scoped trace adds the row's name, since a bare id failure would not say which
// command it belongs to.
TEST(CommandTable, WalkHolds135UniqueCommandsWithKnownOptionWords) {
  const auto rows = command_table_rows();
  ASSERT_EQ(rows.size(), 135U);
  EXPECT_EQ(rows.front().name, "set newgate");
  EXPECT_EQ(rows.back().name, "activate online_optimization");
  std::set<std::string_view> names;
  std::set<int32_t> ids;
  for (const CommandTableRow& row : rows) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(names.insert(row.name).second) << "repeated name";
    EXPECT_TRUE(ids.insert(row.id).second) << "repeated id";
    EXPECT_TRUE((row.id >= 1001 && row.id <= 1161) || row.id == 290 || row.id == 218);
    EXPECT_FALSE(row.version_added.empty());
    // The cast matters where `char` is signed: a byte such as 0xE6 would read as -26 there and
    // pass the comparison.
    for (const char c : row.description) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  }
  std::set<int32_t> codes;
  for (const OptionCodeRow& option : option_code_rows()) {
    // "generator" is left out because it shares code 70 with "gen"; inserting both would fail the
    // uniqueness check. The two lookups after the loop pin that shared code.
    if (option.word != "generator") {
      EXPECT_TRUE(codes.insert(option.code).second) << option.word;
    }
  }
  EXPECT_EQ(TARQ_option_code("gen"), 70);
  EXPECT_EQ(TARQ_option_code("generator"), 70);
}

TEST(CommandTable, HandleRegistersEveryCommandInOrderWithItsOptions) {
  tarq_lib_system lib;
  ASSERT_EQ(lib.command_types.size(), 135U);
  for (const auto& command : lib.command_types) {
    for (const CommandOption& option : command->options) {
      // -1 is also what `FindOption` returns for no match, so an option registered with that id
      // could not be told from a miss.
      EXPECT_NE(option.id, -1) << command->name << " /" << option.name;
    }
  }
  const CommandDescriptor* start = lib.FindCommandType("start sim");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->id, 1003);
  EXPECT_EQ(start->value_kind, "int");
  ASSERT_EQ(start->options.size(), 3U);
  EXPECT_EQ(start->options[2].name, "nosolve");
  EXPECT_EQ(start->options[2].id, 236);
  EXPECT_EQ(lib.FindCommandType("set epsilon")->id, 218);
  EXPECT_EQ(lib.FindCommandType("set universal_river_mip")->version_added, "15.3.3.1");
  EXPECT_EQ(lib.FindCommandType("set tuning")->description, "Deprecated");
  EXPECT_EQ(lib.FindCommandType("set lp_info")->description, "");
  EXPECT_EQ(lib.FindCommandType("start"), nullptr);  // no abbreviation
}

TEST(CommandTable, OptionPrefixRule) {
  tarq_lib_system lib;
  const CommandDescriptor& penalty = *lib.FindCommandType("penalty cost");
  const CommandDescriptor& code = *lib.FindCommandType("set code");
  const CommandDescriptor& quit = *lib.FindCommandType("quit");
  struct Case {
    const CommandDescriptor* command;
    const char* typed;
    int id;
  };
  // A prefix counts only when it fits one option: "ra" gives 64, while "reserv" fits both
  // "reserve" and "reservoir" and gives -1. A full word wins over a longer one it begins, so
  // "reserve" gives 141. An empty word gives -1, even for a command with no options.
  const Case cases[] = {
      {&penalty, "r", -1},        {&penalty, "ra", 64},   {&penalty, "reserv", -1}, {&penalty, "reserve", 141},
      {&penalty, "reservoir", 107}, {&code, "f", 81},     {&code, "on", 85},        {&code, "o", -1},
      {&code, "", -1},             {&quit, "now", -1},    {&quit, "", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.command->FindOption(c.typed), c.id) << c.command->name << " /" << c.typed;
}

TEST(CommandTable, NonAsciiDescriptionIsRefusedNamingTheCommand) {
  tarq_lib_system lib;
  const size_t before = lib.command_types.size();
  const std::vector<CommandOptionPair> options = {{"on", 85}};
  // 0xE6 is 230, above the limit of 127. The message names the command and not the byte.
  EXPECT_EQ(tarq_test::thrown_text<std::runtime_error>(
                [&] { TARQ_lib_add_command_type(&lib, 9999, "set blaa", "", "1.0", options, "Bl\xe6"); }),
            "Got ASCII code-point over 0x7F in description for command 'set blaa'");
  EXPECT_EQ(lib.command_types.size(), before);
  // The same id and name register afterwards, so the refused call left nothing behind that blocks
  // them.
  TARQ_lib_add_command_type(&lib, 9999, "set blaa", "", "1.0", options, "Plain");
  EXPECT_EQ(lib.command_types.back()->options[0].name, "on");
}

}  // namespace
