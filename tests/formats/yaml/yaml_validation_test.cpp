// The checks and typed getters of YAML model documents, with the exact texts
// of their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "formats/yaml/yaml_validation.h"
#include "tests/formats/yaml/yaml_test_support.h"

using namespace TarqYamlValidation;

namespace {

// The snippets go from YAML::Load straight into the readers and checks, so no test here needs a
// model handle. A call that should succeed is judged by its result; one that should fail mostly
// runs inside thrown_text, and its complete message is compared. Readers take a key and the path
// above it: this two-level path adds "under" and both quoted keys to a message, while an empty
// path adds nothing.
const KeyPath kObjectPath{"reservoir", "Upper"};

}  // namespace

// The blank before "under" is part of the printed path, so a message can put the path right after
// a quoted key and an empty path leaves no stray blank.
TEST(YamlKeyPath, PrintsNothingForAnEmptyPathAndQuotedKeysJoinedByArrowsOtherwise) {
  std::ostringstream empty;
  PrintKeyPath(empty, {});
  EXPECT_EQ(empty.str(), "");
  std::ostringstream two;
  PrintKeyPath(two, {"scenario", "S2"});
  EXPECT_EQ(two.str(), " under \"scenario\"->\"S2\"");
}

TEST(YamlJoinList, WritesBracesAroundItemsJoinedByCommas) {
  // Each brace brings its own blank, so an empty list shows two blanks between the braces.
  EXPECT_EQ(JoinList({}), "{  }");
  EXPECT_EQ(JoinList({"a"}), "{ a }");
  EXPECT_EQ(JoinList({"1", "2"}), "{ 1, 2 }");
}

TEST(YamlSplitWords, SplitsAtEveryKindOfWhiteSpace) {
  // A run of separators counts as one: the six between 2.5 and x give no empty words, and neither
  // do the blanks at the ends.
  EXPECT_EQ(SplitWords("  1\t2.5 \r\n\v\f x  "), (std::vector<std::string>{"1", "2.5", "x"}));
  EXPECT_TRUE(SplitWords(" \t\n").empty());
  EXPECT_TRUE(SplitWords("").empty());
}

TEST(YamlReadKey, ReadsEachExpectedType) {
  const YAML::Node map = YAML::Load("{name: Upper, empty: , n: -3, v: .nan, d: [1, 2.5], s: [a, b]}");
  EXPECT_EQ(ReadKey<std::string>(map, "name", {}), "Upper");
  // The key is there with a null value, which reads as the text "null"; a number asked of a null
  // value is an error instead.
  EXPECT_EQ(ReadKey<std::string>(map, "empty", {}), "null");
  EXPECT_EQ(ReadKey<int>(map, "n", {}), -3);
  EXPECT_TRUE(std::isnan(ReadKey<double>(map, "v", {})));
  EXPECT_EQ(ReadKey<std::vector<double>>(map, "d", {}), (std::vector<double>{1, 2.5}));
  EXPECT_EQ(ReadKey<std::vector<std::string>>(map, "s", {}), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ReadValue<std::vector<int>>(YAML::Load("[4, 5]"), "k", {}), (std::vector<int>{4, 5}));
}

TEST(YamlReadKey, MissingKeyNamesTheKeyAndItsPath) {
  const YAML::Node map = YAML::Load("{a: 1}");
  EXPECT_EQ(thrown_text([&] { ReadKey<double>(map, "x", kObjectPath); }),
            "YAML model issue: Missing key \"x\" under \"reservoir\"->\"Upper\"");
  // A list and a null value hold no keys, so both are reported as a missing key rather than as a
  // wrong shape.
  EXPECT_EQ(thrown_text([&] { ReadKey<double>(YAML::Load("[1, 2]"), "x", {}); }),
            "YAML model issue: Missing key \"x\"");
  EXPECT_EQ(thrown_text([&] { ReadKey<double>(YAML::Load("~"), "ref", {}); }),
            "YAML model issue: Missing key \"ref\"");
}

