// The actions of the command families, one entry per family. The executor
// dispatches a command to its family's entry, which selects the command by
// call.id. A family whose actions are not built yet refuses every command
// with TarqCoreException "Command '<name>' is not available yet", so that no
// command reports success without acting.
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

// The refusal of a family slot without actions yet.
[[noreturn]] void TARQ_cmd_not_available(const CommandCall& call);
