// Numbered messages: the catalogue in a new handle, printing by number, the
// 999-character limit, the pending message, severity changes, prefixes and
// the combination of statuses.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "tests/support/message_test_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

// Drives the numbered-message functions through the fixture's system and compares the captured
// output character for character, with return values and the counters on each message type. A
// message takes one of two paths. Printing writes it at once, counts it and records its text.
// Setting it holds it as the single pending message, whose kind can still change, until a flush
// writes it to the channel of its current kind and clears it. Tests that set several messages in a
// row therefore depend on flushing or resetting in between.
constexpr const char* kCapture = "channels.txt";
using tarq_test::kSeparator;

using tarq_test::thrown_text;

using Messages = MessageTest;

TEST_F(Messages, NewHandleHoldsTheWholeCatalogue) {
  ASSERT_EQ(lib_->message_types.size(), 499u);
  const MessageTypeDescriptor& first = *lib_->message_types.front();
  EXPECT_EQ(first.number, 0);
  EXPECT_EQ(first.position, 0u);
  EXPECT_EQ(first.format, "No message\n");
  const MessageTypeDescriptor& last = *lib_->message_types.back();
  // Positions count from 0, so the last of 499 entries is at 498. The catalogue is not in number
  // order: its last entry is 1439, although 3000 and 3401 exist as well.
  EXPECT_EQ(last.number, 1439);
  EXPECT_EQ(last.position, 498u);
  EXPECT_EQ(last.kind, 5);
  EXPECT_EQ(last.use_count, 0);
}

TEST_F(Messages, PrintsWithPrefixSeparatorAndRecord) {
  capture_all_channels(kCapture);
  EXPECT_EQ(TARQ_mess_print_mess(sys_.get(), 1011, 3), 0);
  // The return value is the kind of the message: 0 for the information messages 1011 and 1000, 1
  // for 3000, which also prints without a prefix line.
  EXPECT_EQ(TARQ_mess_print_mess(sys_.get(), 3000), 1);
  EXPECT_EQ(TARQ_mess_print_mess(sys_.get(), 1000, "model.ascii"), 0);
  EXPECT_EQ(contents(kCapture), "INFORMATION: 1011\n3. iteration.\n" + kSeparator + "\nCut result overview\n\n" +
                                    "INFORMATION: 1000\nReading data file model.ascii\n");
  const MessageTypeDescriptor* type = TARQ_mess_find_type(sys_.get(), 1000);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->use_count, 1);
  // The record holds the formatted text without its "INFORMATION: 1000" line, so a reader of the
  // record has to get the number from the type.
  EXPECT_EQ(type->printed_texts, std::vector<std::string>{"Reading data file model.ascii\n"});
}

// A detail line follows the message's own text in the same message; the
// record keeps the catalogue text alone.
TEST_F(Messages, ADetailLineFollowsTheTextItExplains) {
  capture_all_channels(kCapture);
  EXPECT_EQ(TARQ_mess_print_mess_detail(sys_.get(), "Reason: No space left on device", 1000, "model.ascii"), 0);
  // An empty detail adds nothing, not even a blank line, so a caller with no reason to give can
  // pass "".
  EXPECT_EQ(TARQ_mess_print_mess_detail(sys_.get(), "", 1000, "other.ascii"), 0);
  EXPECT_EQ(contents(kCapture), "INFORMATION: 1000\nReading data file model.ascii\nReason: No space left on device\n"
                                "INFORMATION: 1000\nReading data file other.ascii\n");
  EXPECT_EQ(TARQ_mess_find_type(sys_.get(), 1000)->printed_texts,
            (std::vector<std::string>{"Reading data file model.ascii\n", "Reading data file other.ascii\n"}));
}

