// A clock left running for days: every screen visited each day, figures typed
// and saved, the program restarted, across midnights, a month end and the
// year end where the fiscal months shift differently. One virtual day here;
// `make bench` runs 31 (DEBTCLOCK_LONG_RUN_DAYS).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/run_clock.h"
#include "support/spawned_clock.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Noon on the last day of 1992: the first midnight ends a month and a year.
constexpr year_month_day startDate{year{1992}, month{12}, day{31}};
constexpr int64_t startHundredths = 12 * 3600 * 100;
constexpr const char* clockStart = "1992-12-31 12:00:00";
constexpr int64_t secondsPerDay = 86'400;

int longRunDays() {
  const char* days = std::getenv("DEBTCLOCK_LONG_RUN_DAYS");
  return days != nullptr && std::atoi(days) > 0 ? std::atoi(days) : 1;
}

// The PC clock: steps of 65536 / 1193180 s, read in whole hundredths.
constexpr int64_t timerCountsPerStep = 65'536, timerCountsPerSecond = 1'193'180;
int64_t stepStartMicroseconds(int64_t step) {
  return (step * timerCountsPerStep * 1'000'000 + timerCountsPerSecond - 1) / timerCountsPerSecond;
}
int64_t firstStepFrom(int64_t microseconds) {
  int64_t step = microseconds * timerCountsPerSecond / (timerCountsPerStep * 1'000'000);
  while (stepStartMicroseconds(step) < microseconds) ++step;
  return step;
}
std::string secondsText(int64_t microseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(microseconds / 1'000'000),
                static_cast<long long>(microseconds % 1'000'000));
  return text;
}

struct Reading {
  year_month_day date;
  int64_t hundredths;
};
Reading readingAt(int64_t step) {
  const int64_t total = startHundredths + step * timerCountsPerStep * 100 / timerCountsPerSecond;
  const int64_t days = total / (secondsPerDay * 100);
  return {year_month_day{sys_days{startDate} + std::chrono::days{days}},
          total % (secondsPerDay * 100)};
}

struct Figures {
  double deficit, baseDebt;
  float taxpayers;
};

