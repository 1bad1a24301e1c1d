#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <string>

#include "platform/picture_format.h"
#include "support/run_clock.h"
#include "support/spawned_clock.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* script = "0.5 text\n1 key q\n";

// Like runClock, but when the tests run as root the clock runs as "nobody",
// for whom a file without read permission really is unreadable.
ClockRun runAsOrdinaryUser(const fs::path& dir) {
  SpawnedClock::Options options;
  options.asOrdinaryUser = true;
  const FinishedRun finished = runScript(dir, script, "1993-03-15 12:00:00", options);
  return {finished.exitStatus, finished.out, finished.err, dir};
}

TEST(DataFileRun, TheMainScreenShowsTheFiguresOfTheDataFile) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double notANumber = std::numeric_limits<double>::quiet_NaN();
  enum class Setup { NoFile, Content, Unreadable };
  struct Case {
    const char* what;
    Setup setup;
    std::string content;
    std::string debt, perTaxpayer, perCapita;
  };
  const Case cases[] = {
      {"no file: the built-in figures", Setup::NoFile, "", "$4,438,983,385,472.21", "$39,460.36",
       "$17,848.04"},
      // Zero taxpayers: the division gives an infinity, shown in the
      // picture's overflow form.
      {"two numbers only", Setup::Content, "483000000000,4217332692117\r\n",
       "$4,438,983,385,472.21", formatPicture("$##,###.##", infinity), "$17,848.04"},
      {"three lines", Setup::Content, "500000000000\r\n4200000000000\r\n112000000\r\n",
       "$4,429,452,063,514.71", "$39,548.68", "$17,809.71"},
      // Every figure stays zero; 0 / 0 taxpayers is not a number.
      {"unreadable file", Setup::Unreadable, "1,2,3\r\n",
       formatPicture("$#,###,###,###,###.##", 0.0), formatPicture("$##,###.##", notANumber),
       formatPicture("$##,###.##", 0.0f)},
  };
  for (const Case& c : cases) {
    const fs::path dir = freshDirectory("data-file");
    const fs::path file = dir / "KORVALDT.DAT";
    if (c.setup != Setup::NoFile) std::ofstream(file, std::ios::binary) << c.content;
    if (c.setup == Setup::Unreadable) ::chmod(file.c_str(), 0);
    const ClockRun run = runAsOrdinaryUser(dir);
    EXPECT_EQ(run.exitStatus, 0) << c.what << ": " << run.err;
    const auto rows = run.screenAt("0.5");
    ASSERT_EQ(rows.size(), 30u) << c.what << ": " << run.out;
    EXPECT_EQ(rows[5], "      " + c.debt) << c.what;
    EXPECT_EQ(rows[11], "           " + c.perTaxpayer) << c.what;
    EXPECT_EQ(rows[24].substr(37), "Debt Burden per Capita = " + c.perCapita) << c.what;
    // Reading never writes: the file is as it was, and nothing is beside it.
    if (c.setup == Setup::NoFile) {
      EXPECT_FALSE(fs::exists(file)) << c.what;
    } else if (c.setup == Setup::Content) {
      EXPECT_EQ(fileText(file), c.content) << c.what;
    }
    fs::remove_all(dir);
  }
}

// The folder --data-dir names, as users give it: the clock runs where it is
// a folder it may write, however it is written, and otherwise ends with
// status 2 and one line naming it, quoted, and why.
TEST(DataFileRun, AnyDataDirIsTakenOrRefusedWithItsReason) {
  const fs::path dir = freshDirectory("data-dirs");
  for (const char* folder : {"ok", "with space", "read-only"}) fs::create_directory(dir / folder);
  // Ours to write, and the clock runs as another user where the tests run
  // as root: open to all but the one it may not write.
  for (const fs::path& open : {dir, dir / "ok", dir / "with space"}) ::chmod(open.c_str(), 0777);
  ::chmod((dir / "read-only").c_str(), 0555);
  std::ofstream(dir / "a-file") << "no folder";
  ASSERT_EQ(::mkfifo((dir / "a-pipe").c_str(), 0600), 0);
  fs::create_symlink("ok", dir / "link-to-ok");
  fs::create_symlink("nowhere", dir / "link-to-nowhere");
  std::ofstream(dir / "script.txt") << "0.5 key q\n";
  struct Case {
    std::string folder, err;  // "" for a run
  };
  const auto refused = [](const std::string& named, const std::string& why) {
    return "debtclock: data folder \"" + named + "\": " + why + "\n";
  };
  const Case cases[] = {
      {"ok", ""},
      {"ok/", ""},
      {"./ok//", ""},
      {(dir / "ok").string(), ""},
      {"link-to-ok", ""},
      {"with space", ""},
      {".", ""},
      {"", "debtclock: option --data-dir needs a folder (see debtclock --help)\n"},
      {"a-file", refused("a-file", "not a folder")},
      {"a-pipe", refused("a-pipe", "not a folder")},
      {"/dev/null", refused("/dev/null", "not a folder")},
      {"link-to-nowhere", refused("link-to-nowhere", "no such folder")},
      {"missing", refused("missing", "no such folder")},
      {"missing/deeper", refused("missing/deeper", "no such folder")},
      {"a-file/inside", refused("a-file/inside", "Not a directory")},
      {"read-only", refused("read-only", "cannot be written")},
      {"/", refused("/", "cannot be written")},
      {"x\x1b[2J", refused("x\\x1b[2J", "no such folder")},
  };
  SpawnedClock::Options options;
  options.asOrdinaryUser = true;
  for (const Case& c : cases) {
    SpawnedClock clock(dir, {"--headless", "--script", "script.txt", "--data-dir", c.folder},
                       options);
    ASSERT_TRUE(clock.waitForEnd(10s)) << c.folder;
    EXPECT_EQ(clock.exitStatus, c.err.empty() ? 0 : 2) << c.folder;
    EXPECT_EQ(clock.err(), c.err) << c.folder;
  }
  ::chmod((dir / "read-only").c_str(), 0755);
  fs::remove_all(dir);
}

// A data folder that cannot be made is named with its control characters
// quoted, as every message names what it was given.
TEST(DataFileRun, ADataFolderThatCannotBeMadeIsNamedQuoted) {
  const fs::path dir = freshDirectory("data-home");
  std::ofstream(dir / "a-file") << "no folder";
  SpawnedClock::Options options;
  options.environment = {"XDG_DATA_HOME=" + (dir / "a-file" / "\x1b[2J").string()};
  SpawnedClock clock(dir, {"--user-data", "--headless", "--script", "missing.txt"}, options);
  ASSERT_TRUE(clock.waitForEnd(10s));
  EXPECT_EQ(clock.exitStatus, 2);
  EXPECT_EQ(clock.err(), "debtclock: cannot make the data folder " + (dir / "a-file").string() +
                             "/\\x1b[2J: Not a directory\n");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dc::test
