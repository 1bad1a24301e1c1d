// What the hosts add for a person at a desktop: the bell's tone, the count
// of beeps in a text dump, and PrintScreen's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>

#include "hosts/shared/bell_tone.h"
#include "hosts/window/screenshot_file.h"
#include "hosts/shared/script.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/temp_directory.h"

namespace dc {
namespace {

TEST(BellTone, AnEightHundredHertzSquareWaveForATenthOfASecond) {
  for (const int rate : {8000, 22050, 44100, 48000}) {
    const std::vector<int16_t> tone = bellTone(rate);
    ASSERT_EQ(tone.size(), static_cast<size_t>(rate / 10)) << rate;
    // Every sample is at full swing, high first; the swing changes sign
    // twice a period: 160 times in a tenth of a second at 800 Hz.
    int changes = 0;
    EXPECT_EQ(tone.front(), bellAmplitude) << rate;
    for (size_t i = 0; i < tone.size(); ++i) {
      ASSERT_TRUE(tone[i] == bellAmplitude || tone[i] == -bellAmplitude) << rate << " at " << i;
      if (i > 0 && tone[i] != tone[i - 1]) ++changes;
    }
    EXPECT_EQ(changes, 159) << rate;  // 160 half periods, 159 edges between them
  }
}

TEST(ScriptPlayer, TextDumpHeadsSayHowManyBeepsThereHaveBeen) {
  std::istringstream lines("1 text\n2 text\n3 text\n");
  std::string parseError;
  const std::optional<Script> script = parseScript(lines, "s.txt", parseError);
  ASSERT_TRUE(script) << parseError;
  std::ostringstream text, errors;
  ScriptPlayer player(*script, text, errors);
  Screen screen;
  KeyboardBuffer keyboard;
  player.reach(1'000'000, screen, keyboard);
  player.countBeep();
  player.countBeep();
  player.reach(2'000'000, screen, keyboard);
  player.countBeep();
  player.reach(3'000'000, screen, keyboard);
  std::vector<std::string> heads;
  std::istringstream dumped(text.str());
  for (std::string line; std::getline(dumped, line);)
    if (line.rfind("---", 0) == 0) heads.push_back(line);
  // Before the first beep the head is as it always was.
  EXPECT_EQ(heads, (std::vector<std::string>{"--- screen at 1", "--- screen at 2, beeps 2",
                                             "--- screen at 3, beeps 3"}));
}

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
