#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "support/run_clock.h"
#include "support/spawned_clock.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* clockStart = "1993-03-15 12:00:00";

TEST(StopSignal, EndsAHeadlessRunWithStatusZeroAndLeavesTheDataFile) {
  struct Case {
    const char* where;
    std::string script;  // its last text dump is at 2 s
    int row;             // a row of that dump and what it shows
    std::string shows;
  };
  const Case places[] = {
      {"main screen", "2 text\n", 0, "                         U.S. NATIONAL DEBT - 1993"},
      {"update dialog, a figure half typed", "0.5 key H\n1 key U\n1.5 type 41000\n2 text\n", 21,
       "   Enter National Debt [Default = 4217332692117]"},
  };
  // SIGHUP: the terminal or the SSH session that started it has closed.
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (const Case& c : places) {
    for (const int sig : signals) {
      const std::string what = std::string(c.where) + ", " + strsignal(sig);
      const fs::path dir = freshDirectory("stop-signal");
      std::ofstream(dir / "KORVALDT.DAT", std::ios::binary) << oldRecord;
      // Ten virtual days: far longer than the test waits.
      std::ofstream(dir / "script.txt") << c.script << "864000 end\n";
      SpawnedClock clock(dir, {"--headless", "--clock", clockStart, "--script", "script.txt"});
      ASSERT_TRUE(clock.waitForOutput("--- screen at 2\n", 20s)) << what << ": " << clock.err();
      const auto rows = screenAt(clock.out(), "2");
      ASSERT_EQ(rows.size(), 30u) << what;
      EXPECT_EQ(rows[c.row], c.shows) << what;

      ASSERT_EQ(::kill(clock.pid(), sig), 0);
      ASSERT_TRUE(clock.waitForEnd(10s)) << what << ": still running after the signal";
      EXPECT_EQ(clock.killedBy, 0) << what;
      EXPECT_EQ(clock.exitStatus, 0) << what << ": " << clock.err();
      EXPECT_EQ(clock.err(), "") << what;
      EXPECT_EQ(fileText(dir / "KORVALDT.DAT"), oldRecord) << what;
      EXPECT_EQ(namesIn(dir),
                (std::set<std::string>{"KORVALDT.DAT", "script.txt", "stdout.txt", "stderr.txt"}))
          << what;
      fs::remove_all(dir);
    }
  }
}

}  // namespace
}  // namespace dc::test
