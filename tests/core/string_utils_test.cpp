// String and file utilities: in-place justification and moves, bounded
// substitution, findfile and AsciiToString.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "core/string_utils.h"
#include "tests/support/temp_dir.h"

using namespace std::string_literals;
using tarq_test::TempDir;
using tarq_test::write_file;

// Checks the text helpers that work inside the caller's buffer, and the two file helpers. The
// editing functions take a limit in characters that leaves out the closing NUL, so a buffer needs
// limit + 1 bytes. findfile goes through a colon-separated folder list, given directly or through
// an environment variable, and AsciiToString gives a file's content as converted text. The file
// tests work in temporary folders.
TEST(StringUtils, CFunctionsAreExportedUnderPlainNames) {
  for (const char* name :
       {"STR_rjus", "move_string", "string_first_substitute", "string_all_substitute", "findfile"}) {
    // Looks the name up among the symbols of the running process, which finds it only if it is
    // exported with C linkage.
    EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
  }
  // The string-typed functions are C++ functions, so their plain names are not symbols.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "AsciiToString"), nullptr);
  // The exact pointer type makes a changed signature fail at compile time.
  std::string (*reader)(const char*) = &AsciiToString;
  EXPECT_NE(reader, nullptr);
}

TEST(StringUtils, RightJustify) {
  char text[8] = "abc";
  EXPECT_EQ(STR_rjus(text, 5), text);
  EXPECT_STREQ(text, "  abc");
  char same[8] = "abc";
  EXPECT_STREQ(STR_rjus(same, 3), "abc");
  // A text already wider than the field is left whole, not cut to 2 characters.
  EXPECT_STREQ(STR_rjus(same, 2), "abc");
}

TEST(StringUtils, MoveString) {
  struct Case {
    const char* text;
    int shift, limit;
    const char* result;
  };
  // A positive shift moves the text right and leaves the first characters standing: "abcdef" by 2
  // becomes "ab" and "abcdef", and a limit of 6 cuts that to "ababcd". A negative shift drops
  // characters from the front, and dropping more than there are gives an empty text.
  const Case cases[] = {
      {"abcdef", 2, 100, "ababcdef"}, {"abcdef", 2, 6, "ababcd"}, {"abcdef", -2, 100, "cdef"},
      {"ab", -3, 100, ""},            {"ab", -2, 100, ""},        {"abc", 0, 1, "abc"},
      {"abc", 5, 3, "abc"},
  };
  for (const Case& c : cases) {
    char buffer[128] = {};
    std::strcpy(buffer, c.text);
    EXPECT_STREQ(move_string(buffer, c.shift, c.limit), c.result)
        << c.text << " " << c.shift << " " << c.limit;
  }
}

TEST(StringUtils, SubstituteAll) {
  char entities[1000] = "a&b&c";
  // The replacement contains the pattern itself. The count of 2 shows that the search goes on
  // behind the inserted text; otherwise it would keep finding its own output.
  EXPECT_EQ(string_all_substitute(entities, "&", " &amp; ", 999), 2);
  EXPECT_STREQ(entities, "a &amp; b &amp; c");

  char decimals[64] = "1,5 2,25";
  EXPECT_EQ(string_all_substitute(decimals, ",", ".", 63), 2);
  EXPECT_STREQ(decimals, "1.5 2.25");

  char absent[64] = "no match";
  EXPECT_EQ(string_all_substitute(absent, "&", "&amp;", 63), 0);
  EXPECT_STREQ(absent, "no match");

  char shrink[64] = "a<>b<>c";
  EXPECT_EQ(string_all_substitute(shrink, "<>", "-", 63), 2);
  EXPECT_STREQ(shrink, "a-b-c");

  EXPECT_EQ(string_all_substitute(nullptr, "&", "x", 10), 0);
  char empty_pattern[16] = "abc";
  // An empty pattern counts as no match and changes nothing.
  EXPECT_EQ(string_all_substitute(empty_pattern, "", "x", 15), 0);
  EXPECT_STREQ(empty_pattern, "abc");
}

