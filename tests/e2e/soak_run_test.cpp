#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_clock.h"
#include "support/spawned_clock.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;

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

// Restart k: help left with B and Enter, from 2 + 3k s on.
std::string restart(int k) {
  const long t = 2 + 3L * k;
  return at(t, "key h") + std::to_string(t) + ".5 key b\n" + at(t + 1, "key enter");
}

// Memory is measured in one run, after each restart: anonymous memory (the
// heap and stacks), since how many pages of the binary and its libraries are
// resident varies from run to run by hundreds of KB. The script comes a
// restart at a time, as a program driving the clock live would send it, so
// the clock's read buffer stays as small in the first part as later.
TEST(SoakRun, RestartsDoNotGrowTheProgram) {
  const fs::path dir = freshDirectory("restarts");
  std::ofstream(dir / "KORVALDT.DAT", std::ios::binary)
      << "483000000000,4217332692117,1.124922E+08\r\n";
  PipedClock piped(dir, "1993-03-15 12:00:00", measuringMemory());
  // Each restart, and a dump half a second after its Enter.
  std::vector<PipedClock::Piece> pieces;
  for (int k = 0; k < 200; ++k) pieces.push_back({restart(k), std::to_string(3 * k + 4) + ".5"});
  const auto memory = piped.memoryOver(pieces);
  ASSERT_TRUE(memory) << piped.clock.err();
  EXPECT_EQ(piped.clock.exitStatus, 0) << piped.clock.err();
  EXPECT_GT(memory->first, 0);
  EXPECT_LE(memory->most, memory->first + 128)
      << memory->first << " KB after one restart, up to " << memory->most << " KB in 200";
  const auto rows = lastScreen(piped.clock.out());
  ASSERT_EQ(rows.size(), 30u) << piped.clock.out().substr(0, 2000);
  EXPECT_EQ(rows[0], "                         U.S. NATIONAL DEBT - 1993");
  EXPECT_EQ(rows[29], "Press [H]elp, [Q]uit, [T]oggle");
  fs::remove_all(dir);
}

// Hour h from 23:00: help left with another key, the house view and back,
// the update dialog with the built-in figures saved, the background page and
// its restart, and a help screen open across the hour's end, so across
// midnight once a day.
std::string hour(long h) {
  const long s = h * 3600;
  std::string script;
  script += at(s + 300, "key h") + at(s + 301, "key x");
  script += at(s + 600, "key t") + at(s + 660, "key t");
  script += at(s + 900, "key h") + at(s + 901, "key u");
  for (long k = 902; k <= 904; ++k) script += at(s + k, "key enter");
  script += at(s + 905, "key y") + at(s + 906, "key enter");
  script += at(s + 1200, "key h") + at(s + 1201, "key b") + at(s + 1202, "key enter");
  script += at(s + 3595, "key h") + at(s + 3605, "key x");
  return script;
}

// Three days of such hours, measured as the restarts are, an hour at a time.
// The data file is there from the start, so the first hour takes every path
// a later one does (a save replaces a file).
TEST(SoakRun, ThreeDaysOfKeysEndWellAndNoLargerThanTheFirstHour) {
  const fs::path dir = freshDirectory("soak");
  std::ofstream(dir / "KORVALDT.DAT", std::ios::binary) << "1,2,3\r\n";
  PipedClock piped(dir, "1993-03-15 23:00:00", measuringMemory());
  std::vector<PipedClock::Piece> pieces;
  for (long h = 0; h < 72; ++h) pieces.push_back({hour(h), std::to_string(h * 3600 + 3700)});
  const auto memory = piped.memoryOver(pieces);
  ASSERT_TRUE(memory) << piped.clock.err();
  EXPECT_EQ(piped.clock.exitStatus, 0) << piped.clock.err();
  EXPECT_GT(memory->first, 0);
  EXPECT_LE(memory->most, memory->first + 128)
      << memory->first << " KB after an hour, up to " << memory->most << " KB in three days";
  // The saves wrote the built-in figures; the clock still ticks on the
  // main screen, with the parade back in the panel.
  std::ifstream file(dir / "KORVALDT.DAT", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  EXPECT_EQ(bytes.str(), "483000000000,4217332692117,1.124922E+08\r\n");
  const auto rows = lastScreen(piped.clock.out());
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[2].substr(34), "Debt Increase in Automobile Equivalents");
  EXPECT_EQ(rows[5].substr(0, 8), "      $4") << rows[5];
  EXPECT_EQ(rows[29], "Press [H]elp, [Q]uit, [T]oggle");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dc::test
