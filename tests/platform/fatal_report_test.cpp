#include "platform/fatal_report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "platform/file_channels.h"
#include "platform/run_time_error.h"
#include "support/temp_directory.h"
#include "support/test_machine.h"

namespace dc::test {
namespace {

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
