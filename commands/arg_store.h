// The command-line option store of a stand-alone front end: its positional
// arguments and the options of a fixed option table, each with the values
// that follow it. The front end fills the store once at start with arg_parse;
// afterwards any part of the system may ask whether an option was given and
// read its values. The library itself never fills it, so for a host that
// drives the library through its interface every question answers "not
// given".
//
// The store is process-wide and unguarded: it is filled before any other
// thread or handle uses it and only read afterwards.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "include/tarq_options.h"

// One option a front end understands: written '-' word on the command line,
// followed by up to `value_count` values.
struct ArgOptionDef {
  int32_t id;
  std::string_view word;
  int32_t value_count;
};

// The option table, in lookup order.
std::span<const ArgOptionDef> arg_option_table();

// One record of the store: the positional arguments (id 0) or one option
// given on the command line with its values.
struct ArgRecord {
  int32_t id = 0;
  std::vector<std::string> values;
};

// The store itself. The process-wide instance behind the arg_* functions is
// one of these; tests may build their own.
class ArgStore {
 public:
  // Room of the store: the positional record and 15 option records.
  static constexpr int kRecordCapacity = 16;

  // Replaces the contents with the arguments (the first is the program
  // name). Positional arguments go to record 0. An argument '-' word of the
  // table starts an option record and takes the following arguments as its
  // values, up to the option's number, stopping at one that begins with '-'.
  // Arguments beginning with "--", unknown option words (the match is exact
  // and case-sensitive) and options beyond the 15 records are skipped; the
  // values of a skipped known option are still consumed, so they never turn
  // into positional arguments. Returns the number of records in use.
  int Parse(int argc, const char* const* argv);

  // Records in use: 0 before Parse, then the positional record plus one per
  // stored option.
  int record_count() const { return static_cast<int>(records_.size()); }
  int positional_count() const;
  // The last record with the id (id 0: the positional record), or null.
  const ArgRecord* Find(int32_t id) const;
  // Whether an option record (not the positional one) has the id.
  bool HasOption(int32_t id) const;
  // Value i of the last record with the id, or null when there is no such
  // record or no such value.
  const char* Value(int32_t id, int i) const;

 private:
  std::vector<ArgRecord> records_;
};

// The process-wide store.
ArgStore& arg_store();

// 1 when an option with the id was given, else 0 (also before arg_parse).
int arg_has_option(int32_t id);
// The last record with the id (id 0: the positional record), or null.
const ArgRecord* arg_find_option(int32_t id);
// The values of the last record with the id, or null.
const std::vector<std::string>* arg_option_values(int32_t id);
// Number of records in use; 0 before arg_parse.
int arg_record_count();
