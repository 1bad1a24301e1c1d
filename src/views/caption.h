#pragma once
#include <cstdint>
#include <span>

#include "platform/text_output.h"

namespace dc {

// A text at a row and column of the text grid, printed in the colour in force.
struct Caption {
  int16_t row, column;
  const char* text;
};

void printCaption(Screen& screen, const Caption& caption, PrintEnd end = PrintEnd::EndLine);
// Each caption in turn, each ending its line.
void printCaptions(Screen& screen, std::span<const Caption> captions);

}  // namespace dc
