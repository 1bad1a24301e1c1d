/*
 * Works out in whole numbers where the picture lies in a window, at what scale and place the
 * window opens, and when the pointer hides or the title changes back. PixelEdges builds its tables
 * from an area such as fitPicture returns, then turns screen blocks into window pixels by lookup.
 * IdlePointer and WindowTitle read no clock, so their callers pass the time in.
 */
#include "hosts/shared/desktop_window.h"

#include <algorithm>

namespace dc {

namespace {

// The largest 4:3 size within `width` x `height`, filling the side that
// limits it.
WindowArea fourThreeWithin(int width, int height) {
  if (width * 3 >= height * 4) return {0, 0, height * 4 / 3, height};
  return {0, 0, width, width * 3 / 4};
}

// The first of `windowSize` pixels that picture pixel `index` of
// `pictureSize` covers: ceil(index * windowSize / pictureSize).
int pixelEdge(int index, int windowSize, int pictureSize) {
  // Adding pictureSize - 1 before dividing rounds up. Shrinking 640 to 320 puts edges 0, 1 and 2
  // at 0, 1 and 1, so picture pixel 1 covers nothing.
  return (index * windowSize + pictureSize - 1) / pictureSize;
}

bool wholeFits(int scale, const WindowArea& usable, const WindowFrame& frame) {
  return screenWidth * scale <= usable.width &&
         screenHeight * scale + frame.top + frame.bottom <= usable.height;
}

}  // namespace

WindowArea fitPicture(int width, int height, PictureFit fit) {
  WindowArea picture;
  // At 1920 x 1080 this is min(3, 2) = 2: a 1280 x 960 picture at x 320, y 60. Zero means not even
  // one multiple fits, which leaves the 4:3 branch.
  const int whole = std::min(width / screenWidth, height / screenHeight);
  if (fit == PictureFit::WholeMultiples && whole >= 1)
    picture = {0, 0, screenWidth * whole, screenHeight * whole};
  else if (fit == PictureFit::Preview && whole >= 1)
    picture = {0, 0, screenWidth, screenHeight};
  else
    picture = fourThreeWithin(width, height);
  picture.x = (width - picture.width) / 2;
  picture.y = (height - picture.height) / 2;
  return picture;
}

PixelEdges::PixelEdges(const WindowArea& area) : area(area) {
  for (int x = 0; x <= screenWidth; ++x) columns[x] = pixelEdge(x, area.width, screenWidth);
  for (int y = 0; y <= screenHeight; ++y) rows[y] = pixelEdge(y, area.height, screenHeight);
}

WindowArea PixelEdges::areaOf(const Rect& block) const {
  // The block's corners are inclusive, so its far edge is where the next column or row starts; the
  // tables' one extra entry serves the last of them.
  return {area.x + columns[block.x1], area.y + rows[block.y1],
          columns[block.x2 + 1] - columns[block.x1], rows[block.y2 + 1] - rows[block.y1]};
}

OpeningScale openingScale(int asked, const std::optional<WindowArea>& usable,
                          const WindowFrame& frame) {
  if (!usable) return {std::max(asked, 1), {}};
  // Scale 1 is taken without a test, so a tiny screen still gets a window.
  int fits = 1;
  while (wholeFits(fits + 1, *usable, frame)) ++fits;
  if (asked == 0 || asked == fits) return {fits, {}};
  if (asked < fits) return {asked, {}};
  return {fits, "debtclock: --scale " + std::to_string(asked) + " does not fit the screen's " +
                    std::to_string(usable->width) + " x " + std::to_string(usable->height) +
                    "; using --scale " + std::to_string(fits)};
}

WindowArea openingPlace(int scale, const WindowArea& usable, const WindowFrame& frame) {
  const int width = screenWidth * scale + frame.left + frame.right;
  const int height = screenHeight * scale + frame.top + frame.bottom;
  return {usable.x + std::max((usable.width - width) / 2, -frame.left),
          usable.y + std::max((usable.height - height) / 2, 0), width, height};
}

bool screenSaverAllowed(const std::optional<bool>& choice, bool fullScreen) {
  return choice.value_or(!fullScreen);
}

bool IdlePointer::moved(int64_t now) {
  movedAt_ = now;
  const bool wasHidden = hidden_;
  hidden_ = false;
  return wasHidden;
}

bool IdlePointer::hidesNow(bool fullScreen, int64_t now) {
  // movedAt_ starts at 0, so moved() has to be called as full screen begins; otherwise the pointer
  // could hide at once.
  if (hidden_ || !fullScreen || now - movedAt_ < hidesAfterMicroseconds) return false;
  hidden_ = true;
  return true;
}

std::string WindowTitle::screenshotSaved(std::string_view path, int64_t now) {
  return notice("screenshot saved: " + std::string(path), now);
}

std::string WindowTitle::screenshotFailed(std::string_view error, int64_t now) {
  return notice("screenshot not saved: " + std::string(error), now);
}

std::string WindowTitle::notice(std::string_view text, int64_t now) {
  // A second notice within the time starts the five seconds anew.
  restoreAt_ = now + noticeMicroseconds;
  return std::string(own) + " - " + std::string(text);
}

std::optional<std::string> WindowTitle::restored(int64_t now) {
  if (restoreAt_ < 0 || now < restoreAt_) return std::nullopt;
  restoreAt_ = -1;
  return std::string(own);
}

}  // namespace dc
