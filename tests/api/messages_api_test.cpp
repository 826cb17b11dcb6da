// Messages, progress and callbacks through the interface.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "api/tarq_lib_system.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "include/tarq_command_file.h"
#include "include/tarq_lib_interface.h"
#include "core/messages/message_type_descriptor.h"

namespace {

// GoogleTest builds a new fixture for each test, so the handle, its message counts and its unread
// progress start afresh every time.
class MessagesApi : public ::testing::Test {
 protected:
  void TearDown() override { TarqFree(lib); }
  void print_deprecation(const char* text) { TARQ_mess_print_mess(lib->core.get(), 1250, text); }
  // The first message of a model brings the log header (messages 1032 and
  // 1047) with it; tests that count deliveries print it first.
  void SetUp() override { TARQ_mess_print_mess(lib->core.get(), 1001, "start"); }

  // Initialized while the fixture is constructed, before SetUp runs; SetUp already needs
  // lib->core.
  TarqSystem* lib = TarqInit(true, true);
};

// The position in the array is the kind number. 6 and -1 lie just outside the range on either side
// and give null.
TEST(MessageKinds, TextsOfTheSixKinds) {
  const char* expected[] = {"OK", "DIAG OK", "DIAG WARNING", "WARNING", "DIAG ERROR", "ERROR"};
  for (int kind = 0; kind < 6; ++kind) EXPECT_STREQ(TarqMessageTypeToString(kind), expected[kind]);
  EXPECT_EQ(TarqMessageTypeToString(6), nullptr);
  EXPECT_EQ(TarqMessageTypeToString(-1), nullptr);
}

TEST_F(MessagesApi, QueriesByNumber) {
  print_deprecation("first");
  print_deprecation("second one");
  EXPECT_EQ(TarqGetMessageCallCount(lib, 1250), 2);
  EXPECT_STREQ(TarqGetMessageText(lib, 1250), "Deprecation: %s\n");
  EXPECT_EQ(TarqGetMessageType(lib, 1250), 3);
  EXPECT_STREQ(TarqGetMessageTypeString(lib, 1250), "WARNING");
  // This form is told neither the number of buffers nor their size, so the caller must supply one
  // buffer per printed text, each large enough. Two texts were printed, and the longer takes 25
  // bytes with its terminator.
  char a[32], b[32];
  char* texts[] = {a, b};
  TarqGetPrintedMessagesForCode(lib, 1250, texts);
  EXPECT_STREQ(a, "Deprecation: first\n");
  EXPECT_STREQ(b, "Deprecation: second one\n");
  // Numbers outside the catalogue answer null, -1 or false.
  EXPECT_EQ(TarqGetMessageCallCount(lib, 424242), 0);
  EXPECT_EQ(TarqGetMessageText(lib, 424242), nullptr);
  EXPECT_EQ(TarqGetMessageType(lib, 424242), -1);
  EXPECT_EQ(TarqGetMessageTypeString(lib, 424242), nullptr);
  // Nothing is asserted here: the call just has to return for an unknown number.
  TarqGetPrintedMessagesForCode(lib, 424242, texts);
  // count goes in as 2 and must come back as 0, so a caller looping over it reads no stale
  // buffers.
  int count = 2, size = 32;
  EXPECT_FALSE(TarqGetPrintedMessagesForCode(lib, 424242, texts, count, size));
  EXPECT_EQ(count, 0);
}

TEST_F(MessagesApi, PrintedTextsBoundedForm) {
  print_deprecation("first");
  print_deprecation("second one");
  int count = 0, size = 0;
  // With null for the buffers the call only reports what is needed, so a caller can ask first,
  // allocate and call again.
  EXPECT_TRUE(TarqGetPrintedMessagesForCode(lib, 1250, nullptr, count, size));
  EXPECT_EQ(count, 2);
  // "Deprecation: " has 13 characters, "second one" 10 and the newline 1; the terminator makes 25.
  EXPECT_EQ(size, 25);
  char a[25] = "x", b[25] = "x";
  char* texts[] = {a, b};
  // One byte short for the second text. The first needs 20 and would fit, yet its buffer keeps
  // "x": the call refuses as a whole before copying anything.
  size = 24;
  EXPECT_FALSE(TarqGetPrintedMessagesForCode(lib, 1250, texts, count, size));
  EXPECT_STREQ(a, "x");
  size = 25;
  EXPECT_TRUE(TarqGetPrintedMessagesForCode(lib, 1250, texts, count, size));
  EXPECT_STREQ(b, "Deprecation: second one\n");
}

TEST_F(MessagesApi, WholeCatalogueQueries) {
  EXPECT_EQ(TarqGetNumMessages(nullptr), 0);
  EXPECT_EQ(TarqGetLongestMessageLen(nullptr), 0);
  EXPECT_EQ(TarqGetMaxMessageCallCount(nullptr), 0);
  EXPECT_EQ(TarqGetLongestPrintedMessageLen(nullptr), 0);
  // A null array must be tolerated; the call has nowhere to write and simply returns.
  TarqGetAllMessageCodes(lib, nullptr);
  const int n = TarqGetNumMessages(lib);
  ASSERT_EQ(n, static_cast<int>(lib->message_types.size()));
  std::vector<int> codes(n), kinds(n), counts(n);
  TarqGetAllMessageCodes(lib, codes.data());
  TarqGetAllMessageTypes(lib, kinds.data());
  // Printed before the counts are fetched, so the entry for 1250 must read exactly 1 in the loop
  // below.
  print_deprecation("abc");
  TarqGetAllMessageCallCounts(lib, counts.data());
  const int longest = TarqGetLongestMessageLen(lib);
  // The longest length leaves out the terminator, hence the extra byte. The pointers taken below
  // refer into these strings, so storage must not be resized afterwards.
  std::vector<std::string> storage(n, std::string(longest + 1, '\0'));
  std::vector<char*> texts;
  for (std::string& s : storage) texts.push_back(s.data());
  TarqGetAllMessageTexts(lib, texts.data());
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(codes[i], lib->message_types[i]->number);
    EXPECT_EQ(kinds[i], lib->message_types[i]->kind);
    EXPECT_EQ(std::string(texts[i]), lib->message_types[i]->format);
    if (codes[i] == 1250) {
      EXPECT_EQ(counts[i], 1);
    }
  }
  EXPECT_GE(TarqGetMaxMessageCallCount(lib), 1);
  // "Deprecation: abc\n" is 13 + 3 + 1 = 17 characters. It is a lower bound because the messages
  // printed in SetUp may be longer.
  EXPECT_GE(TarqGetLongestPrintedMessageLen(lib), 17);
}

