#include "platform/picture_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/run_time_error.h"

namespace dc {
namespace {

struct PictureCase {
  const char* picture;
  Number value;
  const char* output;
};

void expectAll(const std::vector<PictureCase>& cases) {
  for (const auto& c : cases)
    EXPECT_EQ(formatPicture(c.picture, c.value), c.output)
        << c.picture << " with " << c.value.value;
}

TEST(FormatPicture, TheProgramsPictures) {
  expectAll({
      {"$##,###.##", 37490.5, "$37,490.50"},
      {"$##,###.##", 490.5, "$   490.50"},
      {"$##,###.##", 1234.5, "$ 1,234.50"},
      {"$##,###.##", 0.25, "$     0.25"},
      {"$##,###.##", 0.125f, "$     0.13"},
      {"$##,###.##", 2.675, "$     2.68"},
      {"$##,###.##", -5.5, "$    -5.50"},
      {"$##,###.##", 123456.78f, "$%123,456.78"},
      {"$##,###.##", 1234567890.0, "$% 12345.68D+05"},
      {"$#,###,###,###,###.##", 4217332692117.0, "$4,217,332,692,117.00"},
      {"$#,###,###,###,###.##", 10000000000000.0, "$%10,000,000,000,000.00"},
      {"##,###", int16_t{12345}, "12,345"},
      {"##,###", int16_t{1234}, " 1,234"},
      {"##,###", int16_t{0}, "     0"},
      {"##,###", 123456.0f, "%123,456"},
      {"##,###", 1234567.0f, "%1,234,567"},
      {"##,###", 1000000.0f, "%1,000,000"},
      {"##,###", 123456789.0f, "% 12346E+04"},
      {"#,###,###", 43.0, "       43"},
      {"#,###,###", 8123456.0, "8,123,456"},
  });
}

TEST(FormatPicture, RoundingIsHalfUpOnTheSixteenDigitString) {
  expectAll({
      {"##,###", 2.5f, "     3"},
      {"##,###", 0.5f, "     1"},
      {"##,###", 0.4f, "     0"},
      {"$##,###.##", 0.004, "$     0.00"},
      {"$##,###.##", 0.005, "$     0.01"},
      {"$##,###.##", 0.0004, "$     0.00"},
      {"$##,###.##", 0.05, "$     0.05"},
      // Carries through nines add an integer digit, and may overflow.
      {"$##,###.##", 0.995, "$     1.00"},  // 16 digits: .9950000000000000
      {"$##,###.##", 9.995, "$     9.99"},  // 16 digits: 9.994999999999999
      {"$##,###.##", 9.9951, "$    10.00"},
      {"$##,###.##", 999.996, "$ 1,000.00"},
      {"$##,###.##", 99999.995, "$%100,000.00"},
      {"##,###", 999999.5, "%1,000,000"},
      // A single is not rounded to 7 digits first: 1234.564575195312 would
      // become 1234.565 and then 1234.57.
      {"$##,###.##", 1234.5646f, "$ 1,234.56"},
  });
}

TEST(FormatPicture, SignAndLeadingZero) {
  expectAll({
      {"$##,###.##", -0.25, "$    -0.25"},
      {"$##,###.##", -37490.5, "$%-37,490.50"},
      {"$##,###.##", -0.004, "$    -0.00"},
      {"##,###", int16_t{-32768}, "%-32,768"},
      {".##", 0.25, ".25"},  // no spare position, so no "0"
      {"#.##", 0.25, "0.25"},
      {"#.##", -0.25, "-.25"},  // the "-" takes the only position
      {".##", -0.25, "%-.25"},
  });
}

TEST(FormatPicture, OverflowForms) {
  expectAll({
      // Over by 4: still the fixed form behind "%".
      {"##", int16_t{-32768}, "%-32768"},
      {"#,###,###", 1234567890.0, "%1,234,567,890"},
      // Over by 5: the exponent form, no separators, E or D by width.
      {"#,###,###", 12345678901.0, "% 12345679D+03"},
      {"#,###,###", 123456789012.0, "% 12345679D+04"},
      {"#,###,###", 123456789012.0f, "% 12345679E+04"},
      {"$##,###.##", -1234567890.0, "$%-12345.68D+05"},
      {"$##,###.##", 99999.995e5, "$% 10000.00D+06"},
      {"#", int16_t{-32768}, "%-3E+04"},
  });
}

TEST(FormatPicture, NonFiniteValuesShowAsOverflow) {
  const double inf = std::numeric_limits<double>::infinity();
  expectAll({
      {"$##,###.##", inf, "$% INF"},
      {"##,###", -inf, "%-INF"},
      {"#,###,###", std::nan(""), "% NAN"},
  });
}

TEST(FormatPicture, LiteralsAroundTheField) {
  expectAll({
      {"Total $###.# dollars", 12.25, "Total $ 12.3 dollars"},
      {"###,", 12.0, " 12,"},  // a comma after the last "#" is literal
      {"##.", 12.0, "12."},    // so is a point without places
  });
}

TEST(FormatPicture, RefusesPicturesWithoutAUsableField) {
  for (const char* picture :
       {"", "$", "abc", ",.", "#########################", "############.############"}) {
    try {
      formatPicture(picture, 1.0);
      ADD_FAILURE() << "no error for \"" << picture << '"';
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, err::IllegalFunctionCall) << picture;
    }
  }
  EXPECT_EQ(formatPicture("########################", 1.0).size(), 24u);
  EXPECT_EQ(formatPicture("###########.############", 1.0).size(), 24u);
}

}  // namespace
}  // namespace dc