TEST(StringUtils, SubstituteNeverGrowsPastTheLimit) {
  char cut[8] = "a&b";
  // Marks the bytes behind the text so that a write too far can be seen.
  std::memset(cut + 4, 'Z', sizeof cut - 4);
  // The full result "a&amp;b" has 7 characters; 5 are kept, and the cut replacement still counts
  // as 1.
  EXPECT_EQ(string_all_substitute(cut, "&", "&amp;", 5), 1);
  EXPECT_STREQ(cut, "a&amp");
  EXPECT_EQ(cut[6], 'Z');  // nothing written beyond limit + 1 bytes

  char first[16] = "x&y&z";
  char* after = string_first_substitute(first, "&", "+", 15);
  EXPECT_STREQ(first, "x+y&z");
  // The return value points just behind the replacement, where a caller can go on searching.
  EXPECT_EQ(after, first + 2);
  EXPECT_EQ(string_first_substitute(first, "#", "+", 15), nullptr);

  // Once a replacement is cut, later occurrences stay as they are.
  char many[8] = "&&&";
  // The first replacement gives "<amp>&&", already 7 characters. The second is cut to "<a" and
  // still counted, which pushes the third "&" out.
  EXPECT_EQ(string_all_substitute(many, "&", "<amp>", 7), 2);
  EXPECT_STREQ(many, "<amp><a");
}

class FindFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir.file("one"));
    std::filesystem::create_directory(dir.file("two"));
    // Only the second folder holds the file, so finding it proves that the search went past the
    // first.
    write_file(dir.file("two/model.ascii"), "x");
    one = dir.file("one");
    two = dir.file("two");
  }
  TempDir dir;
  std::string one, two;
};

TEST_F(FindFile, SearchesTheListInOrder) {
  const std::string list = one + ":" + two;
  const char* found = findfile("model.ascii", list.c_str());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(found), two + "/model.ascii");
  EXPECT_EQ(findfile("missing.ascii", list.c_str()), nullptr);
  EXPECT_EQ(findfile("", list.c_str()), nullptr);
  EXPECT_EQ(findfile(nullptr, list.c_str()), nullptr);
}

TEST_F(FindFile, EmptyElementAndUnsetVariableMeanTheNameItself) {
  // The bare name is looked up relative to the working directory, so that has to be the temporary
  // folder.
  tarq_test::ScopedCwd cwd(dir.path());
  write_file("local.ascii", "x");
  const std::string leading_empty = ":" + two;
  EXPECT_STREQ(findfile("local.ascii", leading_empty.c_str()), "local.ascii");
  EXPECT_STREQ(findfile("local.ascii", ""), "local.ascii");

  ::unsetenv("TARQ_TEST_UNSET_PATH");
  const char* name = "local.ascii";
  // Compares pointers, not text: with an unset variable or a null list the caller's own name comes
  // back.
  EXPECT_EQ(findfile(name, "$TARQ_TEST_UNSET_PATH"), name);
  EXPECT_EQ(findfile(name, nullptr), name);

  ::setenv("TARQ_TEST_FOLDERS", (one + ":" + two).c_str(), 1);
  const char* via_variable = findfile("model.ascii", "$TARQ_TEST_FOLDERS");
  ASSERT_NE(via_variable, nullptr);
  EXPECT_EQ(std::string(via_variable), two + "/model.ascii");
  ::unsetenv("TARQ_TEST_FOLDERS");
}

TEST_F(FindFile, AbsoluteNameIsReturnedUnchanged) {
  const std::string absolute = two + "/model.ascii";
  // The same pointer comes back, and the folder list plays no part.
  EXPECT_EQ(findfile(absolute.c_str(), one.c_str()), absolute.c_str());
  const std::string missing = one + "/model.ascii";
  // A missing absolute name is not looked for by its last part, although the second folder holds a
  // model.ascii.
  EXPECT_EQ(findfile(missing.c_str(), two.c_str()), nullptr);
}

