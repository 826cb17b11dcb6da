// The command-line option store: positional arguments, options with their
// values, words that are ignored, repeated options and the empty store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/arg_store.h"

namespace {

int parse(std::vector<const char*> words) {
  words.insert(words.begin(), "tarq");
  return arg_parse(static_cast<int>(words.size()), words.data());
}

std::string value_or_null(int32_t id, int i) {
  const char* value = arg_option_value(id, i);
  return value == nullptr ? "(null)" : value;
}

// A store nothing was parsed into (the process-wide one is shared by every
// case a test process runs, so a fresh store stands for it).
TEST(ArgStore, EmptyBeforeParse) {
  const ArgStore store;
  EXPECT_EQ(store.record_count(), 0);
  EXPECT_FALSE(store.HasOption(kArgOptionSilent));
  EXPECT_EQ(store.Value(0, 0), nullptr);
  EXPECT_EQ(store.Find(0), nullptr);
  EXPECT_EQ(store.positional_count(), 0);
}

TEST(ArgStore, PositionalWordsAndOptionsWithValues) {
  EXPECT_EQ(parse({"model.cmd", "-silent", "-logfile", "run.log", "extra"}), 3);
  EXPECT_EQ(arg_positional_count(), 2);
  EXPECT_EQ(value_or_null(0, 0), "model.cmd");
  EXPECT_EQ(value_or_null(0, 1), "extra");
  EXPECT_EQ(arg_has_option(9), 1);
  ASSERT_NE(arg_find_option(9), nullptr);
  EXPECT_TRUE(arg_find_option(9)->values.empty());
  EXPECT_EQ(value_or_null(9, 0), "(null)");
  ASSERT_NE(arg_option_values(1), nullptr);
  EXPECT_EQ(*arg_option_values(1), std::vector<std::string>{"run.log"});
  EXPECT_EQ(arg_has_option(2), 0);
  EXPECT_EQ(arg_option_values(2), nullptr);
}

TEST(ArgStore, OptionValueStopsAtTheNextOption) {
  EXPECT_EQ(parse({"-logfile", "-silent"}), 3);
  EXPECT_EQ(arg_has_option(kArgOptionLogfile), 1);
  EXPECT_EQ(value_or_null(1, 0), "(null)");
  EXPECT_EQ(arg_has_option(kArgOptionSilent), 1);
  EXPECT_EQ(arg_positional_count(), 0);
}

TEST(ArgStore, DoubleDashAndOtherCaseAreIgnored) {
  EXPECT_EQ(parse({"--silent", "-Silent", "-unknown", "-", "a.cmd"}), 1);
  EXPECT_EQ(arg_has_option(kArgOptionSilent), 0);
  EXPECT_EQ(arg_positional_count(), 1);
  EXPECT_EQ(value_or_null(0, 0), "a.cmd");
}

TEST(ArgStore, RepeatedOptionAnswersWithTheLaterRecord) {
  EXPECT_EQ(parse({"-logfile", "first.log", "-logfile", "second.log"}), 3);
  EXPECT_EQ(value_or_null(1, 0), "second.log");
  // A value is taken at most as often as the option allows.
  EXPECT_EQ(parse({"-y", "a.yaml", "b.cmd"}), 2);
  EXPECT_EQ(value_or_null(12, 0), "a.yaml");
  EXPECT_EQ(value_or_null(0, 0), "b.cmd");
}

TEST(ArgStore, OptionsBeyondTheStoreAreDroppedWithTheirValues) {
  std::vector<const char*> words;
  for (int i = 0; i < ArgStore::kRecordCapacity - 1; ++i) words.push_back("-v");
  words.insert(words.end(), {"-logfile", "late.log", "tail.cmd"});
  EXPECT_EQ(parse(words), ArgStore::kRecordCapacity);
  EXPECT_EQ(arg_has_option(kArgOptionLogfile), 0);
  EXPECT_EQ(arg_positional_count(), 1);
  EXPECT_EQ(value_or_null(0, 0), "tail.cmd");
}

TEST(ArgStore, ParsingAgainStartsOver) {
  parse({"-silent", "a.cmd"});
  EXPECT_EQ(parse({"b.cmd"}), 1);
  EXPECT_EQ(arg_has_option(kArgOptionSilent), 0);
  EXPECT_EQ(value_or_null(0, 0), "b.cmd");
}

}  // namespace