TEST_F(MessagesApi, ProgressDeliversEachEntryOnce) {
  char text_storage[4][1000];
  char severity_storage[4][18];
  char* texts[4];
  char* severities[4];
  for (int i = 0; i < 4; ++i) {
    texts[i] = text_storage[i];
    severities[i] = severity_storage[i];
  }
  int values[4], times[4], numbers[4];
  // Any value but 0 lets the loop start. It drains what SetUp printed, so the counts below cover
  // this test's messages alone.
  int count = -1;
  while (count != 0) TarqGetProgress(lib, count, texts, values, times, severities, numbers, 4);
  print_deprecation("one");
  print_deprecation("two");
  // Room for no entries is a valid request: it succeeds, delivers nothing and leaves both messages
  // waiting for the next poll.
  EXPECT_TRUE(TarqGetProgress(lib, count, texts, values, times, severities, numbers, 0));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(TarqGetProgress(lib, count, texts, values, times, severities, numbers, 4));
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(texts[0], "Deprecation: one\n");
  // Progress has its own severity wording: "Warning" here, against "WARNING" from
  // TarqGetMessageTypeString and "WARN" in the host callback.
  EXPECT_STREQ(severities[1], "Warning");
  EXPECT_EQ(numbers[1], 1250);
  EXPECT_EQ(values[0], 0);
  EXPECT_GT(times[0], 0);
  EXPECT_TRUE(TarqGetProgress(lib, count, texts, values, times, severities, numbers, 4));
  EXPECT_EQ(count, 0);
}

