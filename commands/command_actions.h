// Actions that layers above the commands register for command codes: a
// command that starts a run or describes the LP program needs the engine,
// which the command layer may not include. The family of such a code hands
// the call on to the action registered here.
#pragma once

#include <cstdint>

#include "commands/command_executor.h"

using CommandAction = int (*)(CommandCall& call);

// Registers `action` for the command code; a later registration replaces an
// earlier one. Safe during static initialisation.
void TARQ_cmd_register_action(int32_t code, CommandAction action);

// Runs the action registered for call.id and returns its status; a code
// without one throws (TARQ_cmd_without_action).
int TARQ_cmd_run_registered(CommandCall& call);

// Whether an action is registered for the code.
bool TARQ_cmd_action_registered(int32_t code);
