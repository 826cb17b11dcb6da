// What a command needs of its options and words before its action runs, as
// tables over the command table, so that every command follows one rule:
// - a command with options needs one of them (or one of a listed few),
//   unless its options are listed as optional: without it the command would
//   do nothing and say nothing;
// - a command reads at most the words its value kind names (a few read more
//   or fewer, listed with the number they read), and a further word is
//   refused rather than passed over;
// - an option that takes a value (/start N, /end N) takes the word written
//   right after it, or the value written after '=' ("/start=10").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct CommandCall;

// Why a command's options may all be left out.
struct OptionalOptionsRow {
  int32_t id;
  std::string_view reason;
};

// The options of which a command needs one, where that is not any of its
// options (",'-separated words).
struct RequiredOptionsRow {
  int32_t id;
  std::string_view options;
};

// The commands whose options may all be left out, and why.
std::span<const OptionalOptionsRow> optional_options_rows();
// The commands that need one of a few of their options.
std::span<const RequiredOptionsRow> required_options_rows();

// The option codes of which the command needs one; empty when it needs none.
std::vector<int32_t> TARQ_command_required_options(int32_t id);

// Whether the option takes the word written after it as its value.
bool TARQ_option_takes_value(int32_t option);
// The option codes that take a value.
std::span<const int32_t> TARQ_value_option_codes();

// The options that the command registers but that do nothing for it.
std::span<const int32_t> TARQ_command_idle_options(int32_t id);

// The most words the command reads after its command words, with the
// options given (some options bring a word of their own); none for a
// command that reads any number of them.
std::optional<int> TARQ_command_word_limit(int32_t id, std::span<const int32_t> options_given);

// Checks a call before its action: a missing required option is refused
// with pending message 1406 (its kind returned); a word beyond the command's
// limit with warning 3338, the command then doing nothing (the warning's
// kind returned); an option that does nothing for the command is named in
// warning 3338 and the command goes on. None when the action may run.
std::optional<int> TARQ_cmd_check_options_and_words(CommandCall& call);
