/*
 * Parses the command line of a front end into records and answers questions about them. Parse puts
 * the positional arguments in the front record and appends a record for an option found in
 * kOptions; the lookups then search those records by id. The free functions pass their calls to
 * one process-wide ArgStore, apart from the option table queries, which read the constant table.
 * Pointers handed out refer into the records, so they last until the next Parse.
 */
#include "commands/arg_store.h"

#include <algorithm>
#include <iterator>

namespace {

// clang-format off
constexpr ArgOptionDef kOptions[] = {
    { 1, "logfile",     1},
    { 2, "v",           0},
    { 3, "r",           0},
    { 4, "xmllog",      0},
    { 5, "newgate",     0},
    { 7, "errabort",    0},
    { 8, "calceff",     0},
    { 9, "silent",      0},
    {11, "handlecrash", 0},
    {12, "y",           1},
    {13, "doc",         1},
    {14, "mess",        1},
    {15, "json",        1},
};
// clang-format on

const ArgOptionDef* find_option_def(std::string_view word) {
  for (const ArgOptionDef& option : kOptions) {
    if (option.word == word) return &option;
  }
  return nullptr;
}

// An empty argument has '\0' here and so counts as positional. A value such as "-5" counts as an
// option, so "-y -5" leaves the y record without values.
bool is_option_like(const char* argument) { return argument[0] == '-'; }

}  // namespace

std::span<const ArgOptionDef> arg_option_table() { return kOptions; }

int ArgStore::Parse(int argc, const char* const* argv) {
  records_.clear();
  records_.push_back(ArgRecord{});
  if (argc > 1) records_.front().values.reserve(static_cast<size_t>(argc - 1));
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (argument == nullptr) continue;
    if (!is_option_like(argument)) {
      records_.front().values.emplace_back(argument);
      continue;
    }
    if (argument[1] == '-') continue;
    const ArgOptionDef* option = find_option_def(argument + 1);
    if (option == nullptr) continue;
    ArgRecord record{option->id, {}};
    while (static_cast<int>(record.values.size()) < option->value_count && i + 1 < argc && argv[i + 1] != nullptr &&
           !is_option_like(argv[i + 1])) {
      record.values.emplace_back(argv[++i]);
    }
    // The capacity is tested after the values were consumed, so a full store still moves past
    // them.
    if (record_count() < kRecordCapacity) records_.push_back(std::move(record));
  }
  return record_count();
}

int ArgStore::positional_count() const {
  return records_.empty() ? 0 : static_cast<int>(records_.front().values.size());
}

const ArgRecord* ArgStore::Find(int32_t id) const {
  // Searching from the back lets a repeated option override: after "-y a -y b" the record found
  // holds "b".
  const auto found = std::find_if(records_.rbegin(), records_.rend(), [id](const ArgRecord& r) { return r.id == id; });
  return found == records_.rend() ? nullptr : &*found;
}

bool ArgStore::HasOption(int32_t id) const {
  // Skips the positional record, so id 0 is not reported as an option. An empty store must not be
  // advanced, as stepping past its end is undefined.
  return std::any_of(std::next(records_.begin(), records_.empty() ? 0 : 1), records_.end(),
                     [id](const ArgRecord& r) { return r.id == id; });
}

const char* ArgStore::Value(int32_t id, int i) const {
  const ArgRecord* record = Find(id);
  if (record == nullptr || i < 0 || i >= static_cast<int>(record->values.size())) return nullptr;
  return record->values[static_cast<size_t>(i)].c_str();
}

ArgStore& arg_store() {
  static ArgStore store;
  return store;
}

int arg_parse(int argc, const char* const* argv) { return arg_store().Parse(argc, argv); }

int arg_has_option(int32_t id) { return arg_store().HasOption(id) ? 1 : 0; }

const ArgRecord* arg_find_option(int32_t id) { return arg_store().Find(id); }

const std::vector<std::string>* arg_option_values(int32_t id) {
  const ArgRecord* record = arg_store().Find(id);
  return record == nullptr ? nullptr : &record->values;
}

const char* arg_option_value(int32_t id, int i) { return arg_store().Value(id, i); }

int arg_positional_count() { return arg_store().positional_count(); }

// Tells a known option without values (0, as for "v") from an unknown or null word (-1).
int arg_option_value_count(const char* word) {
  if (word == nullptr) return -1;
  for (const ArgOptionDef& option : arg_option_table()) {
    if (option.word == word) return option.value_count;
  }
  return -1;
}

int arg_record_count() { return arg_store().record_count(); }
