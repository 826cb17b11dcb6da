// The replay recorder's texts: literals, numbers, arrays, the opening and
// closing text, suspension of nested calls and a file that cannot be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/replay_recorder.h"
#include "tests/support/temp_dir.h"

// Bytes without a readable form become three-digit octal escapes: 0xE5 is 229, which is 345 in
// octal. The last text holds quotes, a parenthesis and a semicolon; with each quote escaped it
// cannot end the literal and turn into statements of the replay program.
TEST(ReplayTexts, EveryTextBecomesOneSafeLiteral) {
  struct Case {
    std::string text;
    std::string literal;
  };
  const std::vector<Case> cases = {
      {"R1", R"("R1")"},
      {"", R"("")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\path", R"("C:\\path")"},
      {"a\nb", R"("a\nb")"},
      {"tab\there", R"("tab\there")"},
      {"\x01" "7", R"("\0017")"},  // three octal digits, so the 7 stays a character
      {"m\xE5ned", R"("m\345ned")"},
      {"\x7F", R"("\177")"},
      {"\"); system(\"rm -rf /\"); //", R"("\"); system(\"rm -rf /\"); //")"},
  };
  for (const Case& c : cases) EXPECT_EQ(replay_literal(c.text), c.literal) << c.text;
  // The null is written as the bare keyword without quotes, so a replayed call can tell it from
  // the empty text above, which becomes a pair of quotes.
  EXPECT_EQ(replay_literal(static_cast<const char*>(nullptr)), "nullptr");
}

TEST(ReplayTexts, ModelTextKeepsItsLines) {
  // Each line break becomes an escaped newline, then a backslash and a real line break, which
  // continues the literal on the next source line. Both lines here end in a break, so the closing
  // quote stands alone on a third line.
  EXPECT_EQ(replay_literal_keeping_lines("line 1\nline \"2\"\n"), "\"line 1\\n\\\nline \\\"2\\\"\\n\\\n\"");
}

TEST(ReplayTexts, NumbersAndArrays) {
  const std::vector<int> ints = {1, 2, 3};
  const std::vector<int> one = {7};
  const std::vector<double> doubles = {0.5, 3, 1e40, 0.1};
  const std::vector<const char*> strings = {"a", "b\"c", nullptr};
  EXPECT_EQ(replay_array_text(ints), "{ 1, 2, 3 }");
  EXPECT_EQ(replay_array_text(one), "{ 7 }");
  // Seventeen significant digits are enough to read back the same double, which is why 0.1 shows
  // its rounding tail.
  EXPECT_EQ(replay_array_text(doubles), "{ 0.5, 3, 1e+40, 0.10000000000000001 }");
  EXPECT_EQ(replay_array_text(strings), R"({ "a", "b\"c", nullptr })");
  EXPECT_EQ(replay_double(2.0 / 3.0), "0.66666666666666663");
  // A whole number gets ".0" so that the literal stays a double in the replay; 1e+40 and -0.25
  // already read as one and are left alone.
  EXPECT_EQ(replay_double_literal(3), "3.0");
  EXPECT_EQ(replay_double_literal(1e40), "1e+40");
  EXPECT_EQ(replay_double_literal(-0.25), "-0.25");
  EXPECT_EQ(replay_bool(true), "true");
}

TEST(ReplayRecorder, OpeningTextCallsAndClosing) {
  tarq_test::TempDir dir;
  const std::string path = dir.file("replay.cpp");
  tarq_lib_system lib;
  ASSERT_TRUE(TARQ_replay_start(&lib, path));
  EXPECT_TRUE(lib.recording);
  EXPECT_EQ(lib.record_counter, 0);
  TARQ_replay_write(&lib, "  first({:d});\n", 1);
  {
    // While this object lives, writing and advancing the variable number do nothing. The closing
    // brace must come before the next checks, since its destructor turns recording on again.
    ReplaySuspend inner(&lib);
    TARQ_replay_write(&lib, "  nested();\n");
    TARQ_replay_next_variable(&lib);
  }
  EXPECT_TRUE(lib.recording);
  EXPECT_EQ(lib.record_counter, 0);
  TARQ_replay_next_variable(&lib);
  EXPECT_EQ(TARQ_replay_variable(&lib), 1);
  // The file is unbuffered: each statement is there as soon as it is written.
  EXPECT_NE(tarq_test::read_file(path).find("  first(1);\n"), std::string::npos);
  TARQ_replay_end(&lib, "  TarqFree(libSys);\n}");
  EXPECT_FALSE(lib.recording);
  EXPECT_EQ(lib.record_file, nullptr);
  // Writing after the end must be harmless, as the file pointer is already null.
  TARQ_replay_write(&lib, "  after();\n");

  // The whole file is compared, so this also proves that the nested and the late statement left no
  // trace.
  const std::string expected =
      "#include <stdio.h>\n#include \"tarq_lib_interface.h\"\n#include <stdlib.h>\n#include <sstream>\n"
      "#include <array>\n\n#include <cstring>\n\n"
      "void TARQ_log_info(char* log_text)\n{\n}\n\n"
      "void TARQ_log_warning(char* log_text)\n{\n}\n\n"
      "void TARQ_log_error(char* log_text)\n{\n}\n\n"
      "void TARQ_exit(void* pSys)\n{\n}\n\n"
      "int main(int argc, char** argv)\n{\n"
      "  char* startTime[18];\n  char* endTime[18];\n  char* timeUnit[18];\n"
      "  TarqSystem* libSys = TarqInit();\n"
      "  first(1);\n"
      "  TarqFree(libSys);\n}";
  EXPECT_EQ(tarq_test::read_file(path), expected);
}

TEST(ReplayRecorder, UnopenableFileRecordsNothing) {
  tarq_lib_system lib;
  // The folder does not exist, so the file cannot be created; the handle must then stay in its
  // non-recording state.
  EXPECT_FALSE(TARQ_replay_start(&lib, "no_such_folder/replay.cpp"));
  EXPECT_FALSE(lib.recording);
  EXPECT_EQ(lib.record_file, nullptr);
}
