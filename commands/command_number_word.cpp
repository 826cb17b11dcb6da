/*
 * Reads the number words of commands and reports the ones it refuses. A word is converted first,
 * then tested for being finite, then against the floor of its rule, and the first test that fails
 * gives the reason. Refusals are printed at once and their status is merged into the call's
 * word_status, while the caller receives either a value to use or nothing. The step range of a
 * command is built on the same reading, with bounds that depend on the number of steps.
 */
#include "commands/command_number_word.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/core.h>

#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "commands/option_codes.h"
#include "commands/command_table.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/values/number_text.h"

namespace {

template <typename T>
WordNumber word_number(NumberText<T> number) {
  WordNumber word;
  // Set before the early return below, which would otherwise lose the difference between a number
  // too large for its type and a word that is no number.
  if (number.status == NumberTextStatus::kOutOfRange) word.refusal = WordRefusal::kOutOfRange;
  if (!number.read()) return word;
  word.value = static_cast<double>(number.value);
  word.refusal = std::isfinite(word.value) ? WordRefusal::kNone : WordRefusal::kNotFinite;
  return word;
}

// Zero passes kZeroOrMore but is refused by kAboveZero. The value must be finite already, since a
// NaN would pass both comparisons.
WordRefusal below_floor(double value, ValueFloor floor) {
  if (floor == ValueFloor::kZeroOrMore && value < 0.0) return WordRefusal::kNegative;
  if (floor == ValueFloor::kAboveZero && value <= 0.0) return WordRefusal::kNotPositive;
  return WordRefusal::kNone;
}

std::string_view refusal_reason(WordRefusal refusal) {
  switch (refusal) {
    case WordRefusal::kNotANumber: return "is not a number";
    case WordRefusal::kOutOfRange: return "is out of range";
    case WordRefusal::kNotFinite: return "is not a finite number";
    case WordRefusal::kNegative: return "is below 0";
    case WordRefusal::kNotPositive: return "is not above 0";
    case WordRefusal::kNone: break;
  }
  return "";
}

// The word as the warning quotes it: at most 200 characters, then "...",
// so that the warning stays within the length of a message whatever was
// typed.
std::string quoted_word(std::string_view word) {
  constexpr size_t kQuotedWordMax = 200;
  if (word.size() <= kQuotedWordMax) return std::string(word);
  return std::string(word.substr(0, kQuotedWordMax)) + "...";
}

// A NaN start means the rule has no start value. Only a word that is no number falls back to the
// start; one that is out of range, not finite or below the floor does not.
bool writes_start(WordRefusal refusal, const NumberWordRule& rule) {
  return refusal == WordRefusal::kNotANumber && !std::isnan(rule.start);
}

// The outcome told to the user has to match what TARQ_cmd_number_word then returns, so both ask
// writes_start.
void warn_refused_word(CommandCall& call, std::string_view word, WordRefusal refusal, const NumberWordRule& rule) {
  const std::string outcome =
      writes_start(refusal, rule) ? fmt::format("the setting takes {:g}", rule.start) : std::string(rule.outcome);
  TARQ_cmd_refuse_word(call, word, refusal_reason(refusal), outcome, rule.fails_command);
}

}  // namespace

void TARQ_cmd_refuse_word(CommandCall& call, std::string_view word, std::string_view reason,
                          std::string_view outcome, bool fails_command) {
  const std::string text = fmt::format("Command '{:s}': the word '{:s}' {:s}; {:s}.", TARQ_command_name(call.id),
                                       quoted_word(word), reason, outcome);
  // The choice of message number decides the status as well: the print returns the status that is
  // merged into word_status below.
  const int message = fails_command ? kMessageDiagnosisErrorText : kMessageWarningText;
  // Merged rather than assigned, so that a milder refusal later in the same command does not hide
  // a worse one before it.
  call.word_status = TARQ_worst_status(call.word_status, TARQ_mess_print_mess(call.system, message, text.c_str()));
}

