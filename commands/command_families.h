// The actions of the command families, one entry per family. The executor
// dispatches a command to its family's entry, which selects the command by
// call.id. Every code the executor dispatches has its action (the commands'
// tests check that each one registered by a layer above is there).
#pragma once

#include "commands/command_executor.h"

// On/off and multi-valued switch settings ("set ramping", "set method", ...).
int TARQ_cmd_setting_switches(CommandCall& call);
// Settings given by value ("set timelimit", "set mipgap", "set capacity", ...).
int TARQ_cmd_setting_values(CommandCall& call);
// Runs and models ("start sim", "read model", "quit", "ignore data", ...).
int TARQ_cmd_run_and_model(CommandCall& call);
// Log files and the solver ("log file", "set xmllog", "set silent", "set solver").
int TARQ_cmd_log_and_solver(CommandCall& call);
// Result and model output ("save series", "print yaml", "print ascii", ...).
int TARQ_cmd_result_output(CommandCall& call);
// Best-profit curves and bid matrices ("create bp_curves", "print bid_matrix", ...).
int TARQ_cmd_bidding(CommandCall& call);
// Penalty flags and costs and reserve costs ("penalty flag", "penalty cost", ...).
int TARQ_cmd_penalty_and_reserve(CommandCall& call);

// Whether the family of run and model commands acts on the code itself
// ("ignore data", "quit", "set code") rather than through a registered action.
bool TARQ_cmd_run_model_acts_itself(int32_t code);

// A command that reached its family without an action (a fault of the
// library's build, not of the command): throws TarqCoreException naming it.
[[noreturn]] void TARQ_cmd_without_action(const CommandCall& call);
