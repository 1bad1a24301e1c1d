#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace dc {
namespace {

struct TextCase {
  Number value;
  const char* text;
};

TEST(NumberToText, PlainPrintingForms) {
  const std::vector<TextCase> cases = {
      {int16_t{0}, " 0"},
      {int16_t{1}, " 1"},
      {int16_t{-32768}, "-32768"},
      {int16_t{32767}, " 32767"},
      {0.0f, " 0"},
      {2.5f, " 2.5"},
      {-0.5f, "-.5"},
      {0.001f, " .001"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {123456.7f, " 123456.7"},
      {112492218.0f, " 1.124922E+08"},
      {-112492216.0f, "-1.124922E+08"},
      // A tie on the 8th digit rounds up.
      {0.00048828125f, " 4.882813E-04"},
      // Seven nines and a carry give a 1 one place higher, then fixed form.
      {9.99999975e-05f, " .0001"},
      {0.00999999978f, " .01"},
      {3.0e38f, " 3E+38"},
      {1.0e-40f, " 9.999946E-41"},  // subnormal single
      {0.0, " 0"},
      {4217332692117.0, " 4217332692117"},
      {483000000000.0, " 483000000000"},
      {0.1, " .1"},
      {-0.1, "-.1"},
      {1e16, " 1D+16"},
      {9999999999999999.0, " 1D+16"},  // 16 nines are not a double; nearest is 1e16
      {1234567890123456.0, " 1234567890123456"},
      {123456789012345678.0, " 1.234567890123457D+17"},
      {0.0000000000000001, " .0000000000000001"},
      {0.00000000000000012, " 1.2D-16"},
      {1e100, " 1D+100"},
      {std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberToText(c.value), c.text) << "value " << c.value.value;
}

TEST(NumberToText, NonFiniteValuesHaveTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(numberToText(inf), " INF");
  EXPECT_EQ(numberToText(-inf), "-INF");
  EXPECT_EQ(numberToText(std::nan("")), " NAN");
  EXPECT_EQ(numberToText(static_cast<float>(-inf)), "-INF");
}

TEST(SixteenDigits, ExactValueRoundedToSixteenDigits) {
  struct Case {
    double magnitude;
    const char* digits;
    int pointPosition;
  };
  const std::vector<Case> cases = {
      {0.0, "", 0},
      {2.675, "2675", 1},  // stored as 2.67499999999999982236431605997495353221893310546875
      {0.005, "5", -2},
      {123456.78125, "12345678125", 6},
      {static_cast<double>(0.1f), "1000000014901161", 0},
      {1e23, "9999999999999999", 23},  // stored as 99999999999999991611392
      {1e22, "1", 23},
  };
  for (const auto& c : cases) {
    const DecimalDigits d = sixteenDigits(c.magnitude);
    EXPECT_EQ(d.digits, c.digits) << c.magnitude;
    EXPECT_EQ(d.pointPosition, c.pointPosition) << c.magnitude;
  }
}

TEST(RecordNumberText, DropsOnlyTheBlankSignPosition) {
  EXPECT_EQ(recordNumberText(112492216.0f), "1.124922E+08");
  EXPECT_EQ(recordNumberText(483000000000.0), "483000000000");
  EXPECT_EQ(recordNumberText(-0.5), "-.5");
  EXPECT_EQ(recordNumberText(int16_t{-7}), "-7");
}

}  // namespace
}  // namespace dc
