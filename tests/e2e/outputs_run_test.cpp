#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/run_clock.h"
#include "support/spawned_clock.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* clockStart = "1993-03-15 12:00:00";

// A pipe would hold the run up for good, a device swallow the picture:
// refused before the run begins, like a bad line.
TEST(OutputsRun, AScreenshotPathThatIsNoRegularFileIsRefusedAtOnce) {
  const fs::path dir = freshDirectory("outputs-kind");
  ASSERT_EQ(::mkfifo((dir / "shot.fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  for (const std::string path : {"shot.fifo", "folder", "/dev/null"}) {
    const FinishedRun run = runScript(dir, "1 text\n2 screenshot " + path + "\n", clockStart);
    EXPECT_EQ(run.exitStatus, 2) << path;
    EXPECT_EQ(run.err, "debtclock: " + (dir / "script.txt").string() + ":2: \"" + path +
                           "\" is not a regular file\n");
    EXPECT_EQ(run.out, "") << path;
  }
  fs::remove_all(dir);
}

// Each lost output is said in one line; the run goes on to its end and
// ends with status 3.
TEST(OutputsRun, AnOutputThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  int closedPipe[2];
  ASSERT_EQ(::pipe(closedPipe), 0);
  ::close(closedPipe[0]);
  struct Case {
    const char* what;
    std::string standardOutput, script, err;
    bool dumpsShown;
  };
  const Case cases[] = {
      {"standard output on a full device", "/dev/full", "1 text\n2 text\n3 screenshot shot.png\n",
       "debtclock: text at line 1: standard output cannot be written: No space left on device\n",
       false},
      {"standard output into a pipe nobody reads", "/proc/self/fd/" + std::to_string(closedPipe[1]),
       "1 text\n2 text\n3 screenshot shot.png\n",
       "debtclock: text at line 1: standard output cannot be written: Broken pipe\n", false},
      {"a screenshot in a missing directory", "",
       "1 screenshot missing/shot.png\n2 text\n3 screenshot shot.png\n",
       "debtclock: screenshot at line 1: missing/shot.png: No such file or directory\n", true},
  };
  for (const Case& c : cases) {
    const fs::path dir = freshDirectory("outputs-lost");
    SpawnedClock::Options options;
    options.standardOutput = c.standardOutput;
    const FinishedRun run = runScript(dir, c.script, clockStart, options);
    EXPECT_EQ(run.exitStatus, 3) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(screenAt(run.out, "2").size(), c.dumpsShown ? 30u : 0u) << c.what;
    EXPECT_TRUE(fs::is_regular_file(dir / "shot.png")) << c.what << ": the run did not go on";
    fs::remove_all(dir);
  }
  ::close(closedPipe[1]);
}

// Whatever cannot be written to standard output, a full device or one
// closed by whoever started the clock, ends the run with status 3 and a
// line on stderr; a closed output is never some file the run opened.
TEST(OutputsRun, AStandardOutputThatCannotBeWrittenGivesStatus3) {
  const fs::path dir = freshDirectory("outputs-closed");
  std::ofstream(dir / "script.txt") << "1 text\n2 key q\n";
  struct Case {
    std::string arguments, redirections, err;
  };
  const std::string full = "standard output cannot be written: No space left on device\n";
  const std::string closed = "standard output cannot be written: Bad file descriptor\n";
  const std::string headless =
      std::string("--headless --script script.txt --clock '") + clockStart + "'";
  const Case cases[] = {
      {"--help", ">/dev/full", "debtclock: " + full},
      {"--help", ">&-", "debtclock: " + closed},
      {"--version", ">/dev/full", "debtclock: " + full},
      {"--version", "<&- >&-", "debtclock: " + closed},
      {headless, "<&- >&-", "debtclock: text at line 1: " + closed},
  };
  for (const Case& c : cases) {
    const std::string command = "cd '" + dir.string() + "' && '" + DEBTCLOCK_BINARY + "' " +
                                c.arguments + " " + c.redirections + " 2>err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << command << ": " << status;
    EXPECT_EQ(fileText(dir / "err.txt"), c.err) << command;
  }
  fs::remove_all(dir);
}

// A disk that fills while a picture is written: the run says so in one line
// and ends with status 3, and no cut-off file is left behind to be taken
// for the whole picture.
TEST(OutputsRun, AnOutputCutShortByAFullDiskIsNotLeftBehind) {
  const fs::path dir = freshDirectory("outputs-full");
  std::ofstream(dir / "script.txt") << "1 screenshot shot.png\n2 text\n";
  SpawnedClock::Options options;
  options.fileSizeLimit = 1000;  // the screenshot needs some 6 KB, the dump 2.5 KB
  SpawnedClock clock(
      dir, {"--headless", "--clock", clockStart, "--script", "script.txt", "--stats", "stats.txt"},
      options);
  ASSERT_TRUE(clock.waitForEnd(10s));
  EXPECT_EQ(clock.exitStatus, 3);
  EXPECT_EQ(clock.err(), "debtclock: screenshot at line 1: shot.png: File too large\n");
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
  fs::remove_all(dir);
}

// A picture or a --stats record that fails once its file is made, or an
// old one emptied, leaves no file behind.
TEST(OutputsRun, AnOutputThatFailsOnceItsFileIsMadeIsNotLeftBehind) {
  const fs::path dir = freshDirectory("outputs-made-then-failed");
  std::ofstream(dir / "script.txt") << "1 screenshot shot.png\n1 screenshot old.png\n2 text\n";
  std::ofstream(dir / "old.png") << "the user's";
  SpawnedClock::Options options;
  // The program's sanitizer runtime need not come first before the shim.
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.environment = {
      std::string("LD_PRELOAD=") + FAILING_FDOPEN,
      std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
  SpawnedClock clock(
      dir, {"--headless", "--clock", clockStart, "--script", "script.txt", "--stats", "stats.txt"},
      options);
  ASSERT_TRUE(clock.waitForEnd(10s));
  EXPECT_EQ(clock.exitStatus, 3);
  EXPECT_EQ(clock.err(),
            "debtclock: screenshot at line 1: shot.png: Cannot allocate memory\n"
            "debtclock: screenshot at line 2: old.png: Cannot allocate memory\n"
            "debtclock: --stats stats.txt: Cannot allocate memory\n");
  EXPECT_EQ(screenAt(clock.out(), "2").size(), 30u) << "the run did not go on";
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
  EXPECT_FALSE(fs::exists(dir / "stats.txt"));
  EXPECT_FALSE(fs::exists(dir / "old.png"));
  fs::remove_all(dir);
}

TEST(OutputsRun, AStatsPathThatIsNoRegularFileIsRefusedAtOnce) {
  const fs::path dir = freshDirectory("outputs-stats-kind");
  ASSERT_EQ(::mkfifo((dir / "stats.fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  std::ofstream(dir / "script.txt") << "1 text\n";
  for (const std::string path : {"stats.fifo", "folder", "/dev/full"}) {
    SpawnedClock clock(
        dir, {"--headless", "--clock", clockStart, "--script", "script.txt", "--stats", path});
    ASSERT_TRUE(clock.waitForEnd(10s)) << path;
    EXPECT_EQ(clock.exitStatus, 2) << path;
    EXPECT_EQ(clock.err(), "debtclock: --stats \"" + path + "\" is not a regular file\n");
    EXPECT_EQ(clock.out(), "") << path;
  }
  fs::remove_all(dir);
}

TEST(OutputsRun, AStatsFileThatCannotBeWrittenIsReported) {
  const fs::path dir = freshDirectory("outputs-stats-lost");
  std::ofstream(dir / "script.txt") << "1 text\n";
  SpawnedClock clock(dir, {"--headless", "--clock", clockStart, "--script", "script.txt", "--stats",
                           "missing/stats.txt"});
  ASSERT_TRUE(clock.waitForEnd(10s));
  EXPECT_EQ(clock.exitStatus, 3);
  EXPECT_EQ(clock.err(), "debtclock: --stats missing/stats.txt: No such file or directory\n");
  EXPECT_EQ(screenAt(clock.out(), "1").size(), 30u) << "the run did not go on";
  fs::remove_all(dir);
}

// PrintScreen's folder is looked up when a picture is taken, and what is no
// list of folders in the list's place is none: a pipe there holds up
// neither the start nor the search for a window.
TEST(OutputsRun, APipeForTheListOfFoldersHoldsNothingUp) {
  const fs::path dir = freshDirectory("outputs-user-dirs");
  fs::create_directory(dir / "config");
  ASSERT_EQ(::mkfifo((dir / "config" / "user-dirs.dirs").c_str(), 0600), 0);
  SpawnedClock::Options options;
  options.environment = {"HOME=" + dir.string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                         "DISPLAY=", "WAYLAND_DISPLAY="};
  SpawnedClock clock(dir, {}, options);
  ASSERT_TRUE(clock.waitForEnd(10s)) << "held up by the pipe";
  EXPECT_EQ(clock.exitStatus, 1);
  EXPECT_NE(clock.err().find("cannot open a window"), std::string::npos) << clock.err();
  fs::remove_all(dir);
}

// Standard output into a pipe that is never read: once it is full the next
// text dump waits for good, until a stop signal ends the wait.
TEST(OutputsRun, AStopSignalEndsAWriteThatWaits) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const fs::path dir = freshDirectory("outputs-blocked");
  std::string script;
  for (int second = 1; second < 1000; ++second) script += std::to_string(second) + " text\n";
  std::ofstream(dir / "script.txt") << script;
  SpawnedClock::Options options;
  options.standardOutput = "/proc/self/fd/" + std::to_string(pipe[1]);
  SpawnedClock clock(dir, {"--headless", "--clock", clockStart, "--script", "script.txt"}, options);
  EXPECT_FALSE(clock.waitForEnd(500ms)) << "ended before the pipe was full";
  ASSERT_EQ(::kill(clock.pid(), SIGTERM), 0);
  EXPECT_TRUE(clock.waitForEnd(2s)) << "still waiting to write after SIGTERM";
  EXPECT_EQ(clock.killedBy, 0);
  ::close(pipe[0]);
  ::close(pipe[1]);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dc::test
