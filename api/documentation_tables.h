// Helpers of the documentation tables that the handle writes
// (tarq_lib_system::TARQ_write_*_doc).
#pragma once

#include <string>
#include <vector>

#include "commands/command_descriptor.h"

// A command's options as the command table shows them: "" without options,
// else the quoted list of "/name" joined by ", " ("\"/on, /off\"").
std::string TARQ_format_command_options(const std::vector<CommandOption>& options);
