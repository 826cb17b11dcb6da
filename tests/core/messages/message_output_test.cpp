// Message output: the log file opened at the first message with its header,
// silencing, the separator line, the XML log, the host callback, the
// process-wide callback lists, the progress ring, and the reports of empty
// channels and of log files that cannot be opened.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/messages/message_callbacks.h"
#include "core/messages/message_output.h"
#include "core/messages/messages.h"
#include "core/messages/progress_ring.h"
#include "core/tarq_core_exception.h"
#include "core/version_info.h"
#include "tests/support/message_test_fixture.h"

namespace {

using tarq_test::kSeparator;

std::vector<ProgressEntry> pop_all(tarq_sys* sys) {
  std::vector<ProgressEntry> out(ProgressRing::kSize);
  // Goes in as the room in out and comes back as the number of entries filled, to which the vector
  // is then cut.
  int count = ProgressRing::kSize;
  progress_pop(sys, count, out.data());
  out.resize(static_cast<std::size_t>(count));
  return out;
}

using MessageOutput = MessageTest;

// The first message brings two others with it: 1032 with the version and 1047 with the time are
// written ahead of it, to the console and the log alike.
TEST_F(MessageOutput, FirstMessageOpensTheLogAndPrintsTheHeaderFirst) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(TARQ_mess_print_mess(sys_.get(), 1000, "m.ascii"), 0);
  std::fflush(stdout);
  const std::string console = ::testing::internal::GetCapturedStdout();

  // The catalogue format of 1032 is "%s\n\n", hence the two line ends after the summary.
  const std::string version = "INFORMATION: 1032\n" + tarq_version::summary() + "\n\n";
  const std::string message = "INFORMATION: 1000\nReading data file m.ascii\n";
  ASSERT_EQ(console.rfind(version, 0), 0u) << console;
  // The time differs from run to run, so the test pins where message 1047 starts and how the
  // output ends, not the text between.
  EXPECT_EQ(console.find("INFORMATION: 1047\nCurrent time: "), version.size());
  EXPECT_EQ(console.substr(console.size() - message.size()), message);
  EXPECT_EQ(contents("tarq.log"), console);

  // Slot 6 holds the log itself, while slots 0 to 5 are the channels of the message kinds. Opening
  // the log points kinds 1, 2 and 4 at the same stream and leaves kind 3 on standard error.
  std::FILE* log = sys_->output_channels.slots[6];
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(sys_->output_channels.slots[1], log);
  EXPECT_EQ(sys_->output_channels.slots[2], log);
  EXPECT_EQ(sys_->output_channels.slots[4], log);
  EXPECT_EQ(sys_->output_channels.slots[3], stderr);

  // The header comes once per system object.
  ::testing::internal::CaptureStdout();
  TARQ_mess_print_mess(sys_.get(), 1000, "n.ascii");
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "INFORMATION: 1000\nReading data file n.ascii\n");
}

