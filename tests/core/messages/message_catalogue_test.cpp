// The message catalogue table: size, order, kind groups, unique codes,
// ASCII-only formats with well-formed placeholders, and rows whose exact
// bytes are easy to get wrong.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages/message_catalogue.h"

namespace {

// Returns an empty text when every '%' of the format starts a conversion of
// the kinds the catalogue uses (flags, width, precision, then s, d, i or f)
// or is "%%"; otherwise a description of the first bad placeholder.
std::string placeholder_fault(std::string_view format) {
  // Each pass skips an ordinary character or consumes a whole conversion, leaving i on its last
  // character so that the loop's increment steps past it.
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    std::size_t j = i + 1;
    if (j < format.size() && format[j] == '%') {
      // Consumes both signs of "%%". Left alone, the second would start a conversion of its own,
      // and "%.4f %%\n" would be refused for the line end after it.
      i = j;
      continue;
    }
    while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos) ++j;
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
    if (j < format.size() && format[j] == '.') {
      ++j;
      // Stricter than printf, which reads "%.f" as precision zero.
      if (j >= format.size() || !std::isdigit(static_cast<unsigned char>(format[j]))) {
        return "precision without digits at " + std::to_string(i);
      }
      while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
    }
    // The length test comes first, so a text ending in '%' is reported rather than read past its
    // end. Length modifiers such as the l of "%ld" are refused here as well.
    if (j >= format.size() || std::string_view("sdif").find(format[j]) == std::string_view::npos) {
      return "bad conversion at " + std::to_string(i);
    }
    // A bare percent sign before a word in i parses as a valid conversion with the blank flag. In
    // "gap % in CPLEX" the sign is at 4 and j stops on the 'i' at 6, which is i + 2.
    if (format[j] == 'i' && j == i + 2 && format[i + 1] == ' ') {
      return "space-flag conversion at " + std::to_string(i);
    }
    i = j;
  }
  return {};
}

// Returns the address of a row, so the table must outlive the call; an absent code gives nullptr.
const MessageCatalogueRow* find_row(int code) {
  for (const MessageCatalogueRow& row : message_catalogue_rows()) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

TEST(MessageCatalogue, HoldsEveryMessageInRegistrationOrder) {
  const auto rows = message_catalogue_rows();
  // Stops the test on a wrong size, since front() and back() need a table that is not empty.
  ASSERT_EQ(rows.size(), 499u);
  EXPECT_EQ(rows.front().code, 0);
  EXPECT_STREQ(rows.front().format, "No message\n");
  EXPECT_EQ(rows.back().code, 1439);
  EXPECT_STREQ(rows.back().format, "Contact VESKOR support: %s\n");
}

TEST(MessageCatalogue, KindGroupsFollowOneAnotherInOrder) {
  std::vector<std::size_t> group_sizes(6, 0);
  int previous_kind = 0;
  for (const MessageCatalogueRow& row : message_catalogue_rows()) {
    // These two assertions also guard the index below: starting from 0, a kind that may not fall
    // and may not pass 5 stays within the six counters.
    ASSERT_GE(row.kind, previous_kind) << "code " << row.code;
    ASSERT_LE(row.kind, 5) << "code " << row.code;
    previous_kind = row.kind;
    ++group_sizes[static_cast<std::size_t>(row.kind)];
  }
  // The six sizes add up to the 499 rows, so a row moved to another kind changes two of them.
  EXPECT_EQ(group_sizes, (std::vector<std::size_t>{95, 54, 116, 61, 126, 47}));
}

TEST(MessageCatalogue, CodesAreUniqueAndInRange) {
  std::set<int> seen;
  for (const MessageCatalogueRow& row : message_catalogue_rows()) {
    // insert() reports false in second when the code was already in the set.
    EXPECT_TRUE(seen.insert(row.code).second) << "duplicate code " << row.code;
    EXPECT_TRUE(row.code == 0 || (row.code >= 1000 && row.code <= 3546)) << row.code;
    EXPECT_TRUE(row.separator == 0 || row.separator == 1) << row.code;
  }
}

TEST(MessageCatalogue, FormatsArePureAsciiWithWellFormedPlaceholders) {
  for (const MessageCatalogueRow& row : message_catalogue_rows()) {
    const std::string_view format(row.format);
    // Read as unsigned char because a signed char above 0x7F would be negative and pass the
    // comparison.
    for (unsigned char byte : format) {
      EXPECT_LT(byte, 0x80) << "code " << row.code;
    }
    EXPECT_EQ(placeholder_fault(format), "") << "code " << row.code << ": " << format;
  }
}

TEST(MessageCatalogue, PlaceholderCheckCatchesBadConversions) {
  EXPECT_NE(placeholder_fault("gap % in CPLEX"), "");
  EXPECT_NE(placeholder_fault("value %"), "");
  EXPECT_NE(placeholder_fault("%.f"), "");
  EXPECT_NE(placeholder_fault("%n"), "");
  EXPECT_EQ(placeholder_fault("%-8.2f %% %6i %s"), "");
}

// Rows whose bytes a transcription easily loses: trailing blanks, tabs, a
// missing line end, typos of the original texts, "%%", column layouts.
TEST(MessageCatalogue, KeepsTrickyRowsByteForByte) {
  struct Case {
    int code;
    int kind;
    int separator;
    const char* format;
  };
  const Case cases[] = {
      {1007, 0, 0, "Ramping on request (if ramping exceeded). \n"},
      {1032, 0, 0, "%s\n\n"},
      {1048, 0, 0, "MIP gap                        %.4f %%\n"},
      {1069, 0, 0, "Sum unaccounted startup costs =\t  %.2f\n"},
      {1081, 0, 1, "Ignored data with data code %s"},
      {1086, 0, 0, "%s\n"},
      {1401, 0, 0, "Plant %s.\tProd_factor:  %5.4f\n"},
      {3000, 1, 0, "\nCut result overview\n\n"},
      {3019, 1, 0, "\nNumber of bypass segments applied   : %d  \n"},
      {1202, 3, 1, "Invalid format code when reading from file %s message:\n%s"},
      {1215, 3, 1, "Unable to set mip gap to %8.2f %% in CPLEX.\n"},
      {1220, 3, 1, "Unable to set integer tolerance to %8.2f %% in CPLEX.\n"},
      {1400, 5, 1, "Invalid severity code. Message routine %s got severity code %d.\nShould have 0 <= code < %d\n"},
      {1427, 5, 1, "Internal error.Invalid message code.\nMessage routine %s got message code %d.\n"},
      {3267, 5, 1, "Opening of log file %s failed with error: %s\n"},
      {3401, 5, 1, "Informal message in TARQ_mes_set_mess text:\n%sseverity %d code %d\nProgram aborted\n"},
  };
  for (const Case& c : cases) {
    const MessageCatalogueRow* row = find_row(c.code);
    // Ends the test before a missing row is dereferenced.
    ASSERT_NE(row, nullptr) << c.code;
    EXPECT_EQ(row->kind, c.kind) << c.code;
    EXPECT_EQ(row->separator, c.separator) << c.code;
    EXPECT_STREQ(row->format, c.format) << c.code;
  }
}

}  // namespace
