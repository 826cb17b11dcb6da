// Series written as text blocks: the document is byte for byte the one the
// yaml-cpp emitter writes for the whole tree, whatever the values, the flags
// or the model's own texts.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "formats/yaml/yaml_emitter.h"
#include "formats/yaml/yaml_series_blocks.h"
#include "formats/yaml/yaml_values.h"
#include "tests/formats/yaml/yaml_emitter_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_numbers.h"

namespace {

using tarq_test::kNaN;
using tarq_test::kInf;

// The text the emitter writes for the whole tree, no block collected.
std::string tree_text(TarqSystem* lib, const DumpFlags& f) {
  // The four tree flags go in the order input_only, output_only, compress_txy,
  // compress_connection. escape_non_ascii is not among them, because it changes how characters are
  // written and not what the tree holds, so it is applied to the emitter below.
  const YAML::Node document =
      TarqYaml::EmitDocument(lib, {f.input_only, f.output_only, f.compress_txy, f.compress_connection});
  YAML::Emitter emitter;
  // The charset has to be set before the document is streamed, since the emitter turns nodes into
  // text as they arrive.
  if (f.escape_non_ascii) emitter.SetOutputCharset(YAML::EscapeNonAscii);
  emitter << document;
  // c_str points into the emitter's own buffer, so the text is copied into the returned string
  // before the emitter goes out of scope.
  return emitter.c_str();
}

// The value text yaml-cpp writes for a string under a block-map key.
std::string emitted_value(const std::string& text) {
  // The text is written as a map value and not alone, so that yaml-cpp settles its quoting in the
  // position that series keys' values have.
  YAML::Node map(YAML::NodeType::Map);
  map["k"] = text;
  YAML::Emitter emitter;
  emitter << map;
  // Drops the three characters of "k: ". For the text 7 the emitter writes "k: 7" and 7 is
  // returned; where yaml-cpp quotes a text, the quotes stay in the result.
  return std::string(emitter.c_str()).substr(3);
}

class YamlSeriesBlocksTest : public YamlEmitterTest {
 protected:
  // Negative, tiny, huge and signed-zero values, the not-given marker and
  // repeats for the compressed form (the setters refuse NaN and infinities).
  void add_awkward_series() {
    // The gtest ASSERT macros below need a void function and return only from this helper, which
    // is why it fills the model in place and hands nothing back.
    const int upper = add("reservoir", "Upper");
    const int offsets[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // 1e40 is the not-given marker and comes out as .nan, and -0.0 comes out as 0. The sum 0.1 +
    // 0.2 stands twice in a row, at offsets 6 and 7, so the compressed form has a repeat to work
    // on.
    const double values[] = {-2.5, 1e-300, -1.7976931348623157e308, -0.0, 1e40, 123456789012345.6, 0.1 + 0.2,
                             0.1 + 0.2, 7};
    // The setter takes an array of row pointers, one row for each scenario, so a single series is
    // passed as an array with one entry.
    const double* rows[] = {values};
    ASSERT_TRUE(TarqSetTxyAttribute(lib, upper, attribute("reservoir", "inflow"), "20240101", 9, 1, offsets, rows));
    // The two-row table below needs a second scenario, so S2 gets its number before the table is
    // set. The pinned header later shows the numbers 1 and 2.
    const int s2 = add("scenario", "S2");
    ASSERT_TRUE(TarqSetIntAttribute(lib, s2, attribute("scenario", "scenario_id"), 2));
    const int lower = add("reservoir", "Lower");
    const int table_offsets[] = {0, 1, 2, 3};
    // Each array is one scenario's column, not one line of the table. Offset 0 pairs 20 with the
    // marker 1e40 and offset 1 repeats the pair, so the first two table lines carry equal cells.
    const double first[] = {20, 20, -1e-7, 1e40};
    const double second[] = {1e40, 1e40, 35.125, -1e300};
    const double* table[] = {first, second};
    ASSERT_TRUE(
        TarqSetTxyAttribute(lib, lower, attribute("reservoir", "inflow"), "20240101", 4, 2, table_offsets, table));
  }
};

TEST_F(YamlSeriesBlocksTest, DocumentIsTheTreeEmittersTextUnderEveryFlag) {
  add_awkward_series();
  ASSERT_TRUE(TarqExecuteCommand(lib, "set timelimit 60"));
  // Each entry sets at most one flag, so a mismatch points to a single setting.
  const std::vector<DumpFlags> flags = {
      {}, {.compress_txy = true}, {.input_only = true}, {.output_only = true}, {.escape_non_ascii = true}};
  for (const DumpFlags& f : flags) {
    EXPECT_EQ(text(f), tree_text(lib, f)) << f.compress_txy << f.input_only << f.output_only;
  }
  // The file form is the same text.
  const tarq_test::TempDir dir;
  const std::string path = dir.file("model.yaml");
  // Four false arguments match the default DumpFlags, which is why the file is compared with the
  // tree text for {}.
  TarqYaml::EmitToFile(lib, path.c_str(), false, false, false, false);
  EXPECT_EQ(tarq_test::read_file(path), tree_text(lib, {}));
}

TEST_F(YamlSeriesBlocksTest, SeriesBlocksHaveTheirPinnedText) {
  add_awkward_series();
  // The blocks' beginnings: the series go on to the end of the day with
  // their last values.
  const std::string document = text();
  // Comparing with the tree cannot notice both writers changing together, so the text is also
  // spelled out here. Offsets 0 to 8 become the hours 00:00 to 08:00, the marker at offset 4 reads
  // .nan, and 0.1 + 0.2 keeps the 17 digits needed to read back the same double.
  const std::string single =
      "    Upper:\n"
      "      inflow:\n"
      "        2024-01-01 00:00:00: -2.5\n"
      "        2024-01-01 01:00:00: 1e-300\n"
      "        2024-01-01 02:00:00: -1.7976931348623157e+308\n"
      "        2024-01-01 03:00:00: 0\n"
      "        2024-01-01 04:00:00: .nan\n"
      "        2024-01-01 05:00:00: 123456789012345.6\n"
      "        2024-01-01 06:00:00: 0.30000000000000004\n"
      "        2024-01-01 07:00:00: 0.30000000000000004\n"
      "        2024-01-01 08:00:00: 7\n";
  EXPECT_NE(document.find(single), std::string::npos) << document;
  // Cells are right-aligned in columns one wider than the longest cell: -1e+300 has 7 characters,
  // so each column takes 8 and the header puts 1 and 2 at the same ends. Header and rows are
  // quoted because a plain YAML text would lose its leading spaces.
  const std::string table =
      "    Lower:\n"
      "      inflow:\n"
      "        \"         Scenario #\": \"       1       2\"\n"
      "        2024-01-01 00:00:00: \"      20    .nan\"\n"
      "        2024-01-01 01:00:00: \"      20    .nan\"\n"
      "        2024-01-01 02:00:00: \"  -1e-07  35.125\"\n"
      "        2024-01-01 03:00:00: \"    .nan -1e+300\"\n";
  EXPECT_NE(document.find(table), std::string::npos) << document;
}

TEST_F(YamlSeriesBlocksTest, PlaceholderWordsInTheModelsOwnTextsLeaveTheTextAsTheTreeWritesIt) {
  // The series go in first, so there are real blocks for the names to be confused with. The third
  // name carries the word behind other text, which a comparison of whole names would miss.
  add_awkward_series();
  // Object names that read like the placeholders of the blocks.
  for (const char* name : {"TarqSeriesBlock0", "TarqSeriesBlock7", "x TarqSeriesBlock1"}) add("reservoir", name);
  EXPECT_EQ(text(), tree_text(lib, {}));
  EXPECT_EQ(text({.compress_txy = true}), tree_text(lib, {.compress_txy = true}));
}

// Values a solve leaves (NaN, infinities) reach the writer without a setter:
// its series functions write them into a block exactly as into the tree.
TEST_F(YamlSeriesBlocksTest, NanAndInfinitiesAreWrittenAsTheTreeWritesThem) {
  const int offsets[] = {0, 1, 2, 3};
  const double first[] = {kNaN, kInf, -kInf, 1e40};
  const double second[] = {-kInf, kNaN, 0.5, kInf};
  const double* table[] = {first, second};
  // Builds the same small document twice, with blocks == true or false as the only difference. The
  // collection is not passed to the two Emit calls: it takes effect by being alive, so it must
  // exist before them and last until Splice has put the blocks into the emitted text.
  const auto document_text = [&](bool blocks) {
    std::optional<TarqYaml::SeriesBlocks> collection;
    if (blocks) collection.emplace();
    YAML::Node document(YAML::NodeType::Map);
    // Offsets count steps of 3600 seconds, so 0 to 3 become 00:00 to 03:00. The last argument is
    // the compress switch, and indexing the document creates the nested maps on first use.
    TarqYaml::EmitTimeValueMap(lib, document["model"]["single"], 4, offsets, first, 3600, false);
    TarqYaml::EmitScenarioTable(lib, document["model"]["table"], 4, 2, offsets, table, 3600, false);
    YAML::Emitter emitter;
    emitter << document;
    // Splice may return no text. The fallback words then make the comparison fail with a readable
    // difference instead of reading an empty optional.
    return blocks ? collection->Splice(emitter.c_str()).value_or("not spliced") : std::string(emitter.c_str());
  };
  const std::string direct = document_text(true);
  EXPECT_EQ(direct, document_text(false));
  // NaN and the marker 1e40 both read .nan, so they cannot be told apart in the document. The
  // longest cell, -.inf, has 5 characters, which gives columns of 6. The emitter ends without a
  // line break, hence none after the last row.
  EXPECT_EQ(direct,
            "model:\n"
            "  single:\n"
            "    2024-01-01 00:00:00: .nan\n"
            "    2024-01-01 01:00:00: .inf\n"
            "    2024-01-01 02:00:00: -.inf\n"
            "    2024-01-01 03:00:00: .nan\n"
            "  table:\n"
            "    \"         Scenario #\": \"     1     2\"\n"
            "    2024-01-01 00:00:00: \"  .nan -.inf\"\n"
            "    2024-01-01 01:00:00: \"  .inf  .nan\"\n"
            "    2024-01-01 02:00:00: \" -.inf   0.5\"\n"
            "    2024-01-01 03:00:00: \"  .nan  .inf\"");
}

// A series' block is written straight from its points while their keys
// rise; a key that repeats or goes back hands the series to the entries'
// path. Either way the text is the tree's, the later value at the first
// place, with and without compress.
TEST_F(YamlSeriesBlocksTest, SeriesWhoseKeysGoBackAreWrittenAsTheTreeWritesThem) {
  // The cases are a return to the start, a return to the middle, a neighbouring repeat, falling
  // keys, keys before the start time, and a rising series for the straight path. With the values
  // below, {0, 1, 2, 1, 3} gives hour 0: 1, hour 1: 4, hour 2: 2 and hour 3: 5, the 4 replacing
  // the earlier 2 in its place.
  const std::vector<std::vector<int>> offset_cases = {
      {0, 1, 0}, {0, 1, 2, 1, 3}, {0, 5, 5, 6}, {3, 2, 1}, {-2, -1, 0, 1, 0}, {0, 1, 2, 3, 4}};
  // Must be at least as long as the longest offset case, five points; shorter cases read only the
  // front. The neighbouring 2, 2 gives compress something to drop.
  const double values[] = {1, 2, 2, 4, 5};
  for (const std::vector<int>& offsets : offset_cases) {
    for (const bool compress : {false, true}) {
      const auto n = static_cast<int>(offsets.size());
      const auto document_text = [&](bool blocks) {
        std::optional<TarqYaml::SeriesBlocks> collection;
        if (blocks) collection.emplace();
        YAML::Node document(YAML::NodeType::Map);
        TarqYaml::EmitTimeValueMap(lib, document["model"]["series"], n, offsets.data(), values, 3600, compress);
        YAML::Emitter emitter;
        emitter << document;
        return blocks ? collection->Splice(emitter.c_str()).value_or("not spliced") : std::string(emitter.c_str());
      };
      EXPECT_EQ(document_text(true), document_text(false)) << offsets.size() << " points, compress " << compress;
    }
  }
}

// Every list and curve kind beside the series: a curve, a list of curves
// (one without points), timed curves (one time twice, one curve without
// points), number and integer lists, with the awkward numbers of the series.
class YamlValueBlocksTest : public YamlSeriesBlocksTest {
 protected:
  void add_every_value_kind() {
    // Shared by the setters below, which take different stretches of it, so the position of each
    // number matters: 1e40 is at index 4.
    const double awkward[] = {-2.5, 1e-300, -1.7976931348623157e308, -0.0, 1e40, 123456789012345.6, 0.1 + 0.2};
    const int top = add("reservoir", "Top");
    const double levels[] = {90, 95.5, 100};
    // The curve's reference is the marker 1e40, pinned below as "ref: .nan". Only the first three
    // awkward numbers are used as x.
    ASSERT_TRUE(TarqSetXyAttribute(lib, top, attribute("reservoir", "vol_head"), 1e40, 3, awkward, levels));
    const int plant = add("plant", "Plant");
    ASSERT_TRUE(TarqSetDoubleArrayAttribute(lib, plant, attribute("plant", "main_loss"), 7, awkward));
    const int priorities[] = {2, -1, 0, 1234567};
    ASSERT_TRUE(TarqSetIntArrayAttribute(lib, plant, attribute("plant", "gen_priority"), 4, priorities));
    const int generator = add("generator", "G1");
    const double references[] = {25, -0.5, 1e-7};
    // Points per curve. The second curve has none and is written as its ref alone, without x and y
    // keys. The third starts at awkward + 4, so its x values are 1e40 and 123456789012345.6.
    const int counts[] = {3, 0, 2};
    const double eff[] = {84, 93, 88};
    const double* xs[] = {awkward, awkward, awkward + 4};
    const double* ys[] = {eff, eff, eff};
    ASSERT_TRUE(TarqSetXyArrayAttribute(lib, generator, attribute("generator", "turb_eff_curves"), 3, references,
                                        counts, xs, ys));
    const int contract = add("contract", "Deal");
    // 05:00 comes twice with 02:00 between, so the times neither rise nor stay unique. The pinned
    // text has 05:00 straight after 00:00, which shows that the list is not sorted by time.
    const char* times[] = {"20240101000000000", "20240101050000000", "20240101020000000", "20240101050000000"};
    const int points[] = {2, 3, 1, 2};
    const double volumes[] = {-10, 0, 1e40};
    const double* trade_x[] = {volumes, awkward, volumes, volumes};
    const double* trade_y[] = {awkward, volumes, eff, eff};
    ASSERT_TRUE(
        TarqSetXytAttribute(lib, contract, attribute("contract", "trade_curve"), 4, times, points, trade_x, trade_y));
  }
};

TEST_F(YamlValueBlocksTest, DocumentIsTheTreeEmittersTextForEveryValueKind) {
  add_every_value_kind();
  add_awkward_series();
  for (const DumpFlags& f : {DumpFlags{}, DumpFlags{.compress_txy = true}, DumpFlags{.input_only = true},
                             DumpFlags{.escape_non_ascii = true}}) {
    EXPECT_EQ(text(f), tree_text(lib, f)) << f.compress_txy << f.input_only << f.escape_non_ascii;
  }
  const tarq_test::TempDir dir;
  const std::string path = dir.file("model.yaml");
  TarqYaml::EmitToFile(lib, path.c_str(), false, false, false, false);
  EXPECT_EQ(tarq_test::read_file(path), tree_text(lib, {}));
  // With a placeholder word among the names the file is still the tree's.
  add("reservoir", "TarqSeriesBlock2");
  // Writes to the same path again, so the comparison also fails if anything of the earlier,
  // shorter document is left in the file.
  TarqYaml::EmitToFile(lib, path.c_str(), false, false, false, false);
  EXPECT_EQ(tarq_test::read_file(path), tree_text(lib, {}));
}

TEST_F(YamlValueBlocksTest, ValueBlocksHaveTheirPinnedText) {
  add_every_value_kind();
  const std::string document = text();
  // Each expected text is a run of whole lines with its indentation, looked up anywhere in the
  // document, so other attributes may be added around it. The last two stop at the start of a
  // later entry, which also pins where the preceding entry ends.
  for (const std::string& expected : {
           std::string("      vol_head:\n"
                       "        ref: .nan\n"
                       "        x:\n"
                       "          - -2.5\n"
                       "          - 1e-300\n"
                       "          - -1.7976931348623157e+308\n"
                       "        y:\n"
                       "          - 90\n"
                       "          - 95.5\n"
                       "          - 100\n"),
           std::string("      gen_priority:\n"
                       "        - 2\n"
                       "        - -1\n"
                       "        - 0\n"
                       "        - 1234567\n"),
           std::string("      turb_eff_curves:\n"
                       "        - ref: 25\n"
                       "          x:\n"
                       "            - -2.5\n"
                       "            - 1e-300\n"
                       "            - -1.7976931348623157e+308\n"
                       "          y:\n"
                       "            - 84\n"
                       "            - 93\n"
                       "            - 88\n"
                       "        - ref: -0.5\n"
                       "        - ref: 1e-07\n"),
           std::string("      trade_curve:\n"
                       "        - time: 2024-01-01 00:00:00\n"
                       "          x:\n"
                       "            - -10\n"
                       "            - 0\n"
                       "          y:\n"
                       "            - -2.5\n"
                       "            - 1e-300\n"
                       "        - time: 2024-01-01 05:00:00\n"),
       }) {
    EXPECT_NE(document.find(expected), std::string::npos) << expected << "\nin\n" << document;
  }
}

// AppendSeriesScalar may take a text only if its output equals yaml-cpp's, quotes included.
// Anything else it must turn down, leaving the caller's string as it was.
TEST(YamlSeriesScalar, TakesOnlyTextsItWritesAsYamlCppDoes) {
  const std::vector<std::string> taken = {
      "0",    "-0",    "7",      "-2.5",  "1e-300", "-1.7976931348623e+308", "1e+40", ".nan", ".inf", "-.inf",
      "0.30", "2024-01-01 00:00:00", "2024-02-29 01:30:00.250", "         Scenario #", "     20   .nan", "  1e-07 -1"};
  for (const std::string& text : taken) {
    std::string out;
    ASSERT_TRUE(TarqYaml::AppendSeriesScalar(text, out)) << text;
    EXPECT_EQ(out, emitted_value(text)) << text;
  }
  // Near misses of the accepted forms: 1e5 lacks the exponent sign that 1e+40 has, .2 is a shorter
  // fraction than the accepted .250, and a date without a time is no key. Quotes, backslashes,
  // tabs and non-ASCII letters would need escaping, so they are refused even behind a leading
  // space.
  const std::vector<std::string> refused = {
      "",     "-",    ".",     "e5",      "1e5",      "1e+",  "1.2.3", "nan",       "inf",
      "null", "~",    "1:2",   "a b",     " a\"b",    " a\\b", " tab\t", "2024-01-01", "2024-01-01 00:00:00.2",
      "1 ",   " é"};
  for (const std::string& text : refused) {
    // Starts non-empty, so that a refusal that had already appended part of the text, or cleared
    // it, would show.
    std::string out = "kept";
    EXPECT_FALSE(TarqYaml::AppendSeriesScalar(text, out)) << text;
    EXPECT_EQ(out, "kept");
  }
}

}  // namespace