TEST_F(Messages, CatalogueTextsPrintAsTheyStand) {
  capture_all_channels(kCapture);
  TARQ_mess_print_mess(sys_.get(), 1032, "version text");
  // The value is printed as given and not scaled to a percentage: 0.25 becomes "0.2500 %", with
  // four decimals here and two in 1215.
  TARQ_mess_print_mess(sys_.get(), 1048, 0.25);
  TARQ_mess_print_mess(sys_.get(), 1215, 5.0);
  EXPECT_EQ(contents(kCapture),
            "INFORMATION: 1032\nversion text\n\n"
            "INFORMATION: 1048\nMIP gap                        0.2500 %\n"
            "WARNING: 1215\nUnable to set mip gap to     5.00 % in CPLEX.\n" +
                kSeparator);
}

TEST_F(Messages, UnknownNumberReportsMessage1427) {
  capture_all_channels(kCapture);
  const std::size_t count = lib_->message_types.size();
  // The 5 is the kind of 1427, the message printed instead; 4711 has no kind of its own.
  EXPECT_EQ(TARQ_mess_print_mess(sys_.get(), 4711), 5);
  EXPECT_EQ(contents(kCapture),
            "ERROR: 1427\nInternal error.Invalid message code.\n"
            "Message routine TARQ_mess_print_mess got message code 4711.\n" +
                kSeparator);
  EXPECT_EQ(TARQ_mess_find_type(sys_.get(), 1427)->use_count, 1);
  EXPECT_EQ(TARQ_mess_find_type(sys_.get(), 4711), nullptr);
  // The failed print and lookup must not leave an entry for 4711 behind.
  EXPECT_EQ(lib_->message_types.size(), count);

  // The setting path reports the same 1427, but as the pending message and with its own routine
  // name in the text.
  EXPECT_EQ(TARQ_mess_set_mess(sys_.get(), 4711), 5);
  EXPECT_EQ(TARQ_mess_pending_number(sys_.get()), 1427);
  EXPECT_STREQ(TARQ_mess_pending_text(sys_.get()),
               "Internal error.Invalid message code.\nMessage routine TARQ_mess_set_mess got message code 4711.\n");
  // An ordinary pending message leaves the count alone; this 1427 is counted although it is
  // pending, so the count goes from 1 to 2.
  EXPECT_EQ(TARQ_mess_find_type(sys_.get(), 1427)->use_count, 2);
}

TEST_F(Messages, RegistrationRefusesNonAsciiFormats) {
  const std::size_t count = lib_->message_types.size();
  try {
    // The byte 0xE9 lies above 0x7F, the highest ASCII code.
    lib_->AddMessageType(0, 3, 9999, "caf\xE9\n");
    // Reached only if nothing was thrown; without it a format wrongly accepted would pass this
    // block unnoticed.
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Got ASCII code-point over 0x7F in message text for message 9999");
  }
  // The refusal must come before the list is changed, or a rejected format would stay in the
  // catalogue.
  EXPECT_EQ(lib_->message_types.size(), count);
  lib_->AddMessageType(1, 3, 1000, "again\n");  // a second 1000: lookups keep the first
  // A new entry goes to the end, so its position equals the size before the call, even when its
  // number is already taken.
  EXPECT_EQ(lib_->message_types.back()->position, count);
  EXPECT_EQ(TARQ_mess_find_type(sys_.get(), 1000)->kind, 0);
}

