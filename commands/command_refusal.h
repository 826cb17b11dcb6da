// The refusal of a command whose options make no sense together or leave out
// an option the command needs: the pending message 1406 "Command decode
// failed %s error code %d" with the command line (an empty text for a
// resolved record, which carries no line) and code 0. Returns the message's
// kind (5).
#pragma once

#include <string>
#include <string_view>

struct CommandCall;

int TARQ_cmd_refuse_options(const CommandCall& call);

// The refusal of an option that the command does not take, in the same words
// for a command line of the interface and a line of a command file:
// Unknown option: "<option>" for command: "<command>".
std::string TARQ_unknown_option_text(std::string_view option, std::string_view command);
