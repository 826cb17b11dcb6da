// Reading the step words of the best-profit commands through the command
// layer's shared number reader.
#include "bidding/best_profit/bp_command_range.h"

#include <fmt/format.h>

#include "commands/command_actions.h"
#include "commands/command_executor.h"
#include "commands/command_number_word.h"
#include "commands/command_record.h"
#include "core/tarq_core_exception.h"

namespace {

enum class WordRead { kAbsent, kRead, kRefused };

// The next word as an integer (decimal, octal or hexadecimal) into target;
// a refused word prints warning 3338 and leaves target as it was.
WordRead read_int_word(CommandCall& call, int& target) {
  const char* word = TARQ_cmd_next_word(call.record);
  if (word == nullptr) return WordRead::kAbsent;
  const NumberWordRule rule{ValueConversion::kIntegerWithBase, ValueFloor::kAny, kNoValue,
                            "the command does nothing"};
  const std::optional<double> value = TARQ_cmd_number_word(call, word, rule);
  if (!value) return WordRead::kRefused;
  target = static_cast<int>(*value);
  return WordRead::kRead;
}

}  // namespace

std::optional<BpHourRange> bp_read_hour_range(CommandCall& call, const BpRangeTexts& texts) {
  BpHourRange range;
  const WordRead first = read_int_word(call, range.first);
  if (first == WordRead::kRefused) return std::nullopt;
  if (first == WordRead::kAbsent) return range;
  if (range.first < 0) throw TarqCoreException(fmt::runtime(texts.negative_start), range.first);
  range.last = range.first;
  if (read_int_word(call, range.last) == WordRead::kRefused) return std::nullopt;
  if (range.last < range.first) {
    throw TarqCoreException(fmt::runtime(texts.end_below_start), range.last, range.first);
  }
  return range;
}

std::optional<BpHourRange> bp_read_step_range(CommandCall& call) {
  BpHourRange range;
  if (read_int_word(call, range.first) == WordRead::kRefused) return std::nullopt;
  if (read_int_word(call, range.last) == WordRead::kRefused) return std::nullopt;
  return range;
}
