#include "hosts/shared/desktop_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dc {
namespace {

TEST(DesktopWindow, ThePictureStandsInWholeMultiplesOrTheLargestFourThreePart) {
  struct Case {
    int width, height;
    PictureFit fit;
    WindowArea picture;
  };
  constexpr auto whole = PictureFit::WholeMultiples;
  constexpr auto preview = PictureFit::Preview;
  const Case cases[] = {
      {640, 480, whole, {0, 0, 640, 480}},
      {641, 481, whole, {0, 0, 640, 480}},
      {1279, 959, whole, {319, 239, 640, 480}},
      {1280, 960, whole, {0, 0, 1280, 960}},
      {1000, 700, whole, {180, 110, 640, 480}},
      {1920, 1080, whole, {320, 60, 1280, 960}},   // 16:9
      {1600, 1200, whole, {160, 120, 1280, 960}},  // 4:3
      {1919, 500, whole, {639, 10, 640, 480}},
      // Below one multiple the limiting side is filled, the other rounded down.
      {700, 479, whole, {31, 0, 638, 479}},
      {639, 480, whole, {0, 0, 639, 479}},
      {320, 240, whole, {0, 0, 320, 240}},
      {800, 450, whole, {100, 0, 600, 450}},  // a small 16:9 monitor in full screen
      {1, 1, whole, {0, 0, 1, 0}},
      {0, 0, whole, {0, 0, 0, 0}},
      // A preview shrinks to fit and never grows past one pixel a pixel.
      {200, 150, preview, {0, 0, 200, 150}},
      {152, 112, preview, {1, 0, 149, 112}},
      {1280, 960, preview, {320, 240, 640, 480}},
      {640, 480, preview, {0, 0, 640, 480}},
      {639, 480, preview, {0, 0, 639, 479}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitPicture(c.width, c.height, c.fit), c.picture) << c.width << " x " << c.height;
}

// Every window pixel of the picture shows the screen pixel whose edges hold
// it, so what is painted and what is sent to the display are the same.
TEST(DesktopWindow, PixelEdgesCoverThePictureAndAgreeWithTheColumnEachPixelShows) {
  for (const WindowArea area : {WindowArea{0, 0, 640, 480}, WindowArea{320, 60, 1280, 960},
                                WindowArea{31, 0, 638, 479}, WindowArea{0, 0, 149, 112}}) {
    const PixelEdges edges(area);
    EXPECT_EQ(edges.columns.front(), 0);
    EXPECT_EQ(edges.columns.back(), area.width);
    EXPECT_EQ(edges.rows.back(), area.height);
    for (int x = 0; x < area.width; ++x) {
      const int shown = edges.screenColumnAt(x);
      ASSERT_LE(edges.columns[shown], x) << area.width << " wide, column " << x;
      ASSERT_LT(x, edges.columns[shown + 1]) << area.width << " wide, column " << x;
    }
  }
  // A block maps to whole squares at a whole scale, offset by the picture's
  // place; a one-pixel block of a shrunken picture may show nowhere.
  EXPECT_EQ(PixelEdges({320, 60, 1280, 960}).areaOf({20, 10, 29, 11}),
            (WindowArea{360, 80, 20, 4}));
  EXPECT_EQ(PixelEdges({0, 0, 149, 112}).areaOf({1, 0, 1, 0}).width, 0);
}

TEST(DesktopWindow, OpensAtTheLargestWholeScaleThatFitsTheUsableArea) {
  const WindowFrame none{};
  const WindowFrame wine{4, 23, 4, 4};   // Wine's frame at 96 dpi
  const WindowFrame win10{8, 31, 8, 8};  // Windows 10's at 96 dpi
  const std::string scale3on1280 =
      "debtclock: --scale 3 does not fit the screen's 1280 x 1024; using --scale 2";
  struct Case {
    int asked;
    std::optional<WindowArea> usable;
    WindowFrame frame;
    int scale;
    std::string notice;
  };
  const Case cases[] = {
      {0, WindowArea{0, 0, 1280, 1024}, none, 2, ""},
      // The side borders may pass the screen's edges; the title bar may not.
      {0, WindowArea{0, 0, 1280, 1024}, wine, 2, ""},
      {3, WindowArea{0, 0, 1280, 1024}, none, 2, scale3on1280},
      {3, WindowArea{0, 0, 1280, 1024}, wine, 2, scale3on1280},
      {1, WindowArea{0, 0, 1280, 1024}, wine, 1, ""},
      {2, WindowArea{0, 0, 1280, 1024}, none, 2, ""},
      // Panels: a task bar leaves 984 rows, too few for 960 and a title bar.
      {0, WindowArea{0, 0, 1280, 984}, win10, 1, ""},
      {0, WindowArea{0, 0, 1280, 984}, none, 2, ""},
      {0, WindowArea{0, 0, 1920, 1040}, win10, 2, ""},
      {0, WindowArea{0, 30, 1920, 1050}, none, 2, ""},
      {0, WindowArea{0, 0, 2560, 1440}, none, 3, ""},
      {0, WindowArea{0, 0, 1024, 768}, wine, 1, ""},
      // A screen smaller than the picture still gets it whole, scrolled off.
      {0, WindowArea{0, 0, 600, 400}, none, 1, ""},
      {2, WindowArea{0, 0, 600, 400}, none, 1,
       "debtclock: --scale 2 does not fit the screen's 600 x 400; using --scale 1"},
      // Nothing known of the screen: what was asked.
      {0, std::nullopt, none, 1, ""},
      {4, std::nullopt, none, 4, ""},
  };
  for (const Case& c : cases) {
    const OpeningScale got = openingScale(c.asked, c.usable, c.frame);
    EXPECT_EQ(got.scale, c.scale) << "--scale " << c.asked << " in "
                                  << (c.usable ? c.usable->width : 0) << " x "
                                  << (c.usable ? c.usable->height : 0);
    EXPECT_EQ(got.notice, c.notice);
  }
}

TEST(DesktopWindow, OpensCentredInTheUsableAreaWithItsTitleBarOnIt) {
  struct Case {
    int scale;
    WindowArea usable;
    WindowFrame frame;
    WindowArea window;
  };
  const Case cases[] = {
      {1, {0, 0, 1920, 1080}, {}, {640, 300, 640, 480}},
      {2, {0, 0, 1280, 1024}, {}, {0, 32, 1280, 960}},
      {2, {0, 0, 1280, 1024}, {4, 23, 4, 4}, {-4, 18, 1288, 987}},
      {2, {0, 30, 1920, 1050}, {}, {320, 75, 1280, 960}},
      {1, {100, 0, 600, 400}, {4, 23, 4, 4}, {96, 0, 648, 507}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(openingPlace(c.scale, c.usable, c.frame), c.window) << "scale " << c.scale;
}

TEST(DesktopWindow, TheScreenSaverMayStartInAWindowUnlessTheUserChoseOtherwise) {
  EXPECT_TRUE(screenSaverAllowed(std::nullopt, false));
  EXPECT_FALSE(screenSaverAllowed(std::nullopt, true));
  for (const bool fullScreen : {false, true}) {
    EXPECT_TRUE(screenSaverAllowed(true, fullScreen));
    EXPECT_FALSE(screenSaverAllowed(false, fullScreen));
  }
}

// A screen saver ends on a move of more than a few pixels either way, not on
// the desk shaking.
TEST(DesktopWindow, AScreenSaverEndsOnAPointerMovedMoreThanFourPixels) {
  struct Case {
    int toX, toY;
    bool stirred;
  };
  const Case cases[] = {{100, 100, false}, {104, 96, false}, {96, 104, false},
                        {105, 100, true},  {100, 95, true},  {200, 0, true}};
  for (const Case& c : cases)
    EXPECT_EQ(pointerStirred(100, 100, c.toX, c.toY), c.stirred) << c.toX << ", " << c.toY;
}

TEST(DesktopWindow, ThePointerHidesOnceAfterTwoSecondsStillInFullScreen) {
  constexpr int64_t second = 1'000'000;
  IdlePointer pointer;
  pointer.moved(10 * second);
  EXPECT_FALSE(pointer.hidesNow(false, 20 * second)) << "in a window";
  EXPECT_FALSE(pointer.hidesNow(true, 12 * second - 1));
  EXPECT_TRUE(pointer.hidesNow(true, 12 * second));
  EXPECT_TRUE(pointer.hidden());
  EXPECT_FALSE(pointer.hidesNow(true, 13 * second)) << "hidden already";
  EXPECT_TRUE(pointer.moved(14 * second)) << "shows again";
  EXPECT_FALSE(pointer.moved(14 * second + 1)) << "shown already";
  EXPECT_FALSE(pointer.hidesNow(true, 15 * second));
  EXPECT_TRUE(pointer.hidesNow(true, 16 * second + 1));
}

TEST(DesktopWindow, TheTitleTellsOfAPrintScreenForFiveSeconds) {
  constexpr int64_t second = 1'000'000;
  WindowTitle title;
  EXPECT_EQ(title.restored(0), std::nullopt) << "the clock's own already";
  EXPECT_EQ(title.screenshotSaved("/home/ann/Pictures/debtclock-2027-01-03-053000.png", second),
            "U.S. National Debt Clock - screenshot saved: "
            "/home/ann/Pictures/debtclock-2027-01-03-053000.png");
  EXPECT_EQ(title.restored(6 * second - 1), std::nullopt);
  // A second PrintScreen's notice stands its own five seconds.
  EXPECT_EQ(title.screenshotFailed("No space left on device", 4 * second),
            "U.S. National Debt Clock - screenshot not saved: No space left on device");
  EXPECT_EQ(title.restored(9 * second - 1), std::nullopt);
  EXPECT_EQ(title.restored(9 * second), "U.S. National Debt Clock");
  EXPECT_EQ(title.restored(10 * second), std::nullopt);
}

}  // namespace
}  // namespace dc
