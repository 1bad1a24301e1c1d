#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_clock.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;

struct MeasuredRun {
  int exitStatus = -1;
  long peakKilobytes = 0;
  std::string out;
};

// Runs the binary headless with a script, as its own child, so that its
// peak resident size is its own and not the largest of the test's children.
MeasuredRun runMeasured(const fs::path& dir, const std::string& clock, const std::string& script) {
  std::ofstream(dir / "script.txt") << script;
  // Freed blocks held back by a sanitizer would count as growth.
  std::string asan = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
  if (const char* options = std::getenv("ASAN_OPTIONS")) asan = std::string(options) + ":" + asan;
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open((dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0 || ::chdir(dir.c_str()) != 0) ::_exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    ::execl(DEBTCLOCK_BINARY, DEBTCLOCK_BINARY, "--headless", "--clock", clock.c_str(), "--script",
            "script.txt", static_cast<char*>(nullptr));
    ::_exit(122);
  }
  int status = 0;
  rusage usage{};
  MeasuredRun run;
  if (::wait4(child, &status, 0, &usage) != child) return run;
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakKilobytes = usage.ru_maxrss;
  std::ifstream in(dir / "stdout.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  run.out = s.str();
  return run;
}

// The last text dump of a run.
std::vector<std::string> lastScreen(const std::string& out) {
  const size_t at = out.rfind("--- screen at ");
  std::vector<std::string> rows;
  if (at == std::string::npos) return rows;
  std::istringstream in(out.substr(out.find('\n', at) + 1));
  for (std::string line; rows.size() < 30 && std::getline(in, line);) rows.push_back(line);
  return rows;
}

std::string at(long seconds, const std::string& action) {
  return std::to_string(seconds) + " " + action + "\n";
}

// The last events of a run that stops at `seconds`: a text dump, and the
// end. The events after them are read with the script but never come, so
// runs that stop early hold the same script as those that go on.
std::string stopAt(long seconds) { return at(seconds, "text") + at(seconds, "end"); }

// Help left with B and Enter, 200 times from 2 s on, 3 s apart; the run
// stops after `stopAfter` of them.
std::string restarts(int stopAfter) {
  constexpr int count = 200;
  std::string script;
  for (int k = 0; k < count; ++k) {
    if (k == stopAfter) script += stopAt(2 + 3L * k);
    const long t = 2 + 3L * k;
    script += at(t, "key h") + std::to_string(t) + ".5 key b\n" + at(t + 1, "key enter");
  }
  if (stopAfter >= count) script += stopAt(2 + 3L * count + 2);
  return script;
}

TEST(SoakRun, RestartsDoNotGrowTheProgram) {
  const fs::path dir = freshDirectory("restarts");
  std::ofstream(dir / "KORVALDT.DAT", std::ios::binary)
      << "483000000000,4217332692117,1.124922E+08\r\n";
  const MeasuredRun once = runMeasured(dir, "1993-03-15 12:00:00", restarts(1));
  const MeasuredRun often = runMeasured(dir, "1993-03-15 12:00:00", restarts(200));
  EXPECT_EQ(once.exitStatus, 0);
  EXPECT_EQ(often.exitStatus, 0);
  EXPECT_GT(once.peakKilobytes, 0);
  EXPECT_LE(often.peakKilobytes, once.peakKilobytes + 256)
      << "peak " << once.peakKilobytes << " KB after one restart, " << often.peakKilobytes
      << " KB after 200";
  const auto rows = lastScreen(often.out);
  ASSERT_EQ(rows.size(), 30u) << often.out.substr(0, 2000);
  EXPECT_EQ(rows[0], "                         U.S. NATIONAL DEBT - 1993");
  EXPECT_EQ(rows[29], "Press [H]elp, [Q]uit, [T]oggle");
  fs::remove_all(dir);
}

// Every hour from 23:00, for three days: help left with another key, the
// house view and back, the update dialog with the built-in figures saved,
// the background page and its restart, and a help screen open across the
// hour's end, so across midnight once a day. The run stops after
// `stopAfter` hours.
std::string hourlySchedule(int stopAfter) {
  constexpr long hours = 72;
  std::string script;
  for (long h = 0; h <= hours; ++h) {
    const long s = h * 3600;
    if (h == stopAfter) script += stopAt(s + 100);
    if (h == hours) break;
    script += at(s + 300, "key h") + at(s + 301, "key x");
    script += at(s + 600, "key t") + at(s + 660, "key t");
    script += at(s + 900, "key h") + at(s + 901, "key u");
    for (long k = 902; k <= 904; ++k) script += at(s + k, "key enter");
    script += at(s + 905, "key y") + at(s + 906, "key enter");
    script += at(s + 1200, "key h") + at(s + 1201, "key b") + at(s + 1202, "key enter");
    script += at(s + 3595, "key h") + at(s + 3605, "key x");
  }
  return script;
}

TEST(SoakRun, ThreeDaysOfKeysEndWellAndNoLargerThanTheFirstHour) {
  const fs::path dir = freshDirectory("soak");
  const MeasuredRun hour = runMeasured(dir, "1993-03-15 23:00:00", hourlySchedule(1));
  fs::remove(dir / "KORVALDT.DAT");
  const MeasuredRun days = runMeasured(dir, "1993-03-15 23:00:00", hourlySchedule(72));
  EXPECT_EQ(hour.exitStatus, 0);
  EXPECT_EQ(days.exitStatus, 0);
  EXPECT_LE(days.peakKilobytes, hour.peakKilobytes + 384)
      << "peak " << hour.peakKilobytes << " KB in an hour, " << days.peakKilobytes
      << " KB in three days";
  // The saves wrote the built-in figures; the clock still ticks on the
  // main screen, with the parade back in the panel.
  std::ifstream file(dir / "KORVALDT.DAT", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  EXPECT_EQ(bytes.str(), "483000000000,4217332692117,1.124922E+08\r\n");
  const auto rows = lastScreen(days.out);
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[2].substr(34), "Debt Increase in Automobile Equivalents");
  EXPECT_EQ(rows[5].substr(0, 8), "      $4") << rows[5];
  EXPECT_EQ(rows[29], "Press [H]elp, [Q]uit, [T]oggle");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dc::test
