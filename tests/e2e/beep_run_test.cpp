#include <gtest/gtest.h>

#include <string>

#include "support/run_clock.h"

namespace dc::test {
namespace {

// Line input refuses an arrow key with the bell. Headless, nobody hears it,
// but the text dumps count it, and a dump before the first beep keeps the
// head it always had.
TEST(Beeps, RefusedKeysAreCountedInTheTextDumpHeads) {
  const ClockRun run = runHeadless(freshDirectory("beeps"),
                                   "1 key h\n2 key u\n2.5 text\n3 key up\n3.5 key down\n4 text\n"
                                   "4.5 key up\n5 text\n5 end\n");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("--- screen at 2.5\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--- screen at 4, beeps 2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--- screen at 5, beeps 3\n"), std::string::npos) << run.out;
  // The dumps are found by their time, beeps or not, and the dialog is still
  // asking for the first figure.
  EXPECT_NE(run.screenAt("5").at(22).find("? _____________"), std::string::npos) << run.out;
  EXPECT_TRUE(run.err.empty()) << run.err;
}

}  // namespace
}  // namespace dc::test
