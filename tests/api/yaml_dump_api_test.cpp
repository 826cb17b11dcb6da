// TarqDumpYamlString: the model as YAML text into a host buffer.
#include <gtest/gtest.h>

#include <string>

#include "include/tarq_yaml.h"
#include "tests/api/handle_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Compares the YAML that TarqDumpYamlString copies into a host buffer with the text
// TarqYaml::EmitToString builds for the same handle and flags. SetUp makes a small connected model
// whose data gives the flags something to act on, and the fixture tests then check the size
// protocol and the flag order. The last two tests need no such model: one watches a replay file
// across a dump, the other passes a null handle.
class YamlDumpApi : public HandleTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TarqSetTimeResolution(lib, "20240101", "20240102", "hour"));
    // The byte 0xC5 lies outside ASCII, which gives escape_non_ascii a character to change. The
    // hex escape ends at the "s" because that is no hex digit.
    const int upper = TarqAddObject(lib, "reservoir", "\xC5sen");
    const int gate = TarqAddObject(lib, "gate", "Spill");
    ASSERT_EQ(TarqAddRelation(lib, upper, "connection_standard", gate), 1);
    // A series that repeats its value, which compress_txy leaves out.
    const int t[] = {0, 1, 2};
    const double inflow[] = {5.0, 5.0, 5.0};
    const double* rows[] = {inflow};
    ASSERT_TRUE(TarqSetTxyAttribute(lib, upper, TarqGetAttributeIndex(lib, "reservoir", "inflow"), "20240101", 3, 1,
                                    t, rows));
  }
};

TEST_F(YamlDumpApi, SizeQueryThenTheText) {
  int size = 0;
  // With a null buffer the call succeeds and only reports the size, even though the size passed in
  // is 0.
  ASSERT_TRUE(TarqDumpYamlString(lib, nullptr, size, false, false, false, false, false));
  const std::string expected = TarqYaml::EmitToString(lib, false, false, false, false, false);
  // The reported size counts the terminating null: 100 characters of text need 101.
  EXPECT_EQ(size, static_cast<int>(expected.size()) + 1);

  // One character short: nothing written, the same size asked for.
  std::string buffer(static_cast<size_t>(size), '#');
  // The size argument is overwritten with the needed size, so each call gets its own copy.
  int short_size = size - 1;
  EXPECT_FALSE(TarqDumpYamlString(lib, buffer.data(), short_size, false, false, false, false, false));
  EXPECT_EQ(short_size, size);
  EXPECT_EQ(buffer, std::string(static_cast<size_t>(size), '#'));
  // A negative size must count as too small; converted to unsigned it would look like a huge
  // buffer.
  int negative = -5;
  EXPECT_FALSE(TarqDumpYamlString(lib, buffer.data(), negative, false, false, false, false, false));
  EXPECT_EQ(negative, size);

  int exact = size;
  ASSERT_TRUE(TarqDumpYamlString(lib, buffer.data(), exact, false, false, false, false, false));
  EXPECT_EQ(exact, size);
  EXPECT_STREQ(buffer.c_str(), expected.c_str());
}

TEST_F(YamlDumpApi, FlagsReachTheWriterInTheirOrder) {
  struct Case {
    bool input_only, output_only, compress_txy, compress_connection, escape_non_ascii;
  };
  const Case cases[] = {{true, false, false, false, false},
                        {false, true, false, false, false},
                        {false, false, true, false, false},
                        {false, false, false, true, false},
                        {false, false, false, false, true}};
  for (const Case& c : cases) {
    const std::string expected = TarqYaml::EmitToString(lib, c.input_only, c.output_only, c.compress_txy,
                                                        c.compress_connection, c.escape_non_ascii);
    // Taken from the expected text, not queried, so a longer dump would be refused here.
    int size = static_cast<int>(expected.size()) + 1;
    std::string buffer(static_cast<size_t>(size), '\0');
    ASSERT_TRUE(TarqDumpYamlString(lib, buffer.data(), size, c.input_only, c.output_only, c.compress_txy,
                                   c.compress_connection, c.escape_non_ascii));
    EXPECT_STREQ(buffer.c_str(), expected.c_str());
  }
  // The five documents differ from each other, so each flag was taken as
  // itself.
  std::string previous;
  for (const Case& c : cases) {
    const std::string text = TarqYaml::EmitToString(lib, c.input_only, c.output_only, c.compress_txy,
                                                    c.compress_connection, c.escape_non_ascii);
    EXPECT_NE(text, previous);
    previous = text;
  }
}

TEST(YamlDumpApiReplay, ADumpWritesNoReplayLine) {
  tarq_test::TempDir dir;
  const std::string path = dir.file("replay.cpp");
  TarqSystem* lib = TarqInit(path.c_str(), true, true);
  ASSERT_TRUE(TarqSetTimeResolution(lib, "20240101", "20240102", "hour"));
  const int upper = TarqAddObject(lib, "reservoir", "Upper");
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, upper, TarqGetAttributeIndex(lib, "reservoir", "max_vol"), 12.0));
  // Read after the setup calls, so only the dumps can make the two readings differ.
  const std::string before = tarq_test::read_file(path);
  int size = 0;
  ASSERT_TRUE(TarqDumpYamlString(lib, nullptr, size, false, false, false, false, false));
  TarqYaml::EmitToString(lib, false, false, false, false, false);
  EXPECT_EQ(tarq_test::read_file(path), before);
  // A dump that switched recording off for good would also leave the file unchanged.
  EXPECT_TRUE(lib->recording);
  TarqFree(lib);
}

TEST(YamlDumpApiHandle, ANullHandleIsMisuse) {
  int size = 0;
  // Misuse throws, whereas a short buffer returns false.
  EXPECT_THROW(TarqDumpYamlString(nullptr, nullptr, size, false, false, false, false, false), TarqCoreException);
}

}  // namespace
