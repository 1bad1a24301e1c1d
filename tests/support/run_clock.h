#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace dc::test {

// One run of the built binary in its own working directory.
struct ClockRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
  std::filesystem::path dir;
  // The text rows of the dump headed "--- screen at SECONDS".
  std::vector<std::string> screenAt(const std::string& seconds) const;
};

// The text rows of the dump headed "--- screen at SECONDS" in `out`; empty
// when there is none.
std::vector<std::string> screenAt(const std::string& out, const std::string& seconds);
// The whole of a file, "" when it cannot be read.
std::string fileText(const std::filesystem::path& path);

// A fresh temporary working directory for one test, removed after a passing run.
std::filesystem::path freshDirectory(const std::string& name);

// Runs debtclock with `args` in `dir`, the script (if any) written there as
// script.txt and passed with --script.
ClockRun runClock(const std::filesystem::path& dir, const std::vector<std::string>& args,
                  const std::string& script = "");
// The run most tests make: headless, the clock starting at noon on 15 March
// 1993, with `script`.
ClockRun runHeadless(const std::filesystem::path& dir, const std::string& script);

// A data file's record, other than the built-in figures.
inline constexpr const char* oldRecord = "500000000000,4200000000000,1.12E+08\r\n";
// The names of what is in `dir`.
std::set<std::string> namesIn(const std::filesystem::path& dir);

}  // namespace dc::test
