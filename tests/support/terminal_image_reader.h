#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dc::test {

// One image a terminal was sent, as it lands: at the cell (row, column,
// from 0) the cursor stood on, `xOffset` and `yOffset` pixels into it.
struct ReceivedImage {
  int row = 0;
  int column = 0;
  int xOffset = 0;
  int yOffset = 0;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
  uint32_t id = 0;               // kitty's, 0 for sixel
};

// Reads the bytes a terminal gets as a terminal that shows sixel and kitty
// images would: cursor moves (CUP), sixel images (their colour registers in
// percents, made 8-bit as xterm does) and kitty's transmit-and-show
// commands (chunked, deflated or not, 24-bit); everything else is passed
// over. Images land on a canvas of `columns` x `rows` cells of
// `cellWidth` x `cellHeight` pixels.
class TerminalImageReader {
 public:
  TerminalImageReader(int columns, int rows, int cellWidth, int cellHeight);
  void feed(std::string_view bytes);

  // Every image as it came, in order; faults found in the bytes.
  const std::vector<ReceivedImage>& images() const { return images_; }
  const std::vector<std::string>& faults() const { return faults_; }
  // The canvas, 0xRRGGBB, after every image so far; 0xff000000 where none.
  uint32_t at(int x, int y) const { return canvas_[static_cast<size_t>(y) * width_ + x]; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Images of kitty's whose id and placement replaced an earlier one.
  int kittyReplaced() const { return replaced_; }

 private:
  void command(std::string_view sequence);
  void sixel(std::string_view body);
  void kitty(std::string_view body);
  void land(ReceivedImage image);

  int cellWidth_, cellHeight_, width_, height_;
  std::vector<uint32_t> canvas_;
  std::vector<ReceivedImage> images_;
  std::vector<std::string> faults_;
  std::vector<uint32_t> kittyIds_;
  int replaced_ = 0;
  int row_ = 0, column_ = 0;
  std::string pending_;      // a sequence cut between feeds
  std::string kittyData_;    // base64 of a chunked kitty image so far
  std::string kittyControl_; // its first chunk's keys
};

}  // namespace dc::test
