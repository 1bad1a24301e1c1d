#include "platform/conversions.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/run_time_error.h"

namespace dc {
namespace {

const double inf = std::numeric_limits<double>::infinity();

TEST(FloorOf, KeepsTheWidth) {
  EXPECT_EQ(floorOf(-2.5), -3.0);
  EXPECT_EQ(floorOf(72000.0 / 19.8), 3636.0);
  EXPECT_EQ(floorOf(0.04), 0.0);
  EXPECT_EQ(floorOf(-2.5f), -3.0f);
  EXPECT_EQ(floorOf(16777215.0f), 16777215.0f);
  static_assert(std::is_same_v<decltype(floorOf(1.0f)), float>);
}

TEST(RoundToInteger, TiesGoToEven) {
  struct Case {
    double x;
    int32_t rounded;
  };
  const std::vector<Case> cases = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {-0.5, 0},
      {1.5, 2},
      {2.4999, 2},
      {2.5000001, 3},
      {-0.49999999999999994, 0},
      {32767.4, 32767},
      {-32768.5, -32768},
      {0.49999999999999994, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(roundToInt16(c.x), c.rounded) << c.x;
    EXPECT_EQ(roundToInt32(c.x), c.rounded) << c.x;
  }
  EXPECT_EQ(roundToInt32(2147483647.4), 2147483647);
  EXPECT_EQ(roundToInt32(-2147483648.5), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(roundToInt32(86399.99f), 86400);
}

// The drawing code rounds with it, so a library or a caller that changes the
// rounding mode must not move a pixel.
TEST(RoundHalfEven, GivesTheDefaultModesNearestInEveryMode) {
  const double values[] = {
      0.5, 1.5,  2.5,  -0.5,      -1.5,           -2.5,    0.49999999999999994, -0.3, -0.0, 0.0,
      0.7, -0.7, 1e16, -1e16 - 1, -0.5 + 0x1p-54, 32767.5, 4.5e15 + 0.5,        inf,  -inf};
  const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  for (double x : values) {
    const double expected = std::nearbyint(x);
    for (int mode : modes) {
      std::fesetround(mode);
      const double rounded = roundHalfEven(x);
      std::fesetround(FE_TONEAREST);
      EXPECT_EQ(rounded, expected) << x << " in mode " << mode;
      EXPECT_EQ(std::signbit(rounded), std::signbit(expected)) << x << " in mode " << mode;
    }
  }
  EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""))));
}

TEST(RoundToInteger, OutOfRangeAndNonFiniteOverflow) {
  auto overflows = [](auto round, double x) {
    try {
      round(x);
    } catch (const RunTimeError& e) {
      return e.number == err::Overflow;
    }
    return false;
  };
  auto to16 = [](double x) { return roundToInt16(x); };
  auto to32 = [](double x) { return roundToInt32(x); };
  for (double x : {32767.5, 40000.0, -32768.6, inf, -inf, std::nan("")})
    EXPECT_TRUE(overflows(to16, x)) << x;
  for (double x : {2147483647.5, -2147483649.0, 1e300, inf, -inf, std::nan("")})
    EXPECT_TRUE(overflows(to32, x)) << x;
}

struct ScanCase {
  const char* text;
  double value;
  size_t end;
  bool found;
  char typeChar;
};

TEST(ScanNumber, DecimalSyntax) {
  const std::vector<ScanCase> cases = {
      {"", 0, 0, false, 0},
      {"   ", 0, 3, false, 0},
      {"abc", 0, 0, false, 0},
      {"12abc", 12, 2, true, 0},
      {"1,2", 1, 1, true, 0},
      {"09", 9, 2, true, 0},
      {" \t\n-5.25", -5.25, 8, true, 0},
      {"+.5", 0.5, 3, true, 0},
      {"7.", 7, 2, true, 0},
      {"1.2.3", 1.2, 3, true, 0},
      {"1 000", 1000, 5, true, 0},
      {"- 1 2 . 5", -12.5, 9, true, 0},
      {"1\n2\n3\n", 123, 5, true, 0},  // a file item whose lines end in line feeds
      {"12 ", 12, 2, true, 0},
      {"12 -3", 12, 2, true, 0},
      {"1.5E3", 1500, 5, true, 0},
      {"1.5e-3", 0.0015, 6, true, 0},
      {"25D+2", 2500, 5, true, 0},
      {"25d2", 2500, 4, true, 0},
      {"2E", 2, 2, true, 0},
      {"2E+", 2, 3, true, 0},
      {"1 E 2", 100, 5, true, 0},
      {"0.000", 0, 5, true, 0},
      {"-0", 0, 2, true, 0},
      {"-", 0, 1, false, 0},
      {".", 0, 1, false, 0},
      {"E5", 0, 0, false, 0},
      {"1e-400", 0, 6, true, 0},
      {"12!", 12, 3, true, '!'},
      {"12.5#", 12.5, 5, true, '#'},
      {"40000%", 40000, 6, true, '%'},
      {"7 &", 7, 3, true, '&'},
      {"7!#", 7, 2, true, '!'},
      {"!", 0, 0, false, 0},
  };
  for (const auto& c : cases) {
    const NumberScan r = scanNumber(c.text);
    EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(r.end, c.end) << '"' << c.text << '"';
    EXPECT_EQ(r.found, c.found) << '"' << c.text << '"';
    EXPECT_EQ(r.typeChar, c.typeChar) << '"' << c.text << '"';
    EXPECT_FALSE(r.overflow) << '"' << c.text << '"';
    EXPECT_FALSE(r.radixInteger) << '"' << c.text << '"';
  }
}