TEST_F(FindFile, OverLongElementsAndPathsAreRefusedNotShortened) {
  // A folder of 130 characters whose first 127 name an existing folder: a
  // shortened element would find the file there.
  const std::string base = dir.file("");
  // Pads the folder path to exactly kFindfileMaxElement characters. The temporary path must be
  // shorter than that, because the subtraction is unsigned.
  std::string stem(kFindfileMaxElement - base.size(), 'd');
  std::filesystem::create_directory(base + stem);
  write_file(base + stem + "/model.ascii", "x");
  const std::string too_long = base + stem + "eee";
  std::filesystem::create_directory(too_long);
  write_file(too_long + "/model.ascii", "x");
  EXPECT_EQ(findfile("model.ascii", too_long.c_str()), nullptr);
  const std::string exact = base + stem;
  ASSERT_EQ(exact.size(), kFindfileMaxElement);
  // A path of exactly the greatest length is still accepted.
  EXPECT_NE(findfile("model.ascii", exact.c_str()), nullptr);

  // A joined path over 511 characters is skipped and the next element tried.
  const std::string long_name(kFindfileMaxPath, 'n');
  const std::string list = one + "::" + two;
  EXPECT_EQ(findfile(long_name.c_str(), list.c_str()), nullptr);
  const std::string skip_then_find = too_long + ":" + two;
  EXPECT_EQ(std::string(findfile("model.ascii", skip_then_find.c_str())), two + "/model.ascii");
}

TEST_F(FindFile, ResultBelongsToTheCallingThread) {
  const std::string list = one + ":" + two;
  const char* mine = findfile("model.ascii", list.c_str());
  ASSERT_NE(mine, nullptr);
  std::thread other([&] {
    write_file(dir.file("one/other.ascii"), "x");
    EXPECT_EQ(std::string(findfile("other.ascii", list.c_str())), one + "/other.ascii");
  });
  other.join();
  // Read again after the other thread's own search has ended; with storage shared between threads
  // this would now show one/other.ascii.
  EXPECT_EQ(std::string(mine), two + "/model.ascii");
}

TEST(AsciiToString, DoublesPercentTurnsCrIntoLfAndAddsLf) {
  TempDir dir;
  write_file(dir.file("model.ascii"), "a%b\r\nc");
  // The carriage return becomes a line feed and the line feed after it stays, so a CR LF pair
  // gives two line ends.
  EXPECT_EQ(AsciiToString(dir.file("model.ascii").c_str()), "a%%b\n\nc\n");
  write_file(dir.file("empty.ascii"), "");
  EXPECT_EQ(AsciiToString(dir.file("empty.ascii").c_str()), "\n");
}

TEST(AsciiToString, ConvertsUtf8FilesAndStopsAtNul) {
  TempDir dir;
  // C3 B8 is the UTF-8 form of the character that ISO 8859-1 writes as F8. A lone F8 is not valid
  // UTF-8 and is kept as it is.
  write_file(dir.file("utf8.ascii"), "\xC3\xB8");
  EXPECT_EQ(AsciiToString(dir.file("utf8.ascii").c_str()), "\xF8\n");
  write_file(dir.file("iso.ascii"), "\xF8");
  EXPECT_EQ(AsciiToString(dir.file("iso.ascii").c_str()), "\xF8\n");
  // The s suffix keeps the part after the NUL in the literal. Text that stops at a NUL gets no
  // line feed added.
  write_file(dir.file("nul.ascii"), "ab\0cd"s);
  EXPECT_EQ(AsciiToString(dir.file("nul.ascii").c_str()), "ab");
}

TEST(AsciiToString, OpensAnIsoNamedFileGivenInUtf8) {
  TempDir dir;
  // The name on disk holds the single byte F8 while the call asks with C3 B8, so the name has to
  // be converted before the file is found.
  write_file(dir.file("r\xF8r.ascii"), "x");
  EXPECT_EQ(AsciiToString(dir.file("r\xC3\xB8r.ascii").c_str()), "x\n");
}

TEST(AsciiToString, UnreadableGivesEmptyText) {
  TempDir dir;
  EXPECT_EQ(AsciiToString(dir.file("missing.ascii").c_str()), "");
  // A folder counts as unreadable. The empty result differs from that of an empty file, which
  // gives one line feed.
  EXPECT_EQ(AsciiToString(dir.path().c_str()), "");
  EXPECT_EQ(AsciiToString(nullptr), "");
}

TEST(StringUtils, AllocateCharPointerCopiesUpToFirstNul) {
  std::string s = "ab\0cd"s;
  char* copy = AllocateCharPointerFromString(s);
  EXPECT_STREQ(copy, "ab");
  // The caller owns the copy and must free it with delete[].
  delete[] copy;
}
