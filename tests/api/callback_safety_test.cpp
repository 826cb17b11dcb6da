// Callbacks that change themselves or the model while they run: a callback
// that replaces itself, or switches itself off, runs on from a copy; one that
// registers another list callback sees it called from the next message on;
// one that would free or replace the model under the running command is
// refused, with error 3541 and false from its own thread and an exception
// from another; and the messages its own calls print reach no callback
// again. The address-sanitizer build runs these.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"

namespace callback_safety_test {

constexpr int kRefusal = kMessageErrorText;
// "set mix_cut_vv" does nothing but print a deprecation warning.
constexpr const char* kWarningCommand = "set mix_cut_vv";

using HostCallback = std::function<void(std::string, std::string, std::string)>;

class Callbacks : public ::testing::Test {
 protected:
  // The first message of a model brings the log header with it.
  void SetUp() override { TARQ_mess_print_mess(lib->core.get(), 1001, "start"); }
  void TearDown() override { TarqFree(lib); }

  std::vector<std::string> printed(int number) const {
    const MessageTypeDescriptor* type = TARQ_mess_find_type(lib->core.get(), number);
    return type != nullptr ? type->printed_texts : std::vector<std::string>{};
  }

  TarqSystem* lib = TarqInit(true, true);
};

// The callbacks hold texts longer than a std::function keeps in place, so
// that the running one's own state would be freed memory if it ran from the
// registration it replaces.
TEST_F(Callbacks, AHostCallbackThatReplacesOrSwitchesOffItselfRunsOnFromACopy) {
  const std::string first_tag(200, 'f');
  const std::string second_tag(200, 's');
  std::vector<std::string> seen;
  HostCallback second = [&seen, second_tag](std::string text, std::string, std::string) {
    seen.push_back(second_tag.substr(0, 1) + text);
  };
  TarqRegisterPythonCallback(
      lib,
      [&, first_tag](std::string text, std::string, std::string) {
        TarqRegisterPythonCallback(lib, second, "");
        seen.push_back(first_tag.substr(0, 1) + text);  // its own state, after the replacement
      },
      "");
  EXPECT_TRUE(TarqExecuteCommand(lib, kWarningCommand));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().front(), 'f');
  // From the next message on the replacement is called.
  const std::size_t before = seen.size();
  TARQ_mess_print_mess(lib->core.get(), 1001, "next");
  ASSERT_EQ(seen.size(), before + 1);
  EXPECT_EQ(seen.back(), "sCommand: next\n");

  // Switching itself off: the running call finishes, no later one comes.
  seen.clear();
  TarqRegisterPythonCallback(
      lib,
      [&, first_tag](std::string text, std::string, std::string) {
        TarqRegisterPythonCallback(lib, HostCallback(), "");
        seen.push_back(first_tag.substr(0, 1) + text);
      },
      "");
  TARQ_mess_print_mess(lib->core.get(), 1001, "last");
  TARQ_mess_print_mess(lib->core.get(), 1001, "unseen");
  EXPECT_EQ(seen, std::vector<std::string>{"fCommand: last\n"});
}

// A process-wide list callback that registers another: the list the
// running message calls is a copy, so the new one is called from the next
// message on. (The lists are the process's: the callbacks stay registered
// and do nothing once the test is over.)
bool list_test_armed = false;
std::vector<std::string> list_calls;
void later_info(char* text) {
  if (list_test_armed) list_calls.push_back(std::string("later ") + text);
}
void registering_info(char* text) {
  if (!list_test_armed) return;
  list_calls.push_back(std::string("first ") + text);
  static bool registered = false;
  if (!registered) TarqRegisterInfoCallback(&later_info);
  registered = true;
}

TEST_F(Callbacks, AListCallbackThatRegistersAnotherSeesItCalledFromTheNextMessage) {
  TarqRegisterInfoCallback(&registering_info);
  list_test_armed = true;
  TARQ_mess_print_mess(lib->core.get(), 1001, "one");
  TARQ_mess_print_mess(lib->core.get(), 1001, "two");
  list_test_armed = false;
  EXPECT_EQ(list_calls, (std::vector<std::string>{"first Command: one\n", "first Command: two\n", "later Command: two\n"}));
}

// The four calls that free or replace the model, made by a callback while a
// command of the handle runs: each is refused with false and its error, the
// command runs to its end on the model it started with, and the refusals
// (printed inside the callback) reach no callback again. Afterwards, with no
// command running, the model may be replaced.
TEST_F(Callbacks, CallsThatWouldFreeTheModelUnderARunningCommandAreRefused) {
  std::vector<bool> answers;
  int calls = 0;
  const tarq_sys* model = lib->core.get();
  TarqRegisterPythonCallback(
      lib,
      [&](std::string, std::string, std::string) {
        ++calls;
        if (!answers.empty()) return;
        TarqSystem* copy = lib;
        answers = {TarqFlushObjects(lib), TarqInitPSys(lib), TarqFree(lib), TarqDeleteLibSys(copy)};
        EXPECT_EQ(copy, lib);
        EXPECT_TRUE(TarqExecuteCommand(lib, kWarningCommand));  // its own warning reaches no callback
      },
      "");
  EXPECT_TRUE(TarqExecuteCommand(lib, kWarningCommand));
  EXPECT_EQ(answers, std::vector<bool>(4, false));
  EXPECT_EQ(lib->core.get(), model);
  const std::vector<std::string> refusals = printed(kRefusal);
  ASSERT_EQ(refusals.size(), 4U);
  EXPECT_EQ(refusals[0],
            "TarqFlushObjects is refused while a command or a callback of this handle runs: the model it would free "
            "is in use\n");
  EXPECT_EQ(refusals[3].substr(0, 16), "TarqDeleteLibSys");
  EXPECT_EQ(calls, 1);  // the command's warning; none of what the callback printed

  TarqRegisterPythonCallback(lib, HostCallback(), "");
  EXPECT_TRUE(TarqFlushObjects(lib));
  EXPECT_NE(lib->core.get(), nullptr);
}

// The same call from a thread of its own, while the handle's thread is in
// a callback, may not print into the model in use: it throws.
TEST_F(Callbacks, AnotherThreadFreeingAModelInUseGetsAnException) {
  std::string thrown;
  TarqRegisterPythonCallback(
      lib,
      [&](std::string, std::string, std::string) {
        if (!thrown.empty()) return;
        std::thread other([&] {
          try {
            TarqFlushObjects(lib);
            thrown = "no exception";
          } catch (const TarqCoreException& e) {
            thrown = e.what();
          }
        });
        other.join();
      },
      "");
  TARQ_mess_print_mess(lib->core.get(), 1001, "message");
  EXPECT_EQ(thrown,
            "TarqFlushObjects is refused while a command or a callback of this handle runs: the model it would free is "
            "in use");
  EXPECT_TRUE(printed(kRefusal).empty());
}

// A process-wide callback is called for the messages of every handle: one
// that frees the handle it is called for is refused as well.
TarqSystem* list_handle = nullptr;
bool list_flush_answer = true;
void flushing_warning(char* /*text*/) {
  if (list_handle != nullptr) list_flush_answer = TarqFlushObjects(list_handle);
}

TEST_F(Callbacks, AListCallbackFreeingTheModelItIsCalledForIsRefused) {
  TarqRegisterWarnCallback(&flushing_warning);
  list_handle = lib;
  EXPECT_TRUE(TarqExecuteCommand(lib, kWarningCommand));
  list_handle = nullptr;
  EXPECT_FALSE(list_flush_answer);
  EXPECT_EQ(printed(kRefusal).size(), 1U);
}

}  // namespace callback_safety_test
