#include "platform/error_trap.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/control_flow.h"
#include "platform/run_time_error.h"
#include "support/test_machine.h"

namespace dc::test {
namespace {

constexpr TrapLabel somewhereElse{"somewhereElse"};

int numberSeen = 0;
void goOn(Machine& machine, int errorCode) {
  numberSeen = trapErrorNumber(machine);
  EXPECT_EQ(errorCode, numberSeen);
  EXPECT_TRUE(machine.trap.inHandler);
  continueWithNextStep(machine);
}
void jump(Machine& machine, int) { continueAt(machine, somewhereElse); }
void failInside(Machine&, int) { raiseError(err::IllegalFunctionCall); }
void failInAStep(Machine& machine, int) {
  trappedStep(machine, [] { raiseError(err::Overflow); });
  continueWithNextStep(machine);
}
void chooseNothing(Machine&, int) {}

TEST(ErrorTrap, StepsFollowTheTrapsAnswer) {
  enum class Outcome { NextStep, ContinuedElsewhere, Ended };
  struct Case {
    const char* what;
    TrapHandler handler;
    int error;
    Outcome outcome;
    const char* report;  // the message of the console report when it ended
  };
  const Case cases[] = {
      {"next step", goOn, err::InputPastEndOfFile, Outcome::NextStep, ""},
      {"continue at", jump, err::FileNotFound, Outcome::ContinuedElsewhere, ""},
      {"no trap armed", nullptr, err::FileNotFound, Outcome::Ended, "File not found"},
      {"error in the handler", failInside, err::DiskFull, Outcome::Ended, "Illegal function call"},
      {"error in a step of the handler", failInAStep, err::DiskFull, Outcome::Ended, "Overflow"},
      {"handler that chooses nothing", chooseNothing, err::DiskFull, Outcome::Ended, "Disk full"},
      {"number beyond 255", goOn, 256, Outcome::Ended, "Unprintable error"},
  };
  for (const Case& c : cases) {
    TestMachine tm;
    Machine& machine = *tm.machine;
    setErrorTrap(machine, c.handler);
    numberSeen = 0;
    std::vector<int> stepsRun;
    Outcome outcome = Outcome::NextStep;
    testing::internal::CaptureStdout();
    try {
      trappedStep(machine, [&] {
        stepsRun.push_back(1);
        raiseError(c.error);
        stepsRun.push_back(99);  // the rest of a failed step is abandoned
      });
      trappedStep(machine, [&] { stepsRun.push_back(2); });
    } catch (const ContinueAt& at) {
      EXPECT_EQ(at.label, &somewhereElse) << c.what;
      outcome = Outcome::ContinuedElsewhere;
    } catch (const EndProgram&) {
      outcome = Outcome::Ended;
    }
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(outcome, c.outcome) << c.what;
    const std::vector<int> expectedSteps =
        c.outcome == Outcome::NextStep ? std::vector<int>{1, 2} : std::vector<int>{1};
    EXPECT_EQ(stepsRun, expectedSteps) << c.what;
    if (c.outcome == Outcome::Ended) {
      const std::regex report(std::string("\r\n") + c.report +
                              " in line 10 of module DEBTCLOK at address 1000:[0-9A-F]{4}\r\n");
      EXPECT_TRUE(std::regex_match(console, report)) << c.what << ": " << console;
    } else {
      EXPECT_EQ(console, "") << c.what;
      EXPECT_FALSE(machine.trap.inHandler) << c.what;
      EXPECT_EQ(trapErrorNumber(machine), 0) << c.what;
    }
  }
  EXPECT_EQ(numberSeen, 0) << "a number beyond 255 never reaches the handler";
}

TEST(ErrorTrap, TheTrapStaysArmedForEveryLaterStep) {
  TestMachine tm;
  setErrorTrap(*tm.machine, goOn);
  for (int error : {err::FileNotFound, err::BadFileNameOrNumber, err::DiskFull}) {
    trappedStep(*tm.machine, [&] { raiseError(error); });
    EXPECT_EQ(numberSeen, error);
  }
}

}  // namespace
}  // namespace dc::test