// A text of 999 characters prints whole; a longer one is cut to 999 with the
// mark "..." before its line end, printed, counted and kept like any other,
// and the same for a pending message.
TEST_F(Messages, TextsOverTheLimitAreCutWithAMark) {
  capture_all_channels(kCapture);
  const std::string fits(998, 'a');  // 1086 is "%s\n": 998 + 1 = 999
  EXPECT_EQ(TARQ_mess_print_mess(sys_.get(), 1086, fits.c_str()), 0);
  EXPECT_EQ(contents(kCapture), "INFORMATION: 1086\n" + fits + "\n");

  // The mark and the line end count towards the limit: 995 + 3 + 1 = 999.
  const std::string cut = std::string(995, 'b') + "...\n";
  // With the line end from the format, 999 letters make 1000 characters, the shortest text that is
  // cut; 5000 is far beyond the limit. Both must give the same result.
  for (const size_t length : {999, 5000}) {
    const std::string too_long(length, 'b');
    EXPECT_EQ(TARQ_mess_print_mess(sys_.get(), 1086, too_long.c_str()), 0);
    EXPECT_EQ(TARQ_mess_find_type(sys_.get(), 1086)->printed_texts.back(), cut) << length;
  }
  const MessageTypeDescriptor* type = TARQ_mess_find_type(sys_.get(), 1086);
  // One whole text and two cut ones: cutting does not keep a message from being counted.
  EXPECT_EQ(type->use_count, 3);
  EXPECT_EQ(contents(kCapture), "INFORMATION: 1086\n" + fits + "\n" + "INFORMATION: 1086\n" + cut +
                                    "INFORMATION: 1086\n" + cut);

  // A message already pending would win over 3338, so the slot is cleared first.
  TARQ_mess_reset_pending(sys_.get());
  EXPECT_EQ(TARQ_mess_set_mess(sys_.get(), 3338, std::string(2000, 'c').c_str()), 3);
  EXPECT_EQ(TARQ_mess_pending_number(sys_.get()), 3338);
  EXPECT_EQ(std::string(TARQ_mess_pending_text(sys_.get())), std::string(995, 'c') + "...\n");
  // A format without a line end keeps none.
  EXPECT_EQ(TARQ_mess_cut_text(std::string(1200, 'd')), std::string(996, 'd') + "...");
}

TEST_F(Messages, FirstPendingMessageWins) {
  capture_all_channels(kCapture);
  EXPECT_EQ(TARQ_mess_set_mess(sys_.get(), 3336, "first"), 2);
  // The return value is the kind of the message passed in, even when it is not kept. A caller
  // cannot tell from the 5 that 3336 is still the pending one.
  EXPECT_EQ(TARQ_mess_set_mess(sys_.get(), 1427, "second", 1), 5);
  EXPECT_EQ(TARQ_mess_pending_number(sys_.get()), 3336);
  EXPECT_STREQ(TARQ_mess_pending_text(sys_.get()), "first\n");
  // Setting writes nothing to the channels; the text appears only with the flush below.
  EXPECT_EQ(contents(kCapture), "");
  EXPECT_EQ(TARQ_mess_flush(sys_.get()), 0);
  EXPECT_EQ(contents(kCapture), "DIAGNOSIS WARNING: 3336\nfirst\n");
  // A pending message is neither counted nor recorded.
  EXPECT_EQ(TARQ_mess_find_type(sys_.get(), 3336)->use_count, 0);
  // Nothing pending any more: a second flush prints nothing.
  TARQ_mess_flush(sys_.get());
  EXPECT_EQ(contents(kCapture), "DIAGNOSIS WARNING: 3336\nfirst\n");
}

TEST_F(Messages, PendingInformationIsRefusedWith3401) {
  capture_all_channels(kCapture);
  EXPECT_EQ(TARQ_mess_set_mess(sys_.get(), 1000, "x"), 5);
  // Number 0 means that nothing is pending. Information is turned away and 3401 is printed at once
  // instead of taking the slot, quoting the format of 1000 with its %s unfilled.
  EXPECT_EQ(TARQ_mess_pending_number(sys_.get()), 0);
  EXPECT_EQ(contents(kCapture),
            "ERROR: 3401\nInformal message in TARQ_mes_set_mess text:\nReading data file %s\nseverity 0 code 1000\n"
            "Program aborted\n" +
                kSeparator);
}

