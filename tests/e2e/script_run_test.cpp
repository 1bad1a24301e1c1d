#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "support/run_clock.h"
#include "support/spawned_clock.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* clockStart = "1993-03-15 12:00:00";

TEST(ScriptRun, ADirectoryOrADeviceIsNoScript) {
  const fs::path dir = freshDirectory("script-kind");
  fs::create_directory(dir / "folder");
  struct Case {
    std::string path, error;
  };
  const Case cases[] = {
      {(dir / "folder").string(),
       "debtclock: " + (dir / "folder").string() + ": is a directory, not a script\n"},
      {"/dev/zero", "debtclock: /dev/zero: is a device, not a script\n"},
      {"/dev/null", "debtclock: /dev/null: is a device, not a script\n"},
  };
  for (const Case& c : cases) {
    SpawnedClock clock(dir, {"--headless", "--clock", clockStart, "--script", c.path});
    ASSERT_TRUE(clock.waitForEnd(10s)) << c.path;
    EXPECT_EQ(clock.exitStatus, 2) << c.path;
    EXPECT_EQ(clock.err(), c.error);
    EXPECT_EQ(clock.out(), "") << c.path;
  }
  fs::remove_all(dir);
}

// Another program writes the script into a pipe while the clock runs; the
// virtual clock waits for each line, so the events keep their times.
TEST(ScriptRun, APipeIsPlayedAsItIsWritten) {
  const fs::path dir = freshDirectory("script-pipe");
  PipedClock piped(dir, clockStart);
  SpawnedClock& clock = piped.clock;
  ASSERT_TRUE(piped.send("1 text\n"));
  ASSERT_TRUE(clock.waitForOutput("--- screen at 1\n", 10s)) << clock.err();
  // Nothing has come after the first line yet: the clock holds at 1 s.
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(clock.ended);
  ASSERT_TRUE(piped.send("1.5 key t\n3 text\n"));
  ASSERT_TRUE(clock.waitForOutput("--- screen at 3\n", 10s)) << clock.err();
  piped.closeWriter();
  ASSERT_TRUE(clock.waitForEnd(10s));
  EXPECT_EQ(clock.exitStatus, 0) << clock.err();
  EXPECT_EQ(clock.err(), "");
  // The same as the same lines read from a file.
  const fs::path fileDir = freshDirectory("script-file");
  const ClockRun fromFile =
      runClock(fileDir, {"--headless", "--clock", clockStart}, "1 text\n1.5 key t\n3 text\n");
  EXPECT_EQ(fromFile.exitStatus, 0) << fromFile.err;
  EXPECT_EQ(screenAt(clock.out(), "1"), fromFile.screenAt("1"));
  EXPECT_EQ(screenAt(clock.out(), "3"), fromFile.screenAt("3"));
  EXPECT_EQ(clock.out(), fromFile.out);
  fs::remove_all(dir);
  fs::remove_all(fileDir);
}

TEST(ScriptRun, APipeThatSendsABadLineEndsTheRunWithStatusTwo) {
  const fs::path dir = freshDirectory("script-pipe-bad");
  PipedClock piped(dir, clockStart);
  ASSERT_TRUE(piped.send("1 text\n2 jump\n"));
  ASSERT_TRUE(piped.clock.waitForEnd(10s));
  EXPECT_EQ(piped.clock.exitStatus, 2);
  EXPECT_EQ(piped.clock.err(),
            "debtclock: " + piped.pipe.string() + ":2: unknown action \"jump\"\n");
  EXPECT_EQ(screenAt(piped.clock.out(), "1").size(), 30u);
  fs::remove_all(dir);
}

// A stop signal ends the wait for a line that has not come.
TEST(ScriptRun, AStopSignalEndsTheWaitForTheNextLine) {
  const fs::path dir = freshDirectory("script-pipe-stop");
  PipedClock piped(dir, clockStart);
  ASSERT_TRUE(piped.send("1 text\n"));
  ASSERT_TRUE(piped.clock.waitForOutput("--- screen at 1\n", 10s)) << piped.clock.err();
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(::kill(piped.clock.pid(), SIGTERM), 0);
  EXPECT_TRUE(piped.clock.waitForEnd(2s)) << "still waiting for a line after SIGTERM";
  EXPECT_EQ(piped.clock.exitStatus, 0) << piped.clock.err();
  fs::remove_all(dir);
}

// A pipe whose writer never comes holds the opening of the script; a stop
// signal ends the wait as the quit key ends a run.
TEST(ScriptRun, AStopSignalEndsTheWaitForAPipesWriter) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    const fs::path dir = freshDirectory("script-pipe-no-writer");
    ASSERT_EQ(::mkfifo((dir / "script.fifo").c_str(), 0600), 0);
    SpawnedClock clock(dir, {"--headless", "--clock", clockStart, "--script", "script.fifo"});
    std::this_thread::sleep_for(200ms);
    ASSERT_FALSE(clock.waitForEnd(0ms)) << strsignal(sig) << ": ended before the signal";
    ASSERT_EQ(::kill(clock.pid(), sig), 0);
    EXPECT_TRUE(clock.waitForEnd(2s)) << strsignal(sig) << ": still waiting for the writer";
    EXPECT_EQ(clock.killedBy, 0) << strsignal(sig);
    EXPECT_EQ(clock.exitStatus, 0) << strsignal(sig);
    EXPECT_EQ(clock.err(), "") << strsignal(sig);
    EXPECT_EQ(clock.out(), "") << strsignal(sig);
    fs::remove_all(dir);
  }
}

// A pipe that sends lines of one moment without end, or nothing but
// comments, holds the virtual clock at that moment; a stop signal still ends
// the run at once.
TEST(ScriptRun, AStopSignalEndsAFloodOfLinesOfOneMoment) {
  std::signal(SIGPIPE, SIG_IGN);  // the flood's writes once the clock is gone
  for (const std::string line : {"0 key a\n", "# nothing but a remark\n"}) {
    const fs::path dir = freshDirectory("script-pipe-flood");
    PipedClock piped(dir, clockStart);
    std::string block;
    while (block.size() < 65536) block += line;
    std::thread flood([&] {
      while (piped.send(block)) {}
    });
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(::kill(piped.clock.pid(), SIGTERM), 0);
    EXPECT_TRUE(piped.clock.waitForEnd(2s)) << line << "still running after SIGTERM";
    EXPECT_EQ(piped.clock.exitStatus, 0) << line << piped.clock.err();
    if (!piped.clock.ended) ::kill(piped.clock.pid(), SIGKILL);
    flood.join();
    fs::remove_all(dir);
  }
}

// A script of 12 MB: the program holds a line of it at a time, not the
// events of the whole.
TEST(ScriptRun, AHugeScriptTakesLittleMemory) {
  const fs::path dir = freshDirectory("script-huge");
  {
    std::ofstream script(dir / "script.txt", std::ios::binary);
    const std::string block = [] {
      std::string lines;
      for (int i = 0; i < 1000; ++i) lines += "0.5 key a\n";
      return lines;
    }();
    for (int i = 0; i < 1200; ++i) script << block;
    script << "1 text\n";
  }
  SpawnedClock clock(dir, {"--headless", "--clock", clockStart, "--script", "script.txt"});
  ASSERT_TRUE(clock.waitForEnd(60s));
  EXPECT_EQ(clock.exitStatus, 0) << clock.err();
  EXPECT_EQ(screenAt(clock.out(), "1").size(), 30u);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(clock.peakKilobytes, 12'000) << "peak " << clock.peakKilobytes << " KB";
#endif
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dc::test
