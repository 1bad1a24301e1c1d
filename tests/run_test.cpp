#include "run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_line.h"
#include "support/temp_directory.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;

// One run of the program in a fresh working directory, with `script` there
// as script.txt when there is one, its standard output and error caught.
struct Ran {
  ExitStatus status;
  std::string out, err;
};
Ran runIn(const TempDirectory& dir, std::vector<std::string> arguments,
          const std::string& script = "") {
  const InDirectory here(dir.path);
  if (!script.empty()) writeFile(dir.path / "script.txt", script);
  const auto system = openSystem();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const ExitStatus status = run(arguments, *system, 0);
  Ran ran{status, testing::internal::GetCapturedStdout(), ""};
  ran.err = testing::internal::GetCapturedStderr();
  return ran;
}

TEST(Run, EachFaultEndsWithItsStatusAndOneLineSayingWhy) {
  struct Case {
    std::vector<std::string> arguments;
    std::string script;
    ExitStatus status;
    std::string err;  // the start of standard error
  };
  const Case cases[] = {
      {{"--bogus"},
       "",
       ExitStatus::BadUsage,
       "debtclock: unknown option \"--bogus\" (see debtclock --help)\n"},
      {{"--headless"}, "", ExitStatus::BadUsage, "debtclock: --headless needs --script FILE"},
      {{"--headless", "--script", "missing.txt"},
       "",
       ExitStatus::BadUsage,
       "debtclock: missing.txt"},
      {{"--stats", "."},
       "",
       ExitStatus::BadUsage,
       "debtclock: --stats \".\" is not a regular file\n"},
      {{"--data-dir", "nowhere"}, "", ExitStatus::BadUsage, "debtclock: data folder \"nowhere\""},
      {{"--headless", "--script", "script.txt"},
       "1 key q\n0 key q\n",
       ExitStatus::BadUsage,
       "debtclock: script.txt:2: time 0 is before the line above"},
      {{"--headless", "--script", "script.txt", "--stats", "no/such/folder/stats"},
       "1 key q\n",
       ExitStatus::OutputLost,
       "debtclock: --stats no/such/folder/stats"},
      {{"--headless", "--script", "script.txt"},
       "1 screenshot no/such/folder/s.png\n2 key q\n",
       ExitStatus::OutputLost,
       "debtclock: screenshot"},
  };
  for (const Case& c : cases) {
    TempDirectory dir;
    const Ran ran = runIn(dir, c.arguments, c.script);
    EXPECT_EQ(ran.status, c.status) << c.arguments[0] << " ... " << ran.err;
    EXPECT_EQ(ran.err.substr(0, c.err.size()), c.err);
  }
}

TEST(Run, HelpAndVersionEndAtOnce) {
  TempDirectory dir;
  const Ran help = runIn(dir, {"--help"});
  EXPECT_EQ(help.status, ExitStatus::Ended);
  EXPECT_EQ(help.out, usageText);
  const Ran version = runIn(dir, {"--version"});
  EXPECT_EQ(version.status, ExitStatus::Ended);
  EXPECT_EQ(version.out.rfind("debtclock ", 0), 0u) << version.out;
  EXPECT_TRUE(fs::is_empty(dir.path));
}

TEST(Run, AHeadlessRunEndsByItsScriptAndWritesTheStatsRecord) {
  TempDirectory dir;
  const Ran ran = runIn(dir,
                        {"--headless", "--clock", "1993-03-15 12:00:00", "--script", "script.txt",
                         "--stats", "stats"},
                        "1 text\n2 key q\n");
  EXPECT_EQ(ran.status, ExitStatus::Ended) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_NE(ran.out.find("--- screen at 1\n"), std::string::npos) << ran.out;
  const std::string stats = readFile(dir.path / "stats");
  EXPECT_EQ(stats.rfind("ticks ", 0), 0u) << stats;
  EXPECT_NE(stats.find("\nsteps_seen "), std::string::npos) << stats;
}

}  // namespace
}  // namespace dc::test
