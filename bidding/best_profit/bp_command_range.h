// The step words of the best-profit commands: a first and a last hour, each
// an integer word. A word that is no integer is refused with the command
// layer's warning and the command does nothing, so a typo never runs the
// curves over a range nobody asked for.
#pragma once

#include <optional>

struct CommandCall;

struct BpHourRange {
  int first = 0;
  int last = 0;
};

// The texts a command throws for a range it cannot use; each a format with
// the start (and, for the second, the end before it).
struct BpRangeTexts {
  const char* negative_start;
  const char* end_below_start;
};

// Both ends 0 without words; one word sets both. The start is checked
// before the end is read. Nothing after a refused word.
std::optional<BpHourRange> bp_read_hour_range(CommandCall& call, const BpRangeTexts& texts);

// The first and last step as given, unchecked; 0 for a missing word.
// Nothing after a refused word.
std::optional<BpHourRange> bp_read_step_range(CommandCall& call);