TEST(YamlReadValue, ParsingErrorsNameTheTypeTextAndWhatWasFound) {
  struct Case {
    std::function<void()> read;
    std::string text;
  };
  // The text after "Found" follows the node: a scalar is shown as written, a list in the JoinList
  // form, and a map or null as the fixed UNKNOWN text. The kind asked for follows the template
  // argument, so 1.5 read as int is refused rather than cut to 1.
  const std::vector<Case> cases = {
      {[] { ReadKey<int>(YAML::Load("{order: 1.5}"), "order", {}); },
       "YAML model issue: Parsing error, in value of \"order\" should contain a whole number\nFound : \"1.5\""},
      {[] { ReadValue<double>(YAML::Load("[1, 2]"), "timeresolution", {"time"}); },
       "YAML model issue: Parsing error, in value of \"timeresolution\" under \"time\" should contain a number\n"
       "Found : \"{ 1, 2 }\""},
      {[] { ReadValue<double>(YAML::Load("{a: 1}"), "v", {}); },
       "YAML model issue: Parsing error, in value of \"v\" should contain a number\nFound : \"UNKNOWN: Check "
       "file\""},
      {[] { ReadValue<double>(YAML::Load("~"), "v", {}); },
       "YAML model issue: Parsing error, in value of \"v\" should contain a number\nFound : \"UNKNOWN: Check "
       "file\""},
      {[] { ReadValue<std::string>(YAML::Load("[a]"), "name", {}); },
       "YAML model issue: Parsing error, in value of \"name\" should contain a text\n"
       "Found : \"{ a }\""},
      {[] { ReadValue<std::vector<int>>(YAML::Load("[1, x]"), "k", kObjectPath); },
       "YAML model issue: Parsing error, in value of \"k\" under \"reservoir\"->\"Upper\" should contain a list of "
       "whole numbers\nFound : \"{ 1, x }\""},
      {[] { ReadValue<std::vector<double>>(YAML::Load("7"), "k", {}); },
       "YAML model issue: Parsing error, in value of \"k\" should contain a list of numbers\nFound : "
       "\"7\""},
      {[] { ReadValue<std::vector<std::string>>(YAML::Load("{a: 1}"), "s", {}); },
       "YAML model issue: Parsing error, in value of \"s\" should contain a list of texts\n"
       "Found : \"UNKNOWN: Check file\""},
  };
  for (const auto& c : cases) EXPECT_EQ(thrown_text(c.read), c.text);
}

// Numbers are read in the forms yaml-cpp reads in the classic locale, and
// only in those: a decimal comma or digit grouping is no number.
TEST(YamlScalarNumbers, ReadTheClassicFormsOnly) {
  const double inf = std::numeric_limits<double>::infinity();
  // An empty optional means the text is refused. 1e400 exceeds the range of a double and is
  // refused rather than turned into infinity, which has to be written as .inf. A trailing blank is
  // accepted, a leading one is not.
  const std::vector<std::pair<const char*, std::optional<double>>> doubles = {
      {"2.5", 2.5},   {"-0.5", -0.5}, {"+3", 3.0},    {".5", 0.5},   {"5.", 5.0},       {"1e3", 1000.0},
      {"1E-2", 0.01}, {"2.5 ", 2.5},  {".inf", inf},  {"+.inf", inf}, {"-.inf", -inf},  {".INF", inf},
      {"inf", {}},    {"nan", {}},    {"2,5", {}},    {"1.234,5", {}}, {" 2.5", {}},    {"1e400", {}},
      {"0x10", {}},   {"", {}},       {"+-1", {}},    {"1e", {}},     {".", {}},         {"12abc", {}},
  };
  for (const auto& [text, value] : doubles) EXPECT_EQ(ScalarDouble(text), value) << '"' << text << '"';
  // NaN compares unequal even to itself, so it cannot stand in the table; the fallback 0.0 makes a
  // refused text fail here.
  EXPECT_TRUE(std::isnan(ScalarDouble(".NaN").value_or(0.0)));

  // The prefix chooses the base: 0x1F is 16 + 15 = 31, 010 is octal 8, and 08 is refused because 8
  // is no octal digit. One past either end of the int range is refused, not wrapped.
  const std::vector<std::pair<const char*, std::optional<int>>> ints = {
      {"12", 12},         {"-3", -3},     {"+4", 4},        {"0x1F", 31},          {"010", 8},
      {"0", 0},           {"7 ", 7},      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {"2147483648", {}}, {"-2147483649", {}}, {"1.5", {}}, {"08", {}},           {"0x", {}},
      {"1,234", {}},      {"1.234", {}},  {"", {}},         {"--1", {}},           {"+-1", {}},
      {"x", {}},          {" 1", {}},
  };
  for (const auto& [text, value] : ints) EXPECT_EQ(ScalarInt(text), value) << '"' << text << '"';
}