TEST(ScanNumber, EveryWayOfWritingTheBaseDebtGivesOneDouble) {
  for (const char* text : {"4217332692117", "4.217332692117E12", "4.217332692117D+12",
                           "4 217 332 692 117", "421733269211700e-2", "0004217332692117.000"})
    EXPECT_EQ(parseNumber(text), 4217332692117.0) << text;
  EXPECT_EQ(parseNumber("0.1"), 0.1);
  EXPECT_EQ(parseNumber("1.124922E+08"), 112492200.0);
  EXPECT_EQ(parseNumber("2.2250738585072014e-308"), std::numeric_limits<double>::min());
}

TEST(ScanNumber, BeyondTheDoubleRangeOverflows) {
  for (const char* text : {"1e309", "-2D400", "1e99999999999999999999"}) {
    const NumberScan r = scanNumber(text);
    EXPECT_TRUE(r.overflow) << text;
    EXPECT_TRUE(std::isinf(r.value)) << text;
  }
  EXPECT_FALSE(scanNumber("1.7976931348623157e308").overflow);
  EXPECT_FALSE(scanNumber("1E39").overflow);  // too big for a single only
}

TEST(ScanNumber, RadixIntegers) {
  struct Case {
    const char* text;
    double value;
    size_t end;
    bool overflow;
    char typeChar;
  };
  const std::vector<Case> cases = {
      {"&H1F", 31, 4, false, 0},
      {"&hff", 255, 4, false, 0},
      {"&H7FFF", 32767, 6, false, 0},
      {"&H8000", -32768, 6, false, 0},
      {"&HFFFF", -1, 6, false, 0},
      {"&H0FFFF", -1, 7, false, 0},
      {"&H10000", 65536, 7, false, 0},
      {"&H7FFFFFFF", 2147483647, 10, false, 0},
      {"&HFFFFFFFF", -1, 10, false, 0},
      {"&H80000000", -2147483648.0, 10, false, 0},
      {"&H100000000", 4294967296.0, 11, true, 0},
      {"&O17", 15, 4, false, 0},
      {"&o177777", -1, 8, false, 0},
      {"&17", 15, 3, false, 0},
      {"&18", 1, 2, false, 0},
      {"  &HFF%", 255, 7, false, '%'},
      {"&HFG", 15, 3, false, 0},
  };
  for (const auto& c : cases) {
    const NumberScan r = scanNumber(c.text);
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.end, c.end) << c.text;
    EXPECT_TRUE(r.found) << c.text;
    EXPECT_TRUE(r.radixInteger) << c.text;
    EXPECT_EQ(r.overflow, c.overflow) << c.text;
    EXPECT_EQ(r.typeChar, c.typeChar) << c.text;
  }
  // "&" that starts no radix form is no number and is not consumed.
  for (const char* text : {"&", "&X1", "&9", " &"}) {
    const NumberScan r = scanNumber(text);
    EXPECT_FALSE(r.found) << text;
    EXPECT_EQ(r.value, 0) << text;
    EXPECT_EQ(r.end, text[0] == ' ' ? 1u : 0u) << text;
  }
}

TEST(TextSlices, CountFromOneAndClipToTheText) {
  const std::string date = "01-01-2000";
  EXPECT_EQ(leftText(date, 2), "01");
  EXPECT_EQ(midText(date, 4, 2), "01");
  EXPECT_EQ(rightText(date, 2), "00");
  EXPECT_EQ(leftText("ab", 5), "ab");
  EXPECT_EQ(rightText("ab", 5), "ab");
  EXPECT_EQ(midText("abc", 2, 10), "bc");
  EXPECT_EQ(midText("abc", 4, 1), "");
  EXPECT_EQ(midText("abc", 9, 1), "");
  EXPECT_EQ(leftText("abc", 0), "");
  try {
    midText("abc", 0, 1);
    ADD_FAILURE() << "position 0 accepted";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, err::IllegalFunctionCall);
  }
}

TEST(TextEquals, ExactComparison) {
  EXPECT_TRUE(textEquals("Q", "Q"));
  EXPECT_FALSE(textEquals("q", "Q"));
  EXPECT_FALSE(textEquals(std::string("\0K", 2), "K"));
  EXPECT_TRUE(textEquals("", ""));
}

}  // namespace
}  // namespace dc
