#include "platform/clock.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace dc {
namespace {

TEST(ClockService, SecondsAndDateTextOfTheHeadlessClock) {
  test::TestMachine t("2000-01-01 23:59:59");
  EXPECT_EQ(dateText(*t.machine), "01-01-2000");
  EXPECT_EQ(secondsSinceMidnight(*t.machine), 86399.0f);
  for (int i = 0; i < 19; ++i) t.machine->idle();  // 1.04 s later
  EXPECT_EQ(dateText(*t.machine), "01-02-2000");
  EXPECT_EQ(secondsSinceMidnight(*t.machine), 0.04f);
}

}  // namespace
}  // namespace dc