// A pending error given the kind of a warning (a result the run accepts) is
// printed as a warning: on the warnings' channel, with the warning's
// prefix, and not counted as an error printed; a warning given the kind of a
// diagnosis warning likewise.
TEST_F(Messages, SeverityChangeMovesTheChannelAndThePrefix) {
  capture_all_channels(kCapture);
  std::FILE* warnings = open_capture("warnings.txt");
  // The slots are indexed by kind, 3 for warnings and 2 for diagnosis warnings. They are replaced
  // after the common capture, so errors still go to kCapture, which the last part of the test
  // reads.
  sys_->output_channels.slots[3] = warnings;
  std::FILE* diagnoses = open_capture("diagnoses.txt");
  sys_->output_channels.slots[2] = diagnoses;
  // Taken as a base, so the checks below test the change in the count and not its absolute value.
  const int errors = TARQ_mess_errors_printed(sys_.get());
  EXPECT_EQ(TARQ_mess_set_mess(sys_.get(), 1431, "data.txt"), 5);
  // Changes the kind of the pending message and returns the new one.
  EXPECT_EQ(TARQ_set_sever_code(sys_.get(), 3), 3);
  EXPECT_EQ(TARQ_mess_pending_kind(sys_.get()), 3);
  TARQ_mess_flush(sys_.get());
  EXPECT_EQ(contents("warnings.txt"), "WARNING: 1431\nUnable to open file data.txt.\n" + kSeparator);
  EXPECT_EQ(TARQ_mess_errors_printed(sys_.get()), errors);

  EXPECT_EQ(TARQ_mess_set_mess(sys_.get(), 1206, 2), 3);
  EXPECT_EQ(TARQ_set_sever_code(sys_.get(), 2), 2);
  TARQ_mess_flush(sys_.get());
  EXPECT_EQ(contents("diagnoses.txt"), "DIAGNOSIS WARNING: 1206\nModel testing gave 2 warnings.\n" + kSeparator);

  // The earlier change applied to that one pending message, not to the catalogue: 1431 set again
  // is an error, is printed as one and raises the count by 1.
  EXPECT_EQ(TARQ_mess_set_mess(sys_.get(), 1431, "kept.txt"), 5);
  TARQ_mess_flush(sys_.get());
  EXPECT_NE(contents(kCapture).find("ERROR: 1431\nUnable to open file kept.txt.\n"), std::string::npos);
  EXPECT_EQ(TARQ_mess_errors_printed(sys_.get()), errors + 1);
}

TEST_F(Messages, PendingMessageOfAnEmptyChannelIsDropped) {
  capture_all_channels(kCapture);
  sys_->output_channels.slots[2] = nullptr;
  TARQ_mess_set_mess(sys_.get(), 3336, "lost");
  TARQ_mess_flush(sys_.get());
  EXPECT_EQ(contents(kCapture), "");
  // The flush clears the message even though it had no channel to print on; it does not wait for a
  // channel to be set later.
  EXPECT_EQ(TARQ_mess_pending_number(sys_.get()), 0);
}

TEST_F(Messages, SeverityOutsideTheKindsIsRefusedWith1400) {
  // The nearest values on either side of the valid range 0 to 5.
  for (int code : {6, -1}) {
    capture_all_channels(kCapture);
    // The first pending message wins, so without the reset the second round would still find the
    // text for code 6.
    TARQ_mess_reset_pending(sys_.get());
    EXPECT_EQ(TARQ_set_sever_code(sys_.get(), code), 5);
    const std::string text = "Invalid severity code. Message routine TARQ_set_sever_code got severity code " +
                             std::to_string(code) + ".\nShould have 0 <= code < 6\n";
    EXPECT_EQ(contents(kCapture), "ERROR: 1400\n" + text + kSeparator);
    // Message 1400 is printed at once and also becomes pending, unlike 3401, which is only
    // printed.
    EXPECT_EQ(TARQ_mess_pending_number(sys_.get()), 1400);
    EXPECT_EQ(TARQ_mess_pending_text(sys_.get()), text);
    // Both rounds capture under the same file name and compare the whole contents, so the log is
    // closed before the next capture.
    sys_->output_channels.close_log();
  }
}