// Diagnoses go to the log once it is open, and a host may point any channel
// at a file or turn the XML log on. A diagnosis is also shown where the
// messages of its weight are, on standard error; errors (kinds 4 and 5) are
// shown on standard error whatever their channel, unless the console is
// silenced, so that a failed run always says why on screen.
TEST_F(MessageOutput, DiagnosesAndErrorsReachTheConsoleWhereverTheirChannelPoints) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  TARQ_mess_print_mess(sys_.get(), 3336, "diagnosis warning");  // kind 2: its channel is the log
  TARQ_mess_print_mess(sys_.get(), 3535, "diagnosis error");    // kind 4: its channel is the log
  TARQ_mess_print_mess(sys_.get(), 3001, 7);                     // kind 1: the log only
  // Kind 5 now has a file as its channel, yet the expected standard error still shows this
  // message, so the text appears in both places.
  sys_->output_channels.slots[5] = open_capture("errors.txt");
  TARQ_mess_print_mess(sys_.get(), 3540, "error in a file");
  // With the XML log on, the error is shown on standard error but is absent from errors.txt, and
  // the diagnosis warning appears in neither.
  sys_->settings->tarq_xmllog = 1;
  TARQ_mess_print_mess(sys_.get(), 3540, "error with the XML log");
  TARQ_mess_print_mess(sys_.get(), 3336, "warning with the XML log");
  sys_->settings->tarq_xmllog = 0;
  // From here nothing may reach standard error. The diagnosis error goes to the log and to
  // errors.txt, the diagnosis warning to the log without a copy in errors.txt.
  sys_->silent_console = true;
  TARQ_mess_print_mess(sys_.get(), 3535, "silenced");
  TARQ_mess_print_mess(sys_.get(), 3336, "silenced warning");
  // A null argument flushes every open output stream, the log and errors.txt included, not just
  // the two captured ones.
  std::fflush(nullptr);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "DIAGNOSIS WARNING: 3336\ndiagnosis warning\nDIAGNOSIS ERROR: 3535\ndiagnosis error\nERROR: 3540\nerror "
            "in a file\n" +
                kSeparator + "ERROR: 3540\nerror with the XML log\n" + kSeparator);
  // A silenced console leaves a diagnosis error on the errors' channel when
  // that is a file.
  EXPECT_EQ(contents("errors.txt"),
            "ERROR: 3540\nerror in a file\n" + kSeparator + "DIAGNOSIS ERROR: 3535\nsilenced\n");
  const std::string log = contents("tarq.log");
  for (const char* part : {"DIAGNOSIS WARNING: 3336\ndiagnosis warning\n", "DIAGNOSIS ERROR: 3535\ndiagnosis error\n",
                           "DIAGNOSIS ERROR: 3535\nsilenced\n", "DIAGNOSIS WARNING: 3336\nsilenced warning\n"}) {
    // Equal first and last positions mean the text does not occur twice. Both are npos when it is
    // missing, so the next check is needed as well.
    EXPECT_EQ(log.find(part), log.rfind(part)) << part << " twice in\n" << log;
    EXPECT_NE(log.find(part), std::string::npos) << part << " missing from\n" << log;
  }
}

TEST_F(MessageOutput, LogNameSetBeforehandIsUsed) {
  // Has to be set before the first message, because that message opens the log under the name
  // found here.
  sys_->settings->tarq_log_name = "run.log";
  sys_->silent_console = true;
  // A diagnosis can be the first message too: the version header still precedes it in the log.
  TARQ_mess_print_mess(sys_.get(), 3336, "diagnosis");
  EXPECT_FALSE(exists("tarq.log"));
  const std::string log = contents("run.log");
  EXPECT_NE(log.find("INFORMATION: 1032\n"), std::string::npos);
  const std::string message = "DIAGNOSIS WARNING: 3336\ndiagnosis\n";
  EXPECT_EQ(log.substr(log.size() - message.size()), message);
}

TEST_F(MessageOutput, SilencedLogOpensNoFile) {
  // With no log opened, the channels that would have been pointed at it keep their console streams
  // and slot 6 stays null.
  sys_->silent_log = true;
  sys_->silent_console = true;
  TARQ_mess_print_mess(sys_.get(), 3336, "x");
  EXPECT_FALSE(exists("tarq.log"));
  EXPECT_EQ(sys_->output_channels.slots[1], stdout);
  EXPECT_EQ(sys_->output_channels.slots[2], stderr);
  EXPECT_EQ(sys_->output_channels.slots[6], nullptr);
}

// The callbacks are plain functions that receive nothing but the text, so what they record has to
// live in static storage.
std::vector<std::string>& info_calls() {
  static std::vector<std::string> calls;
  return calls;
}

void first_info_callback(char* text) {
  info_calls().push_back(std::string("first:") + text);
  // Both callbacks take a writable pointer. The second must still receive the text starting with
  // 'R', which requires that this change stays out of what it is given.
  text[0] = '#';  // must not reach the next callback
}
void second_info_callback(char* text) { info_calls().push_back(std::string("second:") + text); }

std::vector<std::string>& error_calls() {
  static std::vector<std::string> calls;
  return calls;
}
void error_callback(char* text) { error_calls().push_back(text); }

