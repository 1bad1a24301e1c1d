#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dc {

struct Program;
struct EarthState;

inline constexpr size_t earthPictureLineCount = 326;
inline constexpr size_t earthPictureItemsPerLine = 8;
inline constexpr size_t earthPictureItemCount = 2602;

// The built-in Earth picture as text: "&H" items separated by commas, eight
// to a line and two on the last.
extern const std::array<std::string_view, earthPictureLineCount> earthPictureData;

// The item at the read position as a 16-bit word, and the position moved on.
// Error 4 ("Out of DATA") past the last item.
uint16_t readPictureItem(EarthState& earth);

// Reads the 2,602 items in order into earthPicture, from the read position,
// which a start or a restart has at the first item.
void loadEarthPicture(Program& program);

}  // namespace dc
