// CommandDescriptor: one command of the command language as the interface
// handle registers it: the code on which the executor dispatches, the command
// words, the options it accepts with their codes, and the texts shown in the
// documentation. The handle owns one descriptor per command, in registration
// order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CommandOption {
  std::string name;  // option word, lower case, written after '/' on a command line
  int32_t id = 0;    // option code the executor tests
};

struct CommandDescriptor {
  int32_t id = 0;
  // The texts below refer to static text of the command table.
  std::string_view name;        // "start sim", "quit"
  std::vector<CommandOption> options;  // in registration order
  std::string_view value_kind;  // display text of the arguments, "" when none
  std::string_view version_added;
  std::string_view description;  // 7-bit ASCII

  // The code of an option typed as `text` (without the slash): an option
  // whose name equals the text wins at once; otherwise the one option whose
  // name begins with it. -1 when none or several begin with it, or when the
  // command has no options.
  int FindOption(std::string_view text) const;
};
