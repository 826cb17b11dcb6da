// Refusals of commands whose options cannot run as given: an option the
// command needs is missing, or the options make no sense together. The
// pending message 1406 "Command decode failed %s error code %d" names the
// command line (the command for a resolved record, which carries no line)
// and what is wrong, with code 0; its kind (5) is returned and nothing has
// changed. (A missing word is refused by TARQ_cmd_refuse_missing_word of
// command_number_word.h.)
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

struct CommandCall;

// `reason` completes "<line>: ", as "the option /on or /off is missing".
int TARQ_cmd_refuse_options(const CommandCall& call, std::string_view reason);

// The reason "the option <options> is missing": none of the options that
// the command needs (one of them) was given.
int TARQ_cmd_refuse_missing_option(const CommandCall& call, std::span<const int32_t> options);
int TARQ_cmd_refuse_missing_option(const CommandCall& call, std::initializer_list<int32_t> options);

// The options of the command as a refusal names them: "/on", "/on or /off",
// "/a, /b or /c".
std::string TARQ_cmd_options_text(const CommandCall& call, std::span<const int32_t> options);
std::string TARQ_cmd_options_text(const CommandCall& call, std::initializer_list<int32_t> options);

// The text of 1406 for a command-file line that does not decode, by the
// decoder's code: the unknown command named as the interface names it
// (Unknown command(s): "<first two words>" / "<first word>"), the words that
// match several commands, or the decoder's own error text (`errors`, as
// cd_error gives the decode's errors).
std::string TARQ_cmd_decode_failure_text(const char* line, int code, std::string_view errors);

// The refusal of an option that the command does not take, in the same words
// for a command line of the interface and a line of a command file:
// Unknown option: "<option>" for command: "<command>".
std::string TARQ_unknown_option_text(std::string_view option, std::string_view command);