void TARQ_cmd_refuse_missing_word(CommandCall& call, std::string_view what, std::string_view outcome) {
  const std::string text = fmt::format("Command '{:s}': {:s} is missing; {:s}.", TARQ_command_name(call.id), what, outcome);
  call.word_status =
      TARQ_worst_status(call.word_status, TARQ_mess_print_mess(call.system, kMessageDiagnosisErrorText, text.c_str()));
}

WordNumber TARQ_cmd_read_number(std::string_view word, ValueConversion conversion, ValueFloor floor) {
  WordNumber number;
  switch (conversion) {
    case ValueConversion::kDouble: number = word_number(TARQ_number_double(word)); break;
    case ValueConversion::kSingle: number = word_number(TARQ_number_single(word)); break;
    case ValueConversion::kInteger: number = word_number(TARQ_number_int(word)); break;
    case ValueConversion::kIntegerWithBase: number = word_number(TARQ_number_int_base(word)); break;
  }
  // The floor is tested only on a word that was read, so an earlier reason is not overwritten; a
  // value that passes gets kNone and still counts as read.
  if (number.read()) number.refusal = below_floor(number.value, floor);
  return number;
}

// A null word gives nothing and prints nothing. With a start of 5, the word "abc" is reported and
// 5 is returned; with a floor of kZeroOrMore, "-1" is reported with the rule's own outcome and
// nothing is returned, so the caller has no value to store.
std::optional<double> TARQ_cmd_number_word(CommandCall& call, const char* word, const NumberWordRule& rule) {
  if (word == nullptr) return std::nullopt;
  const WordNumber number = TARQ_cmd_read_number(word, rule.conversion, rule.floor);
  if (number.read()) return number.value;
  warn_refused_word(call, word, number.refusal, rule);
  if (writes_start(number.refusal, rule)) return rule.start;
  return std::nullopt;
}

namespace {

// The whole number after the option, from `least` to `most`; none (after
// error 3535) for a missing or refused value, and for an option not given
// (without a message) `absent`.
std::optional<int> option_step(CommandCall& call, int32_t option, int least, int most, int absent,
                               std::string_view outcome) {
  // The absent value is returned as it is, without a test against least and most.
  if (!call.option_given(option)) return absent;
  const std::string name = "/" + TARQ_option_word(call.id, option);
  const char* word = TARQ_cmd_option_value(call.record, option);
  if (word == nullptr) {
    TARQ_cmd_refuse_missing_word(call, "the step after " + name, outcome);
    return std::nullopt;
  }
  const WordNumber number = TARQ_cmd_read_number(word, ValueConversion::kInteger);
  // The range is tested on the double, before the cast to int below.
  if (!number.read() || number.value < least || number.value > most) {
    TARQ_cmd_refuse_word(call, word, fmt::format("after {:s} is no whole step from {:d} to {:d}", name, least, most),
                         outcome, true);
    return std::nullopt;
  }
  return static_cast<int>(number.value);
}

}  // namespace

std::optional<StepRange> TARQ_cmd_step_range(CommandCall& call, int steps, std::string_view outcome) {
  // For 24 steps the start may be 0 to 23 and the end 1 to 24, and without options the range is 0
  // to 24. The max calls keep least from exceeding most when steps is 0; the absent end is then 0,
  // which the comparison of the two ends refuses.
  const std::optional<int> first = option_step(call, option_code::kStart, 0, std::max(steps - 1, 0), 0, outcome);
  if (!first) return std::nullopt;
  const std::optional<int> last = option_step(call, option_code::kEnd, 1, std::max(steps, 1), steps, outcome);
  if (!last) return std::nullopt;
  // Each end can be valid alone and the pair still be refused: a start of 5 with an end of 5
  // leaves no step between them.
  if (*last <= *first) {
    const std::string text = fmt::format("Command '{:s}': the steps from {:d} up to {:d} are no range; {:s}.",
                                         TARQ_command_name(call.id), *first, *last, outcome);
    call.word_status = TARQ_worst_status(call.word_status,
                                         TARQ_mess_print_mess(call.system, kMessageDiagnosisErrorText, text.c_str()));
    return std::nullopt;
  }
  return StepRange{*first, *last};
}
