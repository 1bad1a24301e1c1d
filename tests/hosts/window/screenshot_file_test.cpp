#include "hosts/window/screenshot_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "platform/screen.h"
#include "support/temp_directory.h"

namespace dc {
namespace {

TEST(Screenshot, NamedByDateAndTimeAndNeverWrittenOverAnything) {
  const LocalMoment moment{{1993, 3, 5}, ((9 * 60 + 7) * 60 + 2) * int64_t{1'000'000} + 999'999};
  EXPECT_EQ(screenshotName(moment, 1), "debtclock-1993-03-05-090702.png");
  EXPECT_EQ(screenshotName(moment, 2), "debtclock-1993-03-05-090702-2.png");

  test::TempDirectory dir;
  test::InDirectory in(dir.path);
  Screen screen;
  // A file, and a link that leads nowhere, already have the first two names.
  test::writeFile("debtclock-1993-03-05-090702.png", "mine");
  std::filesystem::create_symlink(dir.path / "elsewhere.png", "debtclock-1993-03-05-090702-2.png");
  std::string path, error;
  ASSERT_TRUE(writeScreenshot(screen, moment, ".", path, error)) << error;
  EXPECT_EQ(path, "./debtclock-1993-03-05-090702-3.png");
  EXPECT_EQ(test::readFile("debtclock-1993-03-05-090702.png"), "mine");
  EXPECT_FALSE(std::filesystem::exists(dir.path / "elsewhere.png"));
  EXPECT_EQ(test::readFile(path).substr(1, 3), "PNG");
}

// PrintScreen held down: of 120 pictures in one second the first hundred
// each take a name of their own, none over another; the rest say why and
// make no file.
TEST(Screenshot, ManyInOneSecondEachTakeANameOfTheirOwnUpToAHundred) {
  const LocalMoment moment{{1993, 3, 5}, 0};
  test::TempDirectory dir;
  test::InDirectory in(dir.path);
  Screen screen;
  std::set<std::string> paths;
  for (int i = 1; i <= 120; ++i) {
    std::string path, error;
    const bool written = writeScreenshot(screen, moment, ".", path, error);
    EXPECT_EQ(written, i <= 100) << i << ": " << error;
    if (written)
      paths.insert(path);
    else
      EXPECT_EQ(error,
                "./debtclock-1993-03-05-000000-100.png: a hundred pictures already have "
                "this second's name");
  }
  EXPECT_EQ(paths.size(), 100u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                          std::filesystem::directory_iterator()),
            100);
}

// Another user of a shared directory flips a link to a file of ours under
// the coming picture's name, again and again: the picture never goes through
// it, whatever the moment.
TEST(Screenshot, ALinkFlippedUnderTheNameIsNeverWrittenThrough) {
  const LocalMoment moment{{1993, 3, 5}, 0};
  test::TempDirectory dir;
  test::InDirectory in(dir.path);
  test::writeFile("ours", "mine");
  const std::string name = screenshotName(moment, 1);
  std::atomic<bool> done{false};
  std::thread flipper([&] {
    while (!done) {
      if (::symlink("ours", name.c_str()) == 0) ::unlink(name.c_str());
    }
  });
  Screen screen;
  int written = 0;
  for (int round = 0; round < 300; ++round) {
    std::string path, error;
    if (!writeScreenshot(screen, moment, ".", path, error)) continue;
    ++written;
    std::error_code gone;
    if (!std::filesystem::is_symlink(path, gone)) std::filesystem::remove(path, gone);
  }
  done = true;
  flipper.join();
  EXPECT_GT(written, 0);
  EXPECT_TRUE(test::readFile("ours") == "mine") << "a picture went through the link";
}

}  // namespace
}  // namespace dc
