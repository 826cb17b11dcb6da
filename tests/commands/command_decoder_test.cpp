// The command decoder: definition files, matching by unique prefixes,
// options and value lists, argument words and the error list.
#include <string>

#include <gtest/gtest.h>

#include "commands/command_decoder.h"
#include "tests/support/temp_dir.h"

namespace {

// The command records stand between "#if 0" and "#endif". A line starting with 1 opens a command
// with the code cd_q_cmnd returns, its 2 lines give the command words, and its 3 lines name a
// parameter with the id passed to cd_q_option or cd_set_string. START SIM must stay ahead of
// STARTX SIMX, because the ambiguous prefix test relies on that order.
constexpr const char* kDecoderDefinitions =
    "/* HKW cd_file v1.0 */\n"
    "#define NOT_A_RECORD 1\n"
    "#if 0\n"
    "1 1003 7\n"
    "2 START 0\n"
    "2 SIM 0\n"
    "3 NOSOLVE 236 1\n"
    "1 1004 0\n"
    "2 STARTX 0\n"
    "2 SIMX 0\n"
    "1 1012 0\n"
    "2 PRINT 0\n"
    "2 MODEL 0\n"
    "3 LP 100 1\n"
    "1 2000 0\n"
    "2 ABCMD 0\n"
    "3 ABC 1 1\n"
    "3 ABD 2 1\n"
    "1 2001 0\n"
    "2 VALS 0\n"
    "3 FIRST 11 2\n"
    "3 SECOND 12 2\n"
    "4 42\n"
    "#endif\n"
    "1 9999 0\n";

// Copies the text so that a check can outlast later decoder calls. cd_error has to set the pointer
// for the given mask, since building a std::string from null is undefined.
std::string errors(int mask) {
  char* text = nullptr;
  cd_error(mask, &text);
  return text;
}

class Decoder : public ::testing::Test {
 protected:
  // Decoder state is global, so loading again before each test also puts the third cd_init
  // argument back to 0 after a test that set it to 1. A failed assertion here keeps the test body
  // from running.
  void SetUp() override {
    tarq_test::write_file("defs.h", kDecoderDefinitions);
    ASSERT_EQ(cd_init("defs", nullptr, 0), 0);
  }
};

TEST_F(Decoder, StartSimWithValueAndOption) {
  ASSERT_EQ(cd_decode("start sim 3 /nosolve"), 0);
  EXPECT_EQ(cd_q_cmnd(), 1003);
  EXPECT_EQ(cd_q_option(236), 1);
  EXPECT_EQ(cd_q_option(100), 0);
  EXPECT_STREQ(cd_q_object(), "3");
  EXPECT_EQ(cd_q_object(), nullptr);
  ASSERT_NE(_current_com, nullptr);
  // The 7 is the second number of the record "1 1003 7".
  EXPECT_EQ(_current_com->number, 7);
  EXPECT_EQ(_current_pl, nullptr);
  // A new decode starts the words again and forgets the option.
  ASSERT_EQ(cd_decode("START   SIM\t4"), 0);
  EXPECT_EQ(cd_q_option(236), 0);
  EXPECT_STREQ(cd_q_object(), "4");
}

TEST_F(Decoder, UniquePrefixMatching) {
  // "st si" is a prefix of both START SIM and STARTX SIMX. With 0 as the third cd_init argument
  // the earlier record wins; with 1 the same line fails with 898 and leaves the command code at 0.
  ASSERT_EQ(cd_decode("st si"), 0);
  EXPECT_EQ(cd_q_cmnd(), 1003);  // first in load order
  ASSERT_EQ(cd_decode("startx"), 0);
  EXPECT_EQ(cd_q_cmnd(), 1004);
  ASSERT_EQ(cd_init("defs", nullptr, 1), 0);
  EXPECT_EQ(cd_decode("st si"), 898);
  EXPECT_EQ(cd_q_cmnd(), 0);
  EXPECT_EQ(errors(~0), "\nNot unique command ");
  EXPECT_EQ(cd_decode("nothing here"), 899);
  EXPECT_EQ(errors(~0), "\nCommand not found");
}

TEST_F(Decoder, MinimumTypedLengthOfParameters) {
  ASSERT_EQ(cd_decode("start sim /nosolv"), 0);
  EXPECT_EQ(cd_q_option(236), 1);
  ASSERT_EQ(cd_decode("start sim /n"), 0);
  EXPECT_EQ(cd_q_option(236), 1);
  // ABC and ABD share two letters. "/a" is too short for either and is recorded as unknown,
  // although the decode still returns 0, while "/ab" is accepted and sets both ids.
  ASSERT_EQ(cd_decode("abcmd /a"), 0);
  EXPECT_EQ(cd_q_option(1), 0);
  EXPECT_EQ(cd_q_option(2), 0);
  EXPECT_EQ(errors(900), "\nUnknown parameter : a");
  ASSERT_EQ(cd_decode("abcmd /ab"), 0);
  EXPECT_EQ(cd_q_option(1), 1);
  EXPECT_EQ(cd_q_option(2), 1);
}

TEST_F(Decoder, ValueListAndOptionValues) {
  // The list fills the parameters in order, 1 into id 11 and 2 into id 12. The third item has no
  // parameter left, which adds an error entry without failing the decode.
  ASSERT_EQ(cd_decode("vals (1, 2, 3)"), 0);
  char buffer[16] = "untouched";
  EXPECT_EQ(cd_set_string(11, buffer), 1);
  EXPECT_STREQ(buffer, "1");
  EXPECT_EQ(cd_set_string_n(12, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "2");
  EXPECT_EQ(cd_set_string(13, buffer), 0);
  EXPECT_EQ(errors(901), "\nThere is more items in value list");
  // The value "1" needs two bytes with its terminator, so a one-byte buffer gives -1, distinct
  // from the 0 for an id the command lacks.
  char small[1];
  EXPECT_EQ(cd_set_string_n(11, small, sizeof small), -1);

  // Blanks around '=' are allowed, and the value belongs to the option, so no argument word
  // remains.
  ASSERT_EQ(cd_decode("print model /lp = out.txt"), 0);
  EXPECT_EQ(cd_q_cmnd(), 1012);
  EXPECT_EQ(cd_q_option(100), 1);
  EXPECT_STREQ(_current_com->first_par->value, "out.txt");
  EXPECT_EQ(cd_q_object(), nullptr);
  // A value after a word rather than an option has no effect.
  ASSERT_EQ(cd_decode("print model out = x"), 0);
  EXPECT_EQ(cd_q_option(100), 0);
  EXPECT_STREQ(cd_q_object(), "out");
  EXPECT_EQ(cd_q_object(), nullptr);
  EXPECT_EQ(cd_error(~0, nullptr), 0);
}

TEST_F(Decoder, QuotesAndEscapesKeepTheirText) {
  ASSERT_EQ(cd_decode("print model \"My  File.txt\" a\\ b"), 0);
  EXPECT_STREQ(cd_q_object(), "My  File.txt");
  EXPECT_STREQ(cd_q_object(), "a\\ b");  // escapes stay after the first quoted word
  // With no quoted word before it, the backslash is removed and the slash stays in the word.
  ASSERT_EQ(cd_decode("print model a\\/b"), 0);
  EXPECT_STREQ(cd_q_object(), "a/b");
}

// A '/' inside a word or an option value is part of a path ("print yaml
// sub/out.yaml" used to write the file "sub"); after a blank, another
// option or at the start of a token it still starts an option.
TEST_F(Decoder, SlashInsideAWordStaysInTheWord) {
  ASSERT_EQ(cd_decode("print model out/lp.txt /lp"), 0);
  EXPECT_STREQ(cd_q_object(), "out/lp.txt");
  EXPECT_EQ(cd_q_object(), nullptr);
  EXPECT_EQ(cd_q_option(100), 1);
  ASSERT_EQ(cd_decode("print model ../a/b.txt"), 0);
  EXPECT_STREQ(cd_q_object(), "../a/b.txt");
  EXPECT_EQ(cd_q_option(100), 0);
  ASSERT_EQ(cd_decode("print model /lp=runs/lp.txt"), 0);
  EXPECT_STREQ(_current_com->first_par->value, "runs/lp.txt");
  ASSERT_EQ(cd_decode("print model x / lp"), 0);
  EXPECT_STREQ(cd_q_object(), "x");
  EXPECT_EQ(cd_q_option(100), 1);
  ASSERT_EQ(cd_decode("abcmd /abc/abd"), 0);
  EXPECT_EQ(cd_q_option(1), 1);
  EXPECT_EQ(cd_q_option(2), 1);
}

TEST_F(Decoder, FailuresAndTheErrorList) {
  EXPECT_EQ(cd_decode("   "), 1928);
  EXPECT_EQ(cd_decode(""), 1928);
  EXPECT_EQ(cd_decode(nullptr), 1928);
  EXPECT_EQ(errors(~0), "\nNo valid command string");
  EXPECT_EQ(errors(0), "No CD errors");
  EXPECT_EQ(cd_error(0, nullptr), 0);
  // A command without parameters ignores options without an error.
  ASSERT_EQ(cd_decode("startx simx /whatever"), 0);
  EXPECT_EQ(cd_error(~0, nullptr), 0);
  _cd_set_error(1, 0, nullptr);
  // The list keeps 10 of the 12 entries, and each is printed as a line break plus at most 40
  // characters, which gives 10 * 41 = 410.
  for (int i = 0; i < 12; ++i) _cd_set_error(0, 1, "a text longer than forty characters, which is cut");
  const std::string all = errors(~0);
  EXPECT_EQ(all.size(), 10U * 41U);
  EXPECT_EQ(all.substr(0, 41), "\na text longer than forty characters, whi");
}

TEST(DecoderFiles, WrongFileTypeAndMissingFile) {
  tarq_test::write_file("plain.h", "no identification\n#if 0\n1 5 0\n2 X 0\n#endif\n");
  EXPECT_EQ(cd_init("plain", nullptr, 0), 3968);
  EXPECT_EQ(errors(~0), "\nWrong file type");
  // A missing file returns the same 3968 as a wrong file type, so only the error text tells them
  // apart.
  EXPECT_EQ(_cd_read_db("absent.h"), 3968);
  EXPECT_EQ(errors(~0), "\nCD: cannot open file absent.h\nWrong file type");
}

TEST(DecoderFiles, CommandListFileReplacesAndHeaderFileExtends) {
  tarq_test::write_file("defs.h", kDecoderDefinitions);
  ASSERT_EQ(cd_init("defs", nullptr, 0), 0);
  // This file has neither the identification line nor "#if 0", yet it loads. Its third command
  // word is reported and ignored, so "q x" still finds code 77.
  tarq_test::write_file("list.cmd", "1 77 0\n2 QUIT 0\n2 X 0\n2 Y 0\n#endif\n1 78 0\n");
  _cd_set_error(1, 0, nullptr);
  ASSERT_EQ(_cd_read_db("list.cmd"), 0);
  EXPECT_EQ(errors(1927), "\nNot more than two command words, ignore ");
  EXPECT_EQ(cd_decode("start sim"), 899);
  ASSERT_EQ(cd_decode("q x"), 0);
  EXPECT_EQ(cd_q_cmnd(), 77);
  ASSERT_EQ(_cd_read_db("defs.h"), 0);
  ASSERT_EQ(cd_decode("start sim"), 0);
  EXPECT_EQ(cd_q_cmnd(), 1003);
  // Code 77 is still at the head, so the header's commands were added behind the existing list.
  EXPECT_EQ(_comlist->code, 77);
}

TEST(DecoderFiles, FpopenSearchesTheFoldersOfTheVariable) {
  tarq_test::TempDir folder;
  tarq_test::write_file(folder.file("found.txt"), "x");
  setenv("TARQ_TEST_FOLDERS", folder.path().c_str(), 1);
  std::FILE* file = fpopen("found.txt", "r", "TARQ_TEST_FOLDERS");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(fpopen("missing.txt", "r", "TARQ_TEST_FOLDERS"), nullptr);
}

}  // namespace
