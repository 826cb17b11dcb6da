// One log file per handle: a second handle that would open a log another
// handle of the process has open writes to a name of its own, says so after
// its log header, and gives the name back when its log closes; the solver
// log is claimed the same way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/messages/log_claims.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_output.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "tests/support/message_test_fixture.h"

namespace log_claims_test {

class LogClaims : public MessageTest {
 protected:
  // A second handle with its model, in the same working folder.
  struct Other {
    std::unique_ptr<tarq_lib_system> lib = std::make_unique<tarq_lib_system>();
    std::unique_ptr<tarq_sys> sys = std::make_unique<tarq_sys>(lib.get());
  };

  static std::vector<std::string> warnings(tarq_sys* sys) {
    return TARQ_mess_find_type(sys, kMessageWarningText)->printed_texts;
  }
};

TEST_F(LogClaims, ASecondHandleWritesALogOfItsOwnAndTheNameComesBackWhenTheFirstCloses) {
  TARQ_mess_print_mess(sys_.get(), 1000, "first.ascii");
  EXPECT_EQ(sys_->output_channels.log_name, "tarq.log");
  auto other = std::make_unique<Other>();
  TARQ_mess_print_mess(other->sys.get(), 1000, "second.ascii");
  EXPECT_EQ(other->sys->output_channels.log_name, "tarq_2.log");
  const std::string note =
      "The log file \"tarq.log\" is open for another handle of this process: this handle writes to \"tarq_2.log\"\n";
  EXPECT_EQ(warnings(other->sys.get()), std::vector<std::string>{note});
  // The note follows the header, and each log holds its own messages.
  const std::string second = contents("tarq_2.log");
  EXPECT_LT(second.find("INFORMATION: 1047"), second.find(note));
  EXPECT_NE(second.find("second.ascii"), std::string::npos);
  EXPECT_EQ(contents("tarq.log").find("second.ascii"), std::string::npos);

  // A log the same handle opens again keeps its name; another's is numbered
  // on, here as a log named by a command.
  EXPECT_EQ(TARQ_mess_open_log(sys_.get(), "./tarq.log"), 0);
  EXPECT_EQ(sys_->output_channels.log_name, "./tarq.log");
  auto third = std::make_unique<Other>();
  EXPECT_EQ(TARQ_mess_open_log(third->sys.get(), "tarq.log"), 0);
  EXPECT_EQ(third->sys->output_channels.log_name, "tarq_3.log");

  // Once the first handle's model is gone, its name is free again.
  sys_.reset();
  Other fourth;
  TARQ_mess_print_mess(fourth.sys.get(), 1000, "fourth.ascii");
  EXPECT_EQ(fourth.sys->output_channels.log_name, "tarq.log");
  EXPECT_TRUE(warnings(fourth.sys.get()).empty());
}

TEST_F(LogClaims, TheSolverLogOfASecondHandleGetsANameOfItsOwn) {
  Other other;
  EXPECT_EQ(TARQ_claim_solver_log(sys_.get()), "cplex.log");
  EXPECT_EQ(TARQ_claim_solver_log(sys_.get()), "cplex.log");  // claimed once for every solve
  EXPECT_EQ(TARQ_claim_solver_log(other.sys.get()), "cplex_2.log");
  EXPECT_EQ(warnings(other.sys.get()).size(), 1U);
  EXPECT_EQ(TARQ_claim_solver_log(other.sys.get()), "cplex_2.log");
  EXPECT_EQ(warnings(other.sys.get()).size(), 1U);
  // The terminal and no log at all are nobody's file.
  for (const char* name : {"terminal", ""}) {
    other.sys->settings->solver_log_name = name;
    EXPECT_EQ(TARQ_claim_solver_log(other.sys.get()), name);
  }
  // A name given up is free for the next handle.
  Other third;
  EXPECT_EQ(TARQ_claim_solver_log(third.sys.get()), "cplex_2.log");
}

TEST(LogNames, NumberedBeforeTheExtensionInTheSameFolder) {
  EXPECT_EQ(TARQ_numbered_log_name("tarq.log", 2), "tarq_2.log");
  EXPECT_EQ(TARQ_numbered_log_name("logs/run.v1.xml", 3), "logs/run.v1_3.xml");
  EXPECT_EQ(TARQ_numbered_log_name("plain", 2), "plain_2");
}

}  // namespace log_claims_test