// A long run prints more than the ring holds between two polls (a model
// with many penalty lines): the poll gets the newest 1024 messages, the last
// one printed included, and the count of those it missed. After exactly
// 1024 x k messages it used to get nothing at all.
TEST_F(MessagesApi, ProgressAfterMoreMessagesThanTheRingHoldsGivesTheNewest) {
  constexpr int kRing = 1024;
  std::vector<std::vector<char>> text_storage(kRing, std::vector<char>(1000));
  std::vector<std::vector<char>> severity_storage(kRing, std::vector<char>(18));
  std::vector<char*> texts, severities;
  for (int i = 0; i < kRing; ++i) {
    texts.push_back(text_storage[static_cast<size_t>(i)].data());
    severities.push_back(severity_storage[static_cast<size_t>(i)].data());
  }
  std::vector<int> values(kRing), times(kRing), numbers(kRing);
  // Uses the form with the extra dropped argument, which reports how many messages were
  // overwritten before this poll could read them.
  const auto poll = [&](int& count, int& dropped) {
    return TarqGetProgress(lib, count, texts.data(), values.data(), times.data(), severities.data(), numbers.data(),
                           kRing, dropped);
  };
  // Exactly full, one over, and larger amounts on and off a multiple of the ring size, since a
  // position taken modulo 1024 looks the same after 1024 messages as after none.
  for (const int printed : {kRing, kRing + 1, 2 * kRing, 3 * kRing + 17}) {
    int count = -1;
    int dropped = -1;
    // Empties what SetUp or the previous round left, so that dropped counts this round's messages
    // only.
    poll(count, dropped);
    for (int i = 0; i < printed; ++i) print_deprecation(std::to_string(i).c_str());
    ASSERT_TRUE(poll(count, dropped));
    EXPECT_EQ(count, kRing) << printed;
    // With 1025 printed, one is dropped and the texts run from "1" to "1024". With 3089 printed,
    // 2065 are dropped and they run from "2065" to "3088".
    EXPECT_EQ(dropped, printed - kRing) << printed;
    EXPECT_EQ(std::string(texts[0]), "Deprecation: " + std::to_string(printed - kRing) + "\n") << printed;
    EXPECT_EQ(std::string(texts[kRing - 1]), "Deprecation: " + std::to_string(printed - 1) + "\n") << printed;
    // The dropped count belongs to a single poll: once reported, it starts again at 0.
    ASSERT_TRUE(poll(count, dropped));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(dropped, 0);
  }
}

TEST_F(MessagesApi, ProgressWithANullArrayOrBufferTakesNothing) {
  char text_storage[2][1000];
  char severity_storage[2][18];
  char* texts[2] = {text_storage[0], text_storage[1]};
  char* severities[2] = {severity_storage[0], severity_storage[1]};
  int values[2], times[2], numbers[2];
  int count = -1;
  while (count != 0) TarqGetProgress(lib, count, texts, values, times, severities, numbers, 2);
  print_deprecation("kept");
  // One message is waiting, so the second buffer would not be needed, yet its null is refused: the
  // check covers all the slots the caller announced, not just those about to be filled.
  char* missing_text[2] = {text_storage[0], nullptr};
  char* missing_severity[2] = {nullptr, severity_storage[1]};
  struct Case {
    const char* what;
    char** texts;
    int* values;
    int* times;
    char** severities;
    int* numbers;
  };
  const Case cases[] = {
      {"texts", nullptr, values, times, severities, numbers},
      {"values", texts, nullptr, times, severities, numbers},
      {"times", texts, values, nullptr, severities, numbers},
      {"severities", texts, values, times, nullptr, numbers},
      {"numbers", texts, values, times, severities, nullptr},
      {"a text buffer", missing_text, values, times, severities, numbers},
      {"a severity buffer", texts, values, times, missing_severity, numbers},
  };
  for (const Case& c : cases) {
    // Reset to -1 so that the 0 checked below must have been written by the refused call.
    count = -1;
    EXPECT_FALSE(TarqGetProgress(lib, count, c.texts, c.values, c.times, c.severities, c.numbers, 2)) << c.what;
    EXPECT_EQ(count, 0) << c.what;
  }
  // The message is still delivered after all the refusals, so a refused poll does not advance the
  // read position.
  ASSERT_TRUE(TarqGetProgress(lib, count, texts, values, times, severities, numbers, 2));
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(texts[0], "Deprecation: kept\n");
}

// The callback is a plain function pointer without user data, so the count has to live at
// namespace scope.
int counted_info_calls = 0;
void count_info(char* /*text*/) { ++counted_info_calls; }

TEST_F(MessagesApi, CallbackRegisteredTwiceIsCalledTwice) {
  TarqRegisterInfoCallback(&count_info);
  TarqRegisterInfoCallback(&count_info);
  // Registering null neither adds a call nor removes the two earlier registrations, as the count
  // of 2 shows.
  TarqRegisterInfoCallback(nullptr);
  counted_info_calls = 0;
  TARQ_mess_print_mess(lib->core.get(), 1001, "x");
  EXPECT_EQ(counted_info_calls, 2);
}

