// The refusal of a command whose options make no sense together or leave out
// an option the command needs: the pending message 1406 "Command decode
// failed %s error code %d" with the command line (an empty text for a
// resolved record, which carries no line) and code 0. Returns the message's
// kind (5).
#pragma once

struct CommandCall;

int TARQ_cmd_refuse_options(const CommandCall& call);
