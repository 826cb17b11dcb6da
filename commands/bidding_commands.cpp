// Family slot of the command executor for the bidding commands: the bidding
// layer registers their actions; a command without one is refused as not
// available.
#include "commands/command_actions.h"
#include "commands/command_families.h"

int TARQ_cmd_bidding(CommandCall& call) { return TARQ_cmd_run_registered(call); }
