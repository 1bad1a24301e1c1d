#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/shared/real_time_core.h"
#include "platform/rect.h"
#include "platform/screen.h"

namespace dc {

// What a desktop window (SDL's or Win32's) decides alike, whatever draws it:
// where the picture stands in the window, which window pixels show which
// picture pixel, the scale it opens at, when the pointer hides, when the
// screen saver may start and what the title says. Nothing here touches a
// window; the hosts ask and do.

// What a desktop window is opened with.
struct DesktopWindowOptions {
  RunOptions run;
  // Window size as a whole multiple of 640 x 480; 0 takes the largest that
  // fits the usable area.
  int scale = 0;
  // Start in full screen.
  bool fullscreen = false;
  // Whether the desktop's screen saver and display power saving may start:
  // without a choice they may in a window and are held off in full screen,
  // as a wall display wants.
  std::optional<bool> screenSaver;
};

// A rectangle of window pixels: its top left corner and its size.
struct WindowArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowArea&) const = default;
};

// How the picture fills an area.
enum class PictureFit {
  // A window or a full screen: the largest whole multiple of 640 x 480 that
  // fits, so every screen pixel is a square of window pixels; an area
  // smaller than one multiple takes the largest 4:3 part.
  WholeMultiples,
  // A small preview window (a screen saver's, in its settings): the largest
  // 4:3 part, never more than one window pixel a screen pixel.
  Preview,
};

// The picture's place in an area of `width` x `height`, centred between
// black bars. A 4:3 part fills the side that limits it whole, the other
// rounded down, so no bar a pixel thin runs along the limiting side.
WindowArea fitPicture(int width, int height, PictureFit fit = PictureFit::WholeMultiples);

// Which window pixels show which screen pixel, for a picture at `area`:
// each window pixel shows the screen pixel it falls in, so screen column x
// covers the window columns from columns[x] up to columns[x + 1], counted
// from the picture's left edge (rows likewise). A shrunken picture leaves
// some screen pixels no window pixel at all.
struct PixelEdges {
  explicit PixelEdges(const WindowArea& area = {});

  // The screen column that window column `x` of the picture shows (rows
  // likewise).
  int screenColumnAt(int x) const { return x * screenWidth / area.width; }
  // The window pixels that show a block of the screen; empty when the block
  // falls between the window pixels of a shrunken picture.
  WindowArea areaOf(const Rect& block) const;

  WindowArea area;
  std::array<int, screenWidth + 1> columns{};
  std::array<int, screenHeight + 1> rows{};
};

// The frame the system draws around a window's client area, in pixels.
struct WindowFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The scale a window opens at and what the user is told of it.
struct OpeningScale {
  int scale = 1;
  // One line for stderr when the scale asked for had no room; else empty.
  std::string notice;
};

// The scale a window opens at in the `usable` part of its screen (without
// the desktop's panels; none when the system cannot tell): `asked` where it
// fits, else (or with none asked, 0) the largest whole multiple that fits,
// at least 1. The frame's title bar and lower edge must fit too, so the
// window can still be moved; its side borders, a few pixels, may pass the
// screen's edges, as a maximised window's do, rather than cost the picture
// a whole multiple.
OpeningScale openingScale(int asked, const std::optional<WindowArea>& usable,
                          const WindowFrame& frame = {});

// Where a window whose picture is at `scale` opens: the whole window, frame
// included, centred in the usable area; never above its top, and never so
// far left that the picture starts before its left edge.
WindowArea openingPlace(int scale, const WindowArea& usable, const WindowFrame& frame = {});

// Whether the screen saver and display power saving may start: as the user
// chose, else in a window but not in full screen, since nobody at a wall
// display moves the mouse.
bool screenSaverAllowed(const std::optional<bool>& choice, bool fullScreen);

// The pointer over a full screen hides when it has not moved for two
// seconds; in a window it always shows. Times are steady microseconds.
class IdlePointer {
 public:
  static constexpr int64_t hidesAfterMicroseconds = 2'000'000;

  // The pointer moved at `now` (or full screen began): true when it was
  // hidden and is to show again.
  bool moved(int64_t now);
  // True, once, when the pointer is to hide at `now`.
  bool hidesNow(bool fullScreen, int64_t now);
  bool hidden() const { return hidden_; }

 private:
  int64_t movedAt_ = 0;
  bool hidden_ = false;
};

// The window's title: the clock's own, or for a few seconds what became of
// a PrintScreen. Times are steady microseconds.
class WindowTitle {
 public:
  static constexpr std::string_view own = "U.S. National Debt Clock";
  static constexpr int64_t noticeMicroseconds = 5'000'000;

  // The title that tells where a PrintScreen's picture went.
  std::string screenshotSaved(std::string_view path, int64_t now);
  // The title that tells why a PrintScreen's picture could not be written.
  std::string screenshotFailed(std::string_view error, int64_t now);
  // The clock's own title once a notice's time is up at `now`; nothing
  // while it lasts, or when the title is the clock's own already.
  std::optional<std::string> restored(int64_t now);

 private:
  std::string notice(std::string_view text, int64_t now);

  int64_t restoreAt_ = -1;  // -1 while the title is the clock's own
};

}  // namespace dc