TEST_F(MessageOutput, SilencedConsoleAndLogStillReachCallbacksAndRing) {
  sys_->silent_log = true;
  sys_->silent_console = true;
  std::vector<std::tuple<std::string, std::string, std::string>> host_calls;
  // The host callback gets the text, a level name and the tag set below, whereas the registered
  // callbacks get the text alone.
  sys_->host_callback.function = [&](std::string text, std::string level, std::string tag) {
    host_calls.emplace_back(std::move(text), std::move(level), std::move(tag));
  };
  sys_->host_callback.tag = "host-tag";
  TARQ_add_info_callback(first_info_callback);
  TARQ_add_info_callback(second_info_callback);
  TARQ_add_error_callback(error_callback);
  // The recorders are static and outlive a test, so they are emptied before the messages whose
  // calls are counted.
  info_calls().clear();
  error_calls().clear();

  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The byte E6 is passed on unchanged to the info callbacks and the ring, but the host callback
  // receives it as UTF-8, the two bytes C3 A6.
  TARQ_mess_print_mess(sys_.get(), 1000, "s\xE6.ascii");  // ISO-8859-1 'ae'
  TARQ_mess_print_mess(sys_.get(), 3338, "careful");
  TARQ_mess_print_mess(sys_.get(), 1431, "gone.txt");  // kind 5 with a separator line
  std::fflush(nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(exists("tarq.log"));

  // Two header messages and the three printed here make five. The assertion also guards the
  // indexing that follows.
  ASSERT_EQ(host_calls.size(), 5u);  // 1032 and 1047 first
  EXPECT_EQ(std::get<1>(host_calls[0]), "INFO");
  EXPECT_EQ(host_calls[2], std::make_tuple(std::string("Reading data file s\xC3\xA6.ascii\n"), std::string("INFO"),
                                           std::string("host-tag")));
  EXPECT_EQ(host_calls[3], std::make_tuple(std::string("careful\n"), std::string("WARN"), std::string("host-tag")));
  // The host text carries neither the "ERROR: 1431" line nor the separator line that the file
  // channels get.
  EXPECT_EQ(host_calls[4],
            std::make_tuple(std::string("Unable to open file gone.txt.\n"), std::string("ERROR"), std::string("host-tag")));

  // Three info messages (1032, 1047 and 1000) times two callbacks make six calls, so entries 4 and
  // 5 belong to the last message.
  ASSERT_EQ(info_calls().size(), 6u);
  EXPECT_EQ(info_calls()[4], "first:Reading data file s\xE6.ascii\n");
  EXPECT_EQ(info_calls()[5], "second:Reading data file s\xE6.ascii\n");
  // The warning 3338 is not among the error calls, nor was it counted with the info calls above.
  EXPECT_EQ(error_calls(), std::vector<std::string>{"Unable to open file gone.txt.\n"});

  const std::vector<ProgressEntry> ring = pop_all(sys_.get());
  ASSERT_EQ(ring.size(), 5u);
  EXPECT_EQ(ring[0].code, 1032);
  EXPECT_EQ(ring[1].code, 1047);
  EXPECT_EQ(ring[2].description, "Reading data file s\xE6.ascii\n");
  // The ring spells the severity out, where the host callback was given "WARN" for the same
  // message.
  EXPECT_EQ(ring[3].severity, "Warning");
  EXPECT_EQ(ring[4].description, "Unable to open file gone.txt.\n");
  EXPECT_EQ(ring[4].severity, "Error");
}

TEST_F(MessageOutput, SeparatorLineFollowsTheTextOnChannelAndLog) {
  sys_->silent_console = true;
  std::FILE* errors = open_capture("errors.txt");
  // Slot 5 is pointed at a file before any message, and opening the log later leaves it there, so
  // both files receive the error.
  sys_->output_channels.slots[5] = errors;
  TARQ_mess_print_mess(sys_.get(), 1431, "a.txt");
  const std::string expected = "ERROR: 1431\nUnable to open file a.txt.\n" + kSeparator;
  EXPECT_EQ(contents("errors.txt"), expected);
  const std::string log = contents("tarq.log");
  EXPECT_EQ(log.substr(log.size() - expected.size()), expected);

  // A separator line asked for on its own follows the same route as an error's text: once to the
  // channel of kind 5 and once to the log.
  TARQ_mess_separator_line(sys_.get(), 5);
  EXPECT_EQ(contents("errors.txt"), expected + kSeparator);
  EXPECT_EQ(contents("tarq.log"), log + kSeparator);
}

TEST_F(MessageOutput, XmlLogOnAndOff) {
  sys_->silent_console = true;
  TARQ_mess_print_mess(sys_.get(), 1000, "before");  // opens tarq.log with its header

  // "set xmllog on"
  sys_->settings->tarq_xmllog = 1;
  // The order matters: the flag and the name are set, the new log is opened, and only then is the
  // XML prologue written, so that it lands at the top of tarq_log.xml.
  sys_->settings->tarq_log_name = "tarq_log.xml";
  TARQ_mess_open_log(sys_.get(), "tarq_log.xml");
  TARQ_mess_xml_log_begin(sys_.get());
  ::testing::internal::CaptureStderr();
  // The characters that need escaping play no part here, since a message of this kind is kept out
  // of the XML log altogether.
  TARQ_mess_print_mess(sys_.get(), 3336, "a<b & 'c'\t\"d\"");  // kind 2: only callbacks and ring
  TARQ_mess_print_mess(sys_.get(), 3338, "hidden");             // kind 3: likewise
  std::fflush(stderr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  TARQ_mess_print_mess(sys_.get(), 1052, 1234.5);
  // The argument's two line ends and the one of the format shrink to a single line end inside the
  // Message element.
  TARQ_mess_print_mess(sys_.get(), 1000, "x<y.ascii\n\n");

  // "set xmllog off"
  sys_->settings->tarq_xmllog = 0;
  // Must come before the plain log is opened again, since the closing tag has to go into the XML
  // file.
  TARQ_mess_xml_log_end(sys_.get());
  sys_->settings->tarq_log_name = "tarq.log";
  TARQ_mess_open_log(sys_.get(), "tarq.log");
  // Opening the log by its old name starts the file afresh: the earlier header and message are
  // gone, and the header is not written a second time.
  EXPECT_EQ(contents("tarq.log"), "");
  TARQ_mess_print_mess(sys_.get(), 3336, "after");
  EXPECT_EQ(contents("tarq.log"), "DIAGNOSIS WARNING: 3336\nafter\n");

  const std::string xml = contents("tarq_log.xml");
  ASSERT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<LOG>\n", 0), 0u) << xml;
  // Guards the subtraction below, which would wrap around for a text shorter than the 7 characters
  // of the closing tag and its line end.
  ASSERT_GE(xml.size(), 7u);
  EXPECT_EQ(xml.substr(xml.size() - 7), "</LOG>\n");
  EXPECT_EQ(xml.find("hidden"), std::string::npos);
  EXPECT_EQ(xml.find("<Mess_number>\n3336\n"), std::string::npos);

  const std::size_t value_element = xml.find("<Mess_number>\n1052\n");
  ASSERT_NE(value_element, std::string::npos);
  // The Value element holds the number as printed, with the blanks that pad its field. For message
  // 1000, whose argument is text, the element is empty.
  EXPECT_NE(xml.find("<Message>\nINFORMATION: 1052\nSum contract costs =              1234.50\n</Message>\n"
                     "<Value>\n   1234.50\n</Value>\n</new_message>\n",
                     value_element),
            std::string::npos);
  EXPECT_NE(xml.find("<Message>\nINFORMATION: 1000\nReading data file x &lt; y.ascii\n</Message>\n<Value>\n</Value>\n"),
            std::string::npos);
  // Stops at the opening tag because the time difference varies between runs.
  EXPECT_NE(xml.find("<new_message>\n<Mess_number>\n1000\n</Mess_number>\n<Time_diff>\n"), std::string::npos);
}

TEST(MessageXml, EscapesWithBlanksAroundEveryEntity) {
  // Each entity brings its own blank on both sides, so neighbours are two blanks apart. The tab
  // becomes a blank, which with the one after &apos; makes two before the z.
  EXPECT_EQ(TARQ_mess_xml_escape("a<b>&\"q\"'\tz"), "a &lt; b &gt;  &amp;  &quot; q &quot;  &apos;  z");
  std::string rest;
  // The value starts where the format has its '%': "Sum =   " is 8 characters long, so the rest of
  // the text from position 8, "12.50\n", is returned.
  EXPECT_EQ(TARQ_mess_value_text("Sum =   %.2f\n", "Sum =   12.50\n", rest), 1);
  EXPECT_EQ(rest, "12.50\n");
  EXPECT_EQ(TARQ_mess_value_text("no field\n", "no field\n", rest), 0);
  // Without a field the previous content of rest must be cleared, not left standing.
  EXPECT_EQ(rest, "");
}

TEST_F(MessageOutput, FailingSecondLogKeepsTheFirst) {
  sys_->silent_console = true;
  TARQ_mess_print_mess(sys_.get(), 1000, "first");
  // Kept to show that a failed opening leaves the very same stream in use, not merely a log of the
  // same name.
  std::FILE* first = sys_->output_channels.slots[6];
  TARQ_mess_open_log(sys_.get(), "missing/folder/second.log");
  EXPECT_EQ(sys_->output_channels.slots[6], first);
  TARQ_mess_print_mess(sys_.get(), 3336, "still here");
  const std::string log = contents("tarq.log");
  // The failure is reported in the log that stayed open, so that log must still be writable when
  // the new one fails.
  EXPECT_NE(log.find("ERROR: 3267\nOpening of log file missing/folder/second.log failed with error: "
                     "No such file or directory\n" +
                     kSeparator),
            std::string::npos);
  EXPECT_NE(log.find("DIAGNOSIS WARNING: 3336\nstill here\n"), std::string::npos);
}

// A log that cannot be opened is reported once, by message 3267 with the
// system's reason on the console; the messages go on to the console, and a
// later command may still open a log.
TEST_F(MessageOutput, LogThatCannotBeOpenedIsReportedAndTheMessagesGoOn) {
  sys_->settings->tarq_log_name = "missing/folder/first.log";
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(TARQ_mess_print_mess(sys_.get(), 1000, "shown"), 0);
  // The log is still not open at this second message, so this is where a repeated attempt would
  // report the failure again.
  EXPECT_EQ(TARQ_mess_print_mess(sys_.get(), 1000, "again"), 0);
  std::fflush(stdout);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string report = "ERROR: 3267\nOpening of log file missing/folder/first.log failed with error: "
                             "No such file or directory\n";
  ASSERT_NE(err.find(report), std::string::npos) << err;
  EXPECT_EQ(err.find(report, err.find(report) + 1), std::string::npos) << "reported twice: " << err;
  EXPECT_NE(out.find("Reading data file shown\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Reading data file again\n"), std::string::npos) << out;
  EXPECT_EQ(sys_->output_channels.slots[6], nullptr);
  // An earlier failure does not bar an explicit opening, which fills slot 6 that was null until
  // now.
  EXPECT_EQ(TARQ_mess_open_log(sys_.get(), "later.log"), 0);
  ASSERT_NE(sys_->output_channels.slots[6], nullptr);
  try {
    // An empty name is refused by an exception, unlike a name that cannot be opened, which is
    // reported as a message.
    TARQ_mess_open_log(sys_.get(), "");
    FAIL() << "no exception";
  } catch (const TarqCoreException& error) {
    EXPECT_STREQ(error.what(), "Log file name is empty, cannot open file");
  }
}

// A log on a full disk: the line that does not reach it is reported by
// message 3460 with the reason, the log is closed, and every channel that
// wrote into it writes to the console again.
TEST_F(MessageOutput, ALogThatCannotBeWrittenIsClosedWithItsReason) {
  // On Linux /dev/full can be opened but every write to it fails with "No space left on device",
  // so the failure shows when writing, not when opening.
  std::filesystem::create_symlink("/dev/full", "full.log");
  sys_->settings->tarq_log_name = "full.log";
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  TARQ_mess_print_mess(sys_.get(), 1000, "lost in the log");
  TARQ_mess_print_mess(sys_.get(), 3336, "diagnosis after");
  std::fflush(stdout);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("DIAGNOSIS ERROR: 3460\nFile full.log is locked for read and write file access.\n"
                     "Reason: No space left on device\n"),
            std::string::npos)
      << err;
  // Message 3460 is a diagnosis error, a kind whose channel was the log itself, so its own output
  // must not set off a second report.
  EXPECT_EQ(err.find("3460", err.find("3460") + 1), std::string::npos) << "reported twice: " << err;
  EXPECT_NE(out.find("Reading data file lost in the log\n"), std::string::npos) << out;
  EXPECT_NE(err.find("DIAGNOSIS WARNING: 3336\ndiagnosis after\n"), std::string::npos) << err;
  // Clearing slot 6 is not enough: the channels that shared the closed stream must let go of it
  // too, or later messages would write to a closed file.
  EXPECT_EQ(sys_->output_channels.slots[6], nullptr);
  EXPECT_EQ(sys_->output_channels.slots[1], stdout);
  EXPECT_EQ(sys_->output_channels.slots[2], stderr);
  EXPECT_EQ(sys_->output_channels.slots[4], stderr);
}

TEST_F(MessageOutput, SlotOutsideTheKindsIsRefusedWith1400) {
  capture_all_channels("channels.txt");
  // Slot 7 lies past the log's slot 6. The call returns 5, the kind of message 1400 that reports
  // it, and the text gives the routine as TARQ_mess_set_output_file for this entry point as well.
  EXPECT_EQ(TARQ_mess_set_output_channel(sys_.get(), 7, stdout), 5);
  EXPECT_EQ(contents("channels.txt"),
            "ERROR: 1400\nInvalid severity code. Message routine TARQ_mess_set_output_file got severity code 7.\n"
            "Should have 0 <= code < 6\n" +
                kSeparator);
  EXPECT_EQ(TARQ_mess_pending_number(sys_.get()), 1400);
  EXPECT_EQ(TARQ_mess_set_output_file(sys_.get(), -1, stdout), 5);
  // Setting kind 3 takes kind 5 along: slot 5 moves from the capture file to stdout, while slot 2
  // stays where it was.
  EXPECT_EQ(TARQ_mess_set_output_file(sys_.get(), 3, stdout), 0);
  EXPECT_EQ(sys_->output_channels.slots[3], stdout);
  EXPECT_EQ(sys_->output_channels.slots[5], stdout);
  EXPECT_NE(sys_->output_channels.slots[2], stdout);
}

// With the channel of the message and the channel of message 1427 both
// empty, the empty channel is reported once on standard error.
TEST_F(MessageOutput, EmptyErrorChannelIsReportedOnceOnStandardError) {
  sys_->silent_log = true;
  // Marks both header messages as written, so that the ring and standard error hold nothing but
  // what the two calls below produce.
  sys_->output_channels.version_header_written = 1;
  sys_->output_channels.time_header_written = 1;
  sys_->output_channels.slots[2] = nullptr;
  // Message 1427 is itself of kind 5, so with this slot empty its report has no channel either and
  // has to fall back to standard error without reporting itself again.
  sys_->output_channels.slots[5] = nullptr;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(TARQ_mess_print_mess(sys_.get(), 3336, "nowhere"), 5);
  EXPECT_EQ(TARQ_mess_print_mess(sys_.get(), 1431, "also nowhere"), 5);
  std::fflush(stderr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ERROR: 1427\nInternal error.Invalid message code.\nMessage routine TARQ_mess_print_mess got message code "
            "3336.\n"
            "ERROR: 1427\nInternal error.Invalid message code.\nMessage routine TARQ_mess_print_mess got message code "
            "1431.\n");
  const std::vector<ProgressEntry> ring = pop_all(sys_.get());
  // Two calls leave two entries, and the first carries 1427 in place of the 3336 that was asked
  // for.
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_EQ(ring[0].code, 1427);
}

std::atomic<int> threaded_calls{0};
void count_call(char* /*text*/) { threaded_calls.fetch_add(1); }

// A host thread registers callbacks while the handle's thread writes
// messages that run them. Run under ThreadSanitizer by the threads label.
TEST(MessageCallbacksThreads, RegistrationWhileMessagesRunIsClean) {
  // Registered before the thread starts, so the list is not empty even if the loop below runs
  // first.
  TARQ_add_warning_callback(count_call);
  std::thread registering([] {
    for (int i = 0; i < 200; ++i) TARQ_add_warning_callback(count_call);
  });
  for (int i = 0; i < 200; ++i) TARQ_run_warning_callbacks("text");
  registering.join();
  // How many calls the loop made depends on how the threads interleaved, so counting restarts once
  // the list has stopped growing.
  threaded_calls = 0;
  TARQ_run_warning_callbacks("text");
  // One registration before the thread and 200 within it: a function added repeatedly is run once
  // for each time it was added.
  EXPECT_EQ(threaded_calls.load(), 201);
}

}  // namespace