// The debt shown at a reading, after `ticks` ticks, worked out by hand for
// the days the run crosses: the fiscal year began on 1 October 1992, so the
// first of January 1993 is its day 92 and the first of February its day 123
// (with the fractions of the model's 30.41666-day months rounded away); the
// deficit accrues over a 365-day year, second by second from the start of
// that day, the clock's seconds of the day being single precision, and a
// tick is 0.11 s of it.
double shownDebt(const Figures& f, const Reading& r, int ticks) {
  const unsigned month = static_cast<unsigned>(r.date.month());
  EXPECT_TRUE(r.date.year() == year{1993} && month <= 2) << "no day index worked out for this date";
  const int dayIndex =
      (month == 1 ? 91 : 122) + static_cast<int>(static_cast<unsigned>(r.date.day()));
  const double perSecond = f.deficit / (365 * 86'400);
  const double seconds = static_cast<float>(static_cast<double>(r.hundredths) / 100.0);
  return f.baseDebt + (seconds + dayIndex * 86'400.0) * perSecond + ticks * 0.11 * perSecond;
}

// "$4,429,452,158,312.12" and the like, read back as a number.
double dollars(const std::string& row) {
  std::string digits;
  for (char c : row)
    if ((c >= '0' && c <= '9') || c == '.') digits += c;
  return digits.empty() ? -1 : std::stod(digits);
}

// One day's visit of every screen, in the first hour after midnight (help
// from just before it). The restart's Enter falls exactly at the start of a
// clock step and the check two steps later, so the screen shows the debt of
// the restart's reading plus exactly one tick.
struct Day {
  std::string script;
  Figures figures;
  int64_t restartStep;
  std::string checkAt;
};

constexpr int64_t toMidnight = 12 * 3600;

Day scheduleOf(int n) {
  const int64_t midnight = n * secondsPerDay + toMidnight;
  const std::string debt = std::to_string(4'200'000'000'000 + n * int64_t{1'000'000'000});
  const std::string deficit = std::to_string(500'000'000'000 + n * int64_t{1'000'000'000});
  const std::string taxpayers = "112000000";
  std::ostringstream s;
  const auto at = [&](double seconds) -> std::ostream& {
    return s << secondsText(midnight * 1'000'000 + std::llround(seconds * 1e6)) << ' ';
  };
  at(-1) << "key H\n";
  at(2) << "key x\n";
  at(600) << "key T\n";
  at(610) << "key T\n";
  at(1200) << "key H\n";
  at(1201) << "key U\n";
  // The debt, mended with Home, Del, End and Backspace.
  at(1202) << "type x" << debt << "77\n";
  at(1202.2) << "key home\n";
  at(1202.4) << "key del\n";
  at(1202.6) << "key end\n";
  at(1202.8) << "key backspace\n";
  at(1203) << "key backspace\n";
  at(1203.2) << "key enter\n";
  // The deficit: refused once, then its first digit put in with Ins.
  at(1204) << "type 12abc\n";
  at(1204.2) << "key enter\n";
  at(1205) << "type " << deficit.substr(1) << "\n";
  at(1205.2) << "key home\n";
  at(1205.4) << "key ins\n";
  at(1205.6) << "type " << deficit[0] << "\n";
  at(1205.8) << "key ins\n";
  at(1206) << "key enter\n";
  // The taxpayers: an overflow refused, a text erased with Esc.
  at(1207) << "type 1E39\n";
  at(1207.2) << "key enter\n";
  at(1208) << "type abc\n";
  at(1208.2) << "key esc\n";
  at(1208.4) << "type " << taxpayers << "\n";
  at(1208.6) << "key ctrl+left\n";
  at(1208.8) << "key ctrl+right\n";
  at(1209) << "key enter\n";
  // Save: "y,n" is refused, then y.
  at(1210) << "type y,n\n";
  at(1210.2) << "key enter\n";
  at(1211) << "type y\n";
  at(1211.2) << "key enter\n";
  at(1800) << "key H\n";
  at(1801) << "key B\n";
  const int64_t restartStep = firstStepFrom((midnight + 1803) * 1'000'000);
  const std::string checkAt = secondsText(stepStartMicroseconds(restartStep + 2));
  s << secondsText(stepStartMicroseconds(restartStep)) << " key enter\n";
  s << checkAt << " text\n";
  return {
      s.str(), {std::stod(deficit), std::stod(debt), std::stof(taxpayers)}, restartStep, checkAt};
}

TEST(LongRun, EveryScreenEachDayAndTheDebtAfterEachRestartIsTheModels) {
  const int days = longRunDays();
  std::vector<Day> schedule;
  for (int n = 0; n < days; ++n) schedule.push_back(scheduleOf(n));
  // Memory is measured in the same run, an hour after each midnight, when
  // every screen has been visited that day, and at the end: anonymous memory,
  // since the resident pages of the binary and its libraries vary from run to
  // run. The script comes a day at a time, as a program driving the clock
  // live would send it.
  const fs::path dir = freshDirectory("long-run");
  PipedClock piped(dir, clockStart, measuringMemory());
  std::vector<PipedClock::Piece> pieces;
  for (int n = 0; n < days; ++n)
    pieces.push_back({schedule[n].script, std::to_string(n * secondsPerDay + toMidnight + 3600)});
  pieces.push_back({"", std::to_string(days * secondsPerDay)});
  const auto memory = piped.memoryOver(pieces, minutes(10));
  ASSERT_TRUE(memory) << piped.clock.err();
  ASSERT_EQ(piped.clock.exitStatus, 0) << piped.clock.err();
  EXPECT_EQ(piped.clock.err(), "");
  EXPECT_GT(memory->first, 0);
  EXPECT_LE(memory->most, memory->first + 256)
      << memory->first << " KB after the first day's visit, up to " << memory->most << " KB in "
      << days << " days";
  std::printf("memory: %ld KB after the first day's visit, at most %ld KB in %d days\n",
              memory->first, memory->most, days);

  const std::string out = piped.clock.out();
  for (int n = 0; n < days; ++n) {
    const Day& day = schedule[n];
    const auto rows = screenAt(out, day.checkAt);
    ASSERT_EQ(rows.size(), 30u) << "day " << n << ": no screen at " << day.checkAt;
    const Reading reading = readingAt(day.restartStep);
    const double debt = shownDebt(day.figures, reading, 1);
    // Shown to the cent.
    EXPECT_NEAR(dollars(rows[5]), debt, 0.011) << "day " << n << ", " << rows[5];
    EXPECT_NEAR(dollars(rows[11]), debt / day.figures.taxpayers, 0.011)
        << "day " << n << ", " << rows[11];
  }
  // The last restart comes after the last midnight.
  const Reading last = readingAt(schedule.back().restartStep);
  EXPECT_EQ(sys_days{last.date} - sys_days{startDate}, std::chrono::days{days});

  fs::remove_all(dir);
}

}  // namespace
}  // namespace dc::test
