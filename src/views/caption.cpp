#include "views/caption.h"

namespace dc {

void printCaption(Screen& screen, const Caption& caption, PrintEnd end) {
  moveCursor(screen, caption.row, caption.column);
  printText(screen, caption.text, end);
}

void printCaptions(Screen& screen, std::span<const Caption> captions) {
  for (const Caption& caption : captions) printCaption(screen, caption);
}

}  // namespace dc
