// The family of result and model output commands. Its commands all write
// what layers above the command layer hold, so each goes to the action
// registered for it: "print yaml" (the YAML writer), "print ascii", "save
// case" and its list form (the ASCII writers), the result reports and the
// PQ-curve print switches.
#include "commands/command_actions.h"
#include "commands/command_families.h"

int TARQ_cmd_result_output(CommandCall& call) { return TARQ_cmd_run_registered(call); }
