#include "views/earth_picture.h"

#include "platform/conversions.h"
#include "platform/run_time_error.h"
#include "program/program.h"

namespace dc {

namespace {

constexpr int outOfData = 4;

// The item'th comma-separated field of a line.
std::string_view field(std::string_view line, size_t item) {
  for (; item > 0; --item) line.remove_prefix(line.find(',') + 1);
  return line.substr(0, line.find(','));
}

}  // namespace

uint16_t readPictureItem(EarthState& earth) {
  const size_t position = earth.pictureDataPosition;
  if (position >= earthPictureItemCount) raiseError(outOfData);
  const std::string_view item = field(earthPictureData[position / earthPictureItemsPerLine],
                                      position % earthPictureItemsPerLine);
  ++earth.pictureDataPosition;
  // &H8000 and up read as negative 16-bit integers; the word keeps the bits.
  return static_cast<uint16_t>(static_cast<int32_t>(scanNumber(item).value));
}

void loadEarthPicture(Program& program) {
  EarthState& earth = program.state.earth;
  for (size_t i = 0; i < earthPictureItemCount; ++i)
    earth.earthPicture.words[i] = readPictureItem(earth);
}

}  // namespace dc
