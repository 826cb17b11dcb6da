// Family slot of the command executor; its actions are not built yet.
#include "commands/command_families.h"

int TARQ_cmd_run_and_model(CommandCall& call) { TARQ_cmd_not_available(call); }
