#include "platform/error_trap.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "platform/fatal_report.h"
#include "platform/file_channels.h"
#include "platform/control_flow.h"
#include "platform/run_time_error.h"
#include "support/temp_directory.h"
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

TEST(FatalReport, ClosesEveryChannelAndWaitsOnlyOnATerminal) {
  TempDirectory dir;
  writeFile(dir.path / "data", "1\r\n");
  TestMachine tm("1993-03-15 12:00:00", "3 key x\n");
  openSequential(tm.machine->channels, (dir.path / "data").string(), 7, FileMode::ForInput);
  testing::internal::CaptureStdout();
  reportFatalError(*tm.machine, err::FileNotFound, 0, 0x2A);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\r\nFile not found in line 0 of module DEBTCLOK at address 1000:002A\r\n");
  EXPECT_FALSE(tm.machine->channels.isOpen(7));
  EXPECT_EQ(tm.host->steps(), 0) << "no pause and no key wait when the console is a file";
}

// Standard output on a pseudo-terminal while it lives.
struct StdoutOnTerminal {
  StdoutOnTerminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    termios raw{};
    ::tcgetattr(terminal, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(terminal, TCSANOW, &raw);
    std::fflush(stdout);
    savedStdout = ::dup(STDOUT_FILENO);
    ::dup2(terminal, STDOUT_FILENO);
    ::close(terminal);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
  }
  ~StdoutOnTerminal() {
    restore();
    if (master >= 0) ::close(master);
  }
  void restore() {
    if (savedStdout < 0) return;
    std::fflush(stdout);
    ::dup2(savedStdout, STDOUT_FILENO);
    ::close(savedStdout);
    savedStdout = -1;
  }
  std::string written() {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
  }
  int master = -1;
  int savedStdout = -1;
};

TEST(FatalReport, OnATerminalWaitsForAKeyStruckAfterThePause) {
  // A key already waiting is no answer: it may have been struck as the error came.
  TestMachine tm("1993-03-15 12:00:00", "2 key x\n");
  tm.machine->keyboard.push("q");
  StdoutOnTerminal terminal;
  ASSERT_GE(terminal.savedStdout, 0) << "no pseudo-terminal";
  reportBreak(*tm.machine);
  terminal.restore();
  EXPECT_EQ(terminal.written(), "\r\n*Break*\r\n\r\nHit any key to return to system\r\n");
  // The key came from the script at 2 s, after 36 clock steps.
  EXPECT_GE(tm.host->steps(), 36);
  EXPECT_TRUE(tm.machine->keyboard.empty());
}

}  // namespace
}  // namespace dc::test