// The callback belongs to the model, so the flush that replaces the model drops it. It refers to
// the local vector received, which is destroyed before TearDown frees the handle.
TEST_F(MessagesApi, HostCallbackIsGoneAfterFlushingTheModel) {
  std::vector<std::string> received;
  TarqRegisterPythonCallback(
      lib, [&](std::string text, std::string level, std::string tag) { received.push_back(text + "|" + level + "|" + tag); },
      "tag");
  print_deprecation("one");
  ASSERT_EQ(received, std::vector<std::string>{"Deprecation: one\n|WARN|tag"});
  TarqFlushObjects(lib);
  // The helper reads lib->core anew, so this goes to the new model. Neither it nor the log header
  // that comes with a model's first message may reach the old callback.
  print_deprecation("two");
  EXPECT_EQ(received.size(), 1U);
}

}  // namespace

namespace {

// A second thread polls the progress while the handle's thread runs
// commands that print: every message arrives exactly once.
TEST(MessagesApiThreads, PollingWhileCommandsRun) {
  TarqSystem* lib = TarqInit(true, true);
  TARQ_mess_print_mess(lib->core.get(), 1001, "start");  // brings the log header first
  // Together with the three opening messages this stays well below the ring's 1024 entries, so
  // nothing is lost even if the poller gets no time until the commands have finished.
  constexpr int kCommands = 300;
  std::atomic<bool> done{false};
  // Both counters are plain ints: the poller alone changes them while it runs, and they are read
  // after join.
  int delivered = 0;
  int deprecations = 0;
  std::thread poller([&] {
    std::vector<std::string> texts(16, std::string(1000, '\0')), severities(16, std::string(18, '\0'));
    std::vector<char*> text_ptrs, severity_ptrs;
    for (int i = 0; i < 16; ++i) {
      text_ptrs.push_back(texts[i].data());
      severity_ptrs.push_back(severities[i].data());
    }
    int values[16], times[16], numbers[16];
    for (bool last = false; !last;) {
      // done is read before draining, not after. Once it is true all commands have finished, so
      // the pass that follows picks up everything left. Checked after the drain, messages printed
      // between the last poll and the check would be missed.
      last = done.load();
      int count = 1;
      while (count > 0) {
        TarqGetProgress(lib, count, text_ptrs.data(), values, times, severity_ptrs.data(), numbers, 16);
        delivered += count;
        for (int i = 0; i < count; ++i) deprecations += numbers[i] == 1240 ? 1 : 0;
      }
    }
  });
  // Each run of this command prints message 1240 once, which is what the poller counts.
  for (int i = 0; i < kCommands; ++i) TarqExecuteCommand(lib, "set mix_cut_vv");
  done = true;
  poller.join();
  EXPECT_EQ(deprecations, kCommands);
  EXPECT_EQ(delivered, kCommands + 3);  // with "start" and the two header messages
  TarqFree(lib);
}

// The interface's messages of any length: a text over the limit of a
// message is cut with a mark, never thrown for its length.
TEST_F(MessagesApi, LongTextsAreCutNotThrown) {
  const std::string name(990, 'n');
  const std::string long_text(3000, 't');
  // Gives the newest text printed under a number, or an empty string if there is none. The number
  // must be in the catalogue, because the lookup result is used without a null check.
  const auto last = [&](int number) {
    const std::vector<std::string>& texts = TARQ_mess_find_type(lib->core.get(), number)->printed_texts;
    return texts.empty() ? std::string() : texts.back();
  };
  // "read model " and the name make 1001 characters, just over the 999 that a printed text keeps.
  // The command may fail, but by returning false and not by an exception.
  EXPECT_FALSE(TarqExecuteCommand(lib, ("read model " + name).c_str()));
  TarqLogCommand(lib, long_text, {long_text}, {long_text});
  EXPECT_EQ(last(1001).size(), 999u);
  // The mark and newline count towards the 999, which leaves 995 characters for the text before
  // them.
  EXPECT_TRUE(last(1001).ends_with("...\n"));
  TarqLogReadingFile(lib, long_text);
  EXPECT_EQ(last(1000).size(), 999u);
  // No text is checked here; an exception would fail the test.
  TarqReportAbort(lib, long_text.c_str());
}

}  // namespace
