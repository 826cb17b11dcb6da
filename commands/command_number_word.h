// Number words of commands: the one place where a command's word is read as
// a number and where a word the command cannot use is reported (a number
// word, or a word outside the few a command knows). A refused
// word prints warning 3338 on the console, naming the command, the word, why
// it is refused and what the command does instead, and the command's status
// becomes at least that warning's kind, so a typo never passes in silence.
#pragma once

#include <limits>
#include <optional>
#include <string_view>

struct CommandCall;

// How the word is read.
enum class ValueConversion {
  kDouble,           // "%lf"
  kSingle,           // "%f", widened to double
  kInteger,          // "%d"
  kIntegerWithBase,  // "%i": decimal, octal with a leading 0, hexadecimal with 0x
};

// The smallest meaningful value of a setting: a number below it is refused
// like a word that is no number.
enum class ValueFloor {
  kAny,
  kZeroOrMore,  // time limits, gaps
  kAboveZero,   // gravity, the iteration count of "start sim"
};

// Marks the absence of a start value (and, in the value tables, of a value
// for a missing word).
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Why a word was not used; kNone when it was.
enum class WordRefusal {
  kNone,
  kNotANumber,
  kOutOfRange,
  kNotFinite,
  kNegative,
  kNotPositive,
};

struct WordNumber {
  WordRefusal refusal = WordRefusal::kNotANumber;
  double value = 0.0;
  bool read() const { return refusal == WordRefusal::kNone; }
};

// Reads the word as a number by the conversion: the whole word must be the
// number (locale-independent), the type of the conversion must hold it, it
// must be finite and not below the floor. Prints nothing.
WordNumber TARQ_cmd_read_number(std::string_view word, ValueConversion conversion,
                                ValueFloor floor = ValueFloor::kAny);

// What a command makes of one number word.
struct NumberWordRule {
  ValueConversion conversion = ValueConversion::kDouble;
  ValueFloor floor = ValueFloor::kAny;
  // Written in place of a word that is no number (not for the other
  // refusals); kNoValue for none.
  double start = kNoValue;
  // What the command does after refusing the word, the end of the warning.
  std::string_view outcome = "the setting keeps its value";
  // A word the command cannot do without (the count of "start sim"): its
  // refusal is an error that fails the command, not a warning.
  bool fails_command = false;
};

// The number of the word. None for a missing (null) word, which prints
// nothing, and for a refused word, after warning 3338 (error 3535 when the
// rule fails the command) "Command '<name>': the word '<word>' <reason>;
// <outcome>." and raising the call's word status to the message's kind; a
// word that is no number gives the rule's start value instead when it has
// one ("...; the setting takes <start>.").
std::optional<double> TARQ_cmd_number_word(CommandCall& call, const char* word, const NumberWordRule& rule = {});

// Reports a word the command cannot use: warning 3338
// "Command '<name>': the word '<word>' <reason>; <outcome>.", and raises the
// call's word status to the warning's kind. With `fails_command` the same
// text is the diagnosis error 3535, which fails the command.
void TARQ_cmd_refuse_word(CommandCall& call, std::string_view word, std::string_view reason,
                          std::string_view outcome, bool fails_command = false);
// Reports a word the command cannot do without and did not get: error 3535
// "Command '<name>': <what> is missing; <outcome>.", which fails the command.
void TARQ_cmd_refuse_missing_word(CommandCall& call, std::string_view what, std::string_view outcome);

// The range of model steps [first, last) that /start N and /end N choose,
// for a horizon of `steps` steps: /start from 0 (0 without it), /end up to
// `steps` (the horizon's end without it). A value that is missing or no
// whole step of the horizon, and a range that is empty or reversed, fail
// the command: error 3535 naming what is wrong and `outcome`; none then.
struct StepRange {
  int first = 0;
  int last = 0;
};
std::optional<StepRange> TARQ_cmd_step_range(CommandCall& call, int steps, std::string_view outcome);
