// Decoder definitions made from the command table: every command decodes to
// its own code with its options, the two whose words are longer than a
// definition line once held (44 and 40 characters) included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "commands/command_decoder.h"
#include "commands/decoder_definitions.h"
#include "include/tarq_lib_interface.h"

namespace {

TEST(DecoderDefinitions, EveryCommandDecodesToItsCode) {
  TarqSystem* lib = TarqInit(true, true);
  ASSERT_EQ(load_decoder_definitions(*lib), 0);
  std::vector<std::string> left_out;
  for (const auto& command : lib->command_types) {
    const std::string line(command->name);
    if (cd_decode(line.c_str()) != 0) {
      left_out.push_back(line);
      continue;
    }
    EXPECT_EQ(cd_q_cmnd(), command->id) << line;
    for (const CommandOption& option : command->options) {
      ASSERT_EQ(cd_decode((line + " /" + option.name).c_str()), 0) << line << " /" << option.name;
      EXPECT_EQ(cd_q_option(option.id), 1) << line << " /" << option.name;
    }
  }
  EXPECT_EQ(left_out, std::vector<std::string>{});
  EXPECT_EQ(lib->command_types.size(), 135u);
  TarqFree(lib);
}

TEST(DecoderDefinitions, HeaderFormWithOneRecordPerLine) {
  TarqSystem* lib = TarqInit(true, true);
  const std::string text = decoder_definition_text(*lib);
  EXPECT_EQ(text.rfind("/* HKW cd_file v1.0 */\n#if 0\n1 1050 0\n2 SET\n2 NEWGATE\n3 ON 85 1\n3 OFF 86 1\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 7), "#endif\n");
  TarqFree(lib);
}

}  // namespace
