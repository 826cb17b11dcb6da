/*
 * Holds one resolved command in public fields and lets an action read its code, options and words
 * through free functions. Given a record they read those fields; given null they pass the question
 * to the command decoder. Handing out a word moves next_word forward, while looking ahead leaves
 * it alone.
 */
#include "commands/command_record.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "commands/command_decoder.h"

CommandRecord::CommandRecord(int32_t id, std::vector<int32_t> options, std::vector<std::string> word_copies,
                             std::vector<std::optional<std::string>> values)
    : command_id(id), option_values(std::move(values)), owned_words_(std::move(word_copies)) {
  option_ids = std::move(options);
  option_count = static_cast<int32_t>(option_ids.size());
  // Pads or trims the values to one entry per option, so index i means the same option in both
  // vectors.
  option_values.resize(option_ids.size());
  owned_pointers_.reserve(owned_words_.size());
  // The pointers lead into owned_words_, so that vector must not change after this loop.
  for (const std::string& word : owned_words_) owned_pointers_.push_back(word.c_str());
  word_count = static_cast<int32_t>(owned_pointers_.size());
  words = owned_pointers_.data();
}

// A null array or a negative count gives a record of no words, so the readers find nothing to
// index.
CommandRecord::CommandRecord(int32_t id, std::vector<int32_t> options, int32_t count, const char* const* caller_words,
                             std::vector<std::optional<std::string>> values)
    : command_id(id), word_count(caller_words == nullptr || count < 0 ? 0 : count), words(caller_words),
      option_values(std::move(values)) {
  option_ids = std::move(options);
  option_count = static_cast<int32_t>(option_ids.size());
  option_values.resize(option_ids.size());
}

int32_t TARQ_cmd_code(const CommandRecord* record) {
  return record != nullptr ? record->command_id : cd_q_cmnd();
}

bool TARQ_cmd_has_option(const CommandRecord* record, int32_t option_code) {
  if (record == nullptr) return cd_q_option(option_code) != 0;
  const auto count = static_cast<size_t>(std::max<int32_t>(0, record->option_count));
  for (size_t i = 0; i < count && i < record->option_ids.size(); ++i) {
    if (record->option_ids[i] == option_code) return true;
  }
  return false;
}

const char* TARQ_cmd_next_word(CommandRecord* record) {
  if (record == nullptr) return cd_q_object();
  if (record->next_word < 0 || record->next_word >= record->word_count) return nullptr;
  return record->words[record->next_word++];
}

const char* TARQ_cmd_option_value(const CommandRecord* record, int32_t option_code) {
  if (record == nullptr) return TARQ_cd_option_value(option_code);
  const auto count = static_cast<size_t>(std::max<int32_t>(0, record->option_count));
  for (size_t i = 0; i < count && i < record->option_ids.size(); ++i) {
    // An entry without a value is passed over, so for an option given twice the first one that
    // took a value answers.
    if (record->option_ids[i] == option_code && i < record->option_values.size() && record->option_values[i]) {
      return record->option_values[i]->c_str();
    }
  }
  return nullptr;
}

const char* TARQ_cmd_word_after(const CommandRecord* record, int32_t n) {
  if (n < 0) return nullptr;
  if (record == nullptr) return TARQ_cd_object_after(static_cast<size_t>(n));
  // Added in 64 bits so a large n cannot overflow. With next_word 1 and n 2 this looks at
  // words[3], which needs a word_count of at least 4.
  const int64_t index = static_cast<int64_t>(std::max(record->next_word, 0)) + n;
  return index < record->word_count ? record->words[index] : nullptr;
}