TEST(YamlReadValue, AListHoldingAMapCannotBeShownSoTheLibraryErrorPassesThrough) {
  const YAML::Node list = YAML::Load("[1, {a: 2}]");
  EXPECT_THROW(ReadValue<double>(list, "v", {}), YAML::BadConversion);
  // The map has to be const: the other overload of operator[] would return an undefined node that
  // can be assigned to, not an invalid one.
  const YAML::Node map = YAML::Load("{a: 1}");
  const YAML::Node absent = map["b"];  // const lookup: an invalid node
  EXPECT_THROW(ReadValue<double>(absent, "v", {}), YAML::InvalidNode);
}

TEST(YamlCheckNodeType, ValueUnpackingErrorNamesTheKindWanted) {
  CheckNodeType(YAML::Load("{a: 1}"), YAML::NodeType::Map, "k", {});
  CheckNodeType(YAML::Load("[1]"), YAML::NodeType::Sequence, "k", {});
  EXPECT_EQ(thrown_text([] { CheckNodeType(YAML::Load("[1]"), YAML::NodeType::Map, "vol_head", kObjectPath); }),
            "YAML model issue: Value unpacking error, key \"vol_head\" under \"reservoir\"->\"Upper\" should contain "
            "a Map");
  EXPECT_EQ(thrown_text([] { CheckNodeType(YAML::Load("3"), YAML::NodeType::Sequence, "0", {}); }),
            "YAML model issue: Value unpacking error, key \"0\" should contain a List");
}

TEST(YamlCheckAllowedKeys, ReportsUnexpectedKeysInDocumentOrder) {
  EXPECT_TRUE(CheckAllowedKeys(YAML::Load("{x: [], y: [], ref: 0}"), {"x", "y", "ref"}));
  // The strangers are collected before the throw, so one message names both z and s.
  EXPECT_EQ(thrown_text([] { CheckAllowedKeys(YAML::Load("{z: 1, x: [], s: 2}"), {"x", "y", "ref"}); }),
            "Found unexpected keys: { z, s }");
  EXPECT_EQ(thrown_text([] { CheckAllowedKeys(YAML::Load("{X: 1}"), {"x"}); }), "Found unexpected keys: { X }");
  EXPECT_EQ(thrown_text([] { CheckAllowedKeys(YAML::Load("[1]"), {"x"}); }), "Input node was not a map");
  EXPECT_EQ(thrown_text([] { CheckAllowedKeys(YAML::Load("~"), {"x"}); }), "Input node was not a map");
  EXPECT_THROW(CheckAllowedKeys(YAML::Load("[1]"), {"x"}), TarqYamlException);
}

TEST(YamlValueMapKeys, AcceptOnlyReservedKeysAndWholeTimeTexts) {
  // An unknown key gives false, whereas a node that is no map throws, so a caller has two outcomes
  // to handle.
  EXPECT_TRUE(CheckValueMapKeys(YAML::Load("{'2024-01-01 00:00:00': 1, x: 2}")));
  EXPECT_TRUE(CheckValueMapKeys(YAML::Load("{}")));
  EXPECT_FALSE(CheckValueMapKeys(YAML::Load("{x: 1, z: 2}")));
  EXPECT_EQ(thrown_text([] { CheckValueMapKeys(YAML::Load("[1]")); }), "Input node was not a map");

  for (const char* key : {"x", "y", "ref", "s", "         Scenario #", "2024-01-01 00:00:00",
                          "2024-01-01 00:00:00.250"}) {
    EXPECT_TRUE(IsReservedValueKey(key)) << key;
  }
  // The header counts only with its nine leading blanks, and a time only with its seconds.
  for (const char* key : {"Scenario #", "X", "2024-01-01", "2024-01-01 00:00", "time", ""}) {
    EXPECT_FALSE(IsReservedValueKey(key)) << key;
  }
}
