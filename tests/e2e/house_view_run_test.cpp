#include <gtest/gtest.h>

#include <string>

#include "support/house_view_texts.h"
#include "support/png_read.h"
#include "support/run_clock.h"

namespace dc::test {
namespace {

// T at one second; the animation is over well before seven; T again at
// eight brings the parade back.
TEST(HouseViewRun, TShowsTheHouseViewAndTAgainThePanelOfCars) {
  const auto dir = freshDirectory("house");
  const ClockRun run = runHeadless(dir,
                                   "1 key t\n"
                                   "7 text\n"
                                   "7 screenshot house.png\n"
                                   "8 key t\n"
                                   "9 text\n"
                                   "10 key q\n");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const auto rows = run.screenAt("7");
  ASSERT_EQ(rows.size(), 30u) << run.out;
  // Dumped rows end at their last character.
  for (const HouseViewText& t : houseViewTexts) {
    std::string text = t.text;
    text.erase(text.find_last_not_of(' ') + 1);
    const std::string& row = rows[static_cast<size_t>(t.row) - 1];
    const size_t column = static_cast<size_t>(t.column);
    EXPECT_EQ(row.size() >= column ? row.substr(column - 1, text.size()) : "", text)
        << "row " << t.row << ": " << row;
  }
  EXPECT_EQ(rows[24].find("Debt Burden per Capita"), std::string::npos) << rows[24];

  const auto image = readIndexedPng((dir / "house.png").string());
  ASSERT_TRUE(image);
  // The Earth at rest: picture row 15 at y 155, stars showing through in
  // 15 XOR the colour.
  const std::string row15 =
      "00000000000000000000016f7fffdfff75f1111111111101111022200266666995f5f55555ff7100000000000000"
      "00000000";
  for (int x = 0; x < 100; ++x) {
    const int c = std::stoi(row15.substr(x, 1), nullptr, 16);
    const int shown = image->at(340 + x, 155);
    EXPECT_TRUE(shown == c || shown == (c ^ 15)) << "x " << 340 + x << " shows " << shown;
  }
  EXPECT_EQ(image->at(422, 233), 9);   // ring 6's lowest point
  EXPECT_EQ(image->at(555, 122), 15);  // the front wall
  EXPECT_EQ(image->at(507, 82), 4);    // the chimney
  EXPECT_EQ(image->at(495, 150), 2);   // the lawn
  EXPECT_EQ(image->at(300, 290), 0);   // the black sky, not the dark grey panel

  const auto back = run.screenAt("9");
  ASSERT_EQ(back.size(), 30u) << run.out;
  EXPECT_EQ(back[2].substr(34), "Debt Increase in Automobile Equivalents");
  EXPECT_EQ(back[20].find("Million"), std::string::npos) << back[20];
  EXPECT_NE(back[24].find("Debt Burden per Capita = "), std::string::npos) << back[24];
}

}  // namespace
}  // namespace dc::test