TEST_F(Messages, PrintPendingKeepsTheMessage) {
  capture_all_channels(kCapture);
  TARQ_mess_set_mess(sys_.get(), 3336, "kept");
  TARQ_mess_print_pending(sys_.get());
  // The second call prints nothing more, yet the message keeps its number and text.
  TARQ_mess_print_pending(sys_.get());
  EXPECT_EQ(contents(kCapture), "DIAGNOSIS WARNING: 3336\nkept\n");
  EXPECT_EQ(TARQ_mess_pending_number(sys_.get()), 3336);
  EXPECT_STREQ(TARQ_mess_pending_text(sys_.get()), "kept\n");
}

TEST_F(Messages, PrependPutsTextInFrontAndCutsTheEndWithAMark) {
  // With nothing pending, the prepended text becomes the pending text by itself.
  TARQ_mess_prepend_text(sys_.get(), "alone ");
  EXPECT_STREQ(TARQ_mess_pending_text(sys_.get()), "alone ");
  TARQ_mess_reset_pending(sys_.get());

  TARQ_mess_set_mess(sys_.get(), 3336, std::string(900, 'o').c_str());
  TARQ_mess_prepend_mess(sys_.get(), 3336, std::string(199, 'n').c_str());
  const std::string pending = TARQ_mess_pending_text(sys_.get());
  ASSERT_EQ(pending.size(), 999u);
  // The new text has 199 + 1 = 200 characters and the old one 901, together 1101. The new text
  // stays whole and the old one loses its end: 200 + 795 + 3 + 1 = 999.
  EXPECT_EQ(pending, std::string(199, 'n') + "\n" + std::string(795, 'o') + "...\n");
  EXPECT_EQ(TARQ_mess_pending_number(sys_.get()), 3336);
  EXPECT_EQ(TARQ_mess_find_type(sys_.get(), 3336)->use_count, 0);
}

TEST_F(Messages, WarningsAndErrorsNameTheInputLocation) {
  sys_->input_location = "File: model.ascii, line 12\n";
  EXPECT_EQ(TARQ_mess_kind_prefix(sys_.get(), 1000), "INFORMATION: 1000\n");
  // Kinds 0 and 1 leave the location out, and kind 1 has no prefix at all; kinds 2, 3 and 5 below
  // add it after the number.
  EXPECT_EQ(TARQ_mess_kind_prefix(sys_.get(), 3000), "");
  EXPECT_EQ(TARQ_mess_kind_prefix(sys_.get(), 3336), "DIAGNOSIS WARNING: 3336\nFile: model.ascii, line 12\n");
  EXPECT_EQ(TARQ_mess_kind_prefix(sys_.get(), 3338), "WARNING: 3338\nFile: model.ascii, line 12\n");
  EXPECT_EQ(TARQ_mess_kind_prefix(sys_.get(), 1427), "ERROR: 1427\nFile: model.ascii, line 12\n");
  EXPECT_EQ(TARQ_mess_kind_prefix(sys_.get(), 4711), "");
  EXPECT_STREQ(TARQ_mess_format_text(sys_.get(), 1086), "%s\n");
  // An unknown number gives a null format but an empty prefix, so only the format needs a null
  // check before use.
  EXPECT_EQ(TARQ_mess_format_text(sys_.get(), 4711), nullptr);
}

TEST(WorstStatus, ANewPlainStatusNeverRaisesTheAccumulatedOne) {
  struct Case {
    int a, b, expected;
  };
  // The first value is the accumulated status, the second the new one, and their order matters: a
  // new 1 leaves 0 as it is, while an accumulated 1 stays 1 when 0 arrives. A plain maximum would
  // fail only the first case.
  const Case cases[] = {{0, 1, 0}, {1, 0, 1}, {3, 2, 3}, {2, 5, 5}, {1, 1, 1}, {0, 4, 4}, {5, 0, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(TARQ_worst_status(c.a, c.b), c.expected) << c.a << ", " << c.b;
  }
}

}  // namespace
