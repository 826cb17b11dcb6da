// Family slot of the command executor; its actions are not built yet.
#include "commands/command_families.h"

int TARQ_cmd_setting_values(CommandCall& call) { TARQ_cmd_not_available(call); }
