// CommandRecord: one command line resolved against the command table, and the
// accessors through which a command's action reads its code, options and
// argument words. The accessors take the record, or null for a command that
// reached the executor as a text line: they then ask the command decoder about
// its last successful decode, so an action reads both forms alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class tarq_sys;

class CommandRecord {
 public:
  // A record that owns copies of its words (the line form of the interface).
  // `option_values` goes with `options`, entry by entry: the value an option
  // took ("/start 10"), or none; missing entries are none.
  CommandRecord(int32_t id, std::vector<int32_t> options, std::vector<std::string> words,
                std::vector<std::optional<std::string>> option_values = {});
  // A record over the caller's array of `count` words, neither copied nor
  // freed (the array form of the interface): the array must outlive it.
  CommandRecord(int32_t id, std::vector<int32_t> options, int32_t count, const char* const* caller_words,
                std::vector<std::optional<std::string>> option_values = {});

  int32_t command_id = 0;
  int32_t option_count = 0;
  // Option codes in the order given; an option given twice is listed twice.
  std::vector<int32_t> option_ids;
  int32_t word_count = 0;
  // The words handed out, owned or the caller's.
  const char* const* words = nullptr;
  // Index of the next word to hand out.
  int32_t next_word = 0;
  // The value of each option of option_ids, or none.
  std::vector<std::optional<std::string>> option_values;

 private:
  std::vector<std::string> owned_words_;
  std::vector<const char*> owned_pointers_;
};

// The command code; without a record the decoder's current command (0 for none).
int32_t TARQ_cmd_code(const CommandRecord* record);
// Whether the option code is among the first option_count codes of the
// record; without a record, whether the last decode set that option.
bool TARQ_cmd_has_option(const CommandRecord* record, int32_t option_code);
// The next argument word, or null when every word has been handed out. The
// word stays owned by the record (or the decoder) until the executor returns.
const char* TARQ_cmd_next_word(CommandRecord* record);

// The value of the option: the word it took ("/start 10", "/start=10");
// null when the option was not given or took none. Without a record, the
// decoder's value of the option in the last decode.
const char* TARQ_cmd_option_value(const CommandRecord* record, int32_t option_code);
// The argument word n places after the next one TARQ_cmd_next_word would
// hand out, without handing anything out; null for none.
const char* TARQ_cmd_word_after(const CommandRecord* record, int32_t n);

// The argument readers of the deprecated commands "individual penalty" (name,
// value) and "individual endpenalty" (name, value, /up and or /down): they
// store the value for one reservoir in the per-reservoir penalty lists of the
// settings. A missing word sets pending message 1213 and an unknown reservoir
// 1216; both return that message's kind (3) and store nothing.
int TARQ_cmd_individual_penalty(tarq_sys* sys, CommandRecord* record);
int TARQ_cmd_individual_endpenalty(tarq_sys* sys, CommandRecord* record);
