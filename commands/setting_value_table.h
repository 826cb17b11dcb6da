// The value commands: commands that give a run setting the value of the word
// after the command ("set timelimit 600").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "commands/command_number_word.h"
#include "commands/setting_target.h"

// A number read from the next word and written into the target. A word that
// does not read as a number writes `start` when the row has one and leaves
// the target unchanged otherwise; without a word `missing` is written when
// the row has one, and a row without one fails its command (error 3535: the
// number is missing). An integer target takes the number truncated towards
// zero. A number out of the conversion's range or not finite changes
// nothing; one outside the range of the target's setting fails the command
// and changes nothing. A row whose word is required fails its command on a
// refused word too.
struct NumericValueRow {
  int32_t id;
  ValueConversion conversion;
  SettingTarget target;
  double start;
  double missing;
  bool word_required = false;
};

// The word itself becomes the whole text; without a word the text is
// emptied, or the command fails (error 3535). A row with known words takes
// only one of them (in any case) and refuses any other word.
struct TextValueRow {
  int32_t id;
  SettingTarget target;
  bool empty_without_word;
  std::span<const std::string_view> known_words = {};
};

// A number written into one or two targets chosen by the options /up, /down
// and /all (tested in that order); refused without the number or without
// one of the options.
struct UpDownValueRow {
  int32_t id;
  ValueConversion conversion;
  SettingTarget up;
  SettingTarget down;
};

// The gate types of "set capacity" by option, in test order; /all sets the
// types in the order of this table.
struct GateCapacityOptionRow {
  int32_t option;
  int gate_type;
};

std::span<const NumericValueRow> numeric_value_rows();
std::span<const TextValueRow> text_value_rows();
std::span<const UpDownValueRow> up_down_value_rows();
std::span<const GateCapacityOptionRow> gate_capacity_option_rows();
