// Text encodings: ISO-8859-1 <-> UTF-8 and ISO-8859-1 upper-casing.
#include <gtest/gtest.h>

#include <string>

#include "core/text_encoding.h"

using namespace std::string_literals;

TEST(TextEncoding, IsoToUtf8MakesTwoByteSequences) {
  EXPECT_EQ(ISO8859_1toUTF8("\xE9"), "\xC3\xA9");
  EXPECT_EQ(ISO8859_1toUTF8("\xFF"), "\xC3\xBF");
  EXPECT_EQ(ISO8859_1toUTF8("plain ASCII 123"), "plain ASCII 123");
}

TEST(TextEncoding, Utf8ToIsoTable) {
  struct Case {
    const char* id;
    std::string utf8;
    std::string iso;
  };
  // A pending value is joined with the low six bits of a continuation byte. For 0x03 and 0xA9 that
  // is 3 * 64 + 0x29 = 0xE9; for "A" it is 0x41 * 64 + 0x29 = 0x1069, too large for one byte.
  const Case cases[] = {
      {"e acute", "\xC3\xA9", "\xE9"},
      {"o slash", "\xC3\xB8", "\xF8"},
      {"euro sign dropped", "a\xE2\x82\xAC" "b", "ab"},
      {"four-byte character dropped", "\xF0\x9F\x98\x80", ""},
      {"lone lead byte at end", "a\xC3", "a\x03"},
      {"stray continuation merges with ASCII", "\x03\xA9", "\xE9"},
      {"merged value above 0xFF dropped", "A\xA9", ""},
      {"ASCII unchanged", "Reservoir 1", "Reservoir 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(UTF8toISO8859_1(c.utf8), c.iso) << c.id;
}

TEST(TextEncoding, StopsAtFirstZeroByteAndTakesNullView) {
  // The s suffix keeps the bytes behind the embedded zero in the string; a plain literal would be
  // cut there before the call.
  EXPECT_EQ(UTF8toISO8859_1("ab\0\xC3\xA9"s), "ab");
  EXPECT_EQ(ISO8859_1toUTF8("ab\0\xE9"s), "ab");
  EXPECT_EQ(UTF8toISO8859_1(std::string_view()), "");
  EXPECT_EQ(ISO8859_1toUTF8(std::string_view()), "");
}

TEST(TextEncoding, ConversionsAreInverseOnEveryIsoByte) {
  std::string all;
  // Zero is left out because both conversions stop at it.
  for (int b = 1; b <= 0xFF; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(UTF8toISO8859_1(ISO8859_1toUTF8(all)), all);
}

TEST(TextEncoding, UpperCaseIncludesNorwegianLetters) {
  // The literal is split after \xE5 because the hex escape would otherwise swallow the following
  // b.
  char word[] = "bl\xE5" "b\xE6r s\xF8t 42-x \xC5\xC6\xD8 \xE9";
  // This compares addresses: the array is changed in place and the argument is returned.
  EXPECT_EQ(TARQ_str_upper(word), word);
  // å, æ, ø become Å, Æ, Ø; digits, punctuation, the capitals and é stay.
  EXPECT_STREQ(word, "BL\xC5" "B\xC6R S\xD8T 42-X \xC5\xC6\xD8 \xE9");
}
